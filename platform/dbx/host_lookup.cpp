/*
 * Resolves host names on detached threads while callers wait on a condition variable. Find reads a
 * numeric address directly; otherwise it joins or starts the entry for that host in under_way. The
 * thread resolves without the mutex, then takes it to store the answer, drop the entry and wake
 * the waiters. State and lookup are held by shared pointers, so either side may finish first.
 */
#include "platform/dbx/host_lookup.h"

#include <sys/socket.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace dbx {

namespace {

addrinfo StreamHints(int flags) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = flags;
  return hints;
}

}  // namespace

// One lookup of a host, under way or answered; its thread and every caller
// waiting for it hold it, and the last of them frees what it found.
struct THostLookups::TLookup {
  std::condition_variable done;
  bool finished = false;
  int rc = 0;
  addrinfo* found = nullptr;

  ~TLookup() {
    if (found != nullptr) {
      freeaddrinfo(found);
    }
  }
};

struct THostLookups::TState {
  explicit TState(TResolver resolve) : resolver(std::move(resolve)) {}

  TResolver resolver;
  // Guards under_way and every lookup's answer.
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<TLookup>> under_way;
};

THostLookups::THostLookups(TResolver resolver)
    : state_(std::make_shared<TState>(std::move(resolver))) {}

THostLookups::~THostLookups() = default;

THostLookups& THostLookups::Process() {
  static THostLookups lookups(::getaddrinfo);
  return lookups;
}

THostLookupResult THostLookups::Find(const std::string& host, TDeadline deadline) {
  const addrinfo numeric = StreamHints(AI_NUMERICHOST);
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &numeric, &found) == 0) {
    return {THostAddresses(found, &freeaddrinfo), ""};
  }

  std::unique_lock lock(state_->mutex);
  std::shared_ptr<TLookup>& slot = state_->under_way[host];
  if (!slot) {
    slot = std::make_shared<TLookup>();
    try {
      // The thread gets its own copies of the state, host and lookup, because it may outlive both
      // this call and the THostLookups object.
      std::thread([state = state_, host, lookup = slot] {
        const addrinfo hints = StreamHints(0);
        addrinfo* result = nullptr;
        const int rc = state->resolver(host.c_str(), nullptr, &hints, &result);
        std::lock_guard lock(state->mutex);
        lookup->rc = rc;
        lookup->found = result;
        lookup->finished = true;
        state->under_way.erase(host);
        lookup->done.notify_all();
      }).detach();
    } catch (const std::system_error& e) {
      // With no thread to finish it, the entry would leave later callers waiting, so it is
      // removed.
      state_->under_way.erase(host);
      return {nullptr, e.what()};
    }
  }
  // A copy, not the reference: the wait releases the mutex, and the thread then erases the map
  // entry that slot refers to.
  const std::shared_ptr<TLookup> lookup = slot;
  const auto finished = [&] { return lookup->finished; };
  if (!deadline) {
    lookup->done.wait(lock, finished);
  } else if (!lookup->done.wait_until(lock, *deadline, finished)) {
    return {nullptr, "timed out while looking up the host name"};
  }
  if (lookup->rc != 0) {
    return {nullptr, gai_strerror(lookup->rc)};
  }
  // Points at the address list but shares ownership of the whole lookup, whose destructor frees
  // the list.
  return {THostAddresses(lookup, lookup->found), ""};
}

}  // namespace dbx
