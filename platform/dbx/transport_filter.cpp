/*
 * Keeps a table from filter id to creator function behind one mutex, so that registration, lookup
 * and creation may come from different threads. CreateFilter runs the creator anew on each call,
 * and nothing here keeps the instance it returns.
 */
#include "platform/dbx/transport_filter.h"

#include <map>
#include <mutex>

namespace dbx {

namespace {

struct TFilterRegistry {
  std::mutex mutex;
  std::map<std::string, TTransportFilterFactory::TCreate> filters;
};

// Built on the first call, so static initializers in other files can register filters whatever
// order they run in.
TFilterRegistry& FilterRegistry() {
  static TFilterRegistry registry;
  return registry;
}

}  // namespace

bool TTransportFilterFactory::RegisterFilter(const std::string& id, TCreate create) {
  auto& registry = FilterRegistry();
  std::lock_guard lock(registry.mutex);
  return registry.filters.emplace(id, std::move(create)).second;
}

bool TTransportFilterFactory::UnregisterFilter(const std::string& id) {
  auto& registry = FilterRegistry();
  std::lock_guard lock(registry.mutex);
  return registry.filters.erase(id) > 0;
}

bool TTransportFilterFactory::IsRegistered(const std::string& id) {
  auto& registry = FilterRegistry();
  std::lock_guard lock(registry.mutex);
  return registry.filters.count(id) > 0;
}

std::unique_ptr<TTransportFilter> TTransportFilterFactory::CreateFilter(const std::string& id) {
  TCreate create;
  {
    auto& registry = FilterRegistry();
    std::lock_guard lock(registry.mutex);
    auto it = registry.filters.find(id);
    if (it == registry.filters.end()) {
      return nullptr;
    }
    // Copied so that the creator runs after the lock is released: the mutex is not recursive, and
    // a creator that used the factory itself would deadlock.
    create = it->second;
  }
  return create();
}

std::vector<std::string> TTransportFilterFactory::RegisteredIds() {
  auto& registry = FilterRegistry();
  std::lock_guard lock(registry.mutex);
  std::vector<std::string> ids;
  for (const auto& [id, create] : registry.filters) {
    ids.push_back(id);
  }
  return ids;
}

}  // namespace dbx
