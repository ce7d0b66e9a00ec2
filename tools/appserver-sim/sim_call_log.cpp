/*
 * Keeps a bounded history of calls behind one mutex, and turns their parameters into text for
 * comparison. Add counts the call, stores it if the capacity allows, and wakes the threads blocked
 * in WaitForCount. The readers return copies, so their results stay valid while further calls
 * arrive. The running count and the size of the deque together give the position of the oldest
 * kept call, which is how CallsSince maps a mark to an entry.
 */
#include "tools/appserver-sim/sim_call_log.h"

#include <cstddef>

#include "platform/json/json_value.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"

namespace appserver_sim {

std::string TSimCallRecord::TypeName(std::size_t Index) const {
  return Index < Params.size() ? dbx::DataTypeName(Params[Index].GetDataType()) : "";
}

// A null parameter, a JSON parameter without a value and the string "null" all read "null" here;
// TypeName tells them apart.
std::string TSimCallRecord::Text(std::size_t Index) const {
  if (Index >= Params.size()) {
    return {};
  }
  const dbx::TDBXValue& value = Params[Index];
  switch (value.GetDataType()) {
    case dbx::TDBXDataType::Null:
      return "null";
    case dbx::TDBXDataType::String:
      return value.GetString();
    case dbx::TDBXDataType::Stream: {
      const dbx::TBytes* bytes = value.GetStreamBytes();
      return bytes != nullptr ? std::string(bytes->begin(), bytes->end()) : std::string();
    }
    case dbx::TDBXDataType::JSONValue:
      return value.GetJSONValue() != nullptr ? value.GetJSONValue()->ToJSON() : "null";
    case dbx::TDBXDataType::Boolean:
      return value.GetBoolean() ? "true" : "false";
    case dbx::TDBXDataType::Double:
      return json::Value(value.GetDouble()).ToJSON();
    case dbx::TDBXDataType::DateTime:
      return json::Value(value.GetDateTime()).ToJSON();
    default:
      // Whatever has no case above is read as an integer, so a type that GetInt64 cannot read
      // needs its own case.
      return std::to_string(value.GetInt64());
  }
}

void TSimCallLog::Add(TSimCallRecord Record) {
  {
    std::lock_guard lock(lock_);
    // Counted even with capacity 0, so Count and WaitForCount work when no call is kept.
    ++count_;
    if (capacity_ > 0) {
      if (calls_.size() == capacity_) calls_.pop_front();
      calls_.push_back(std::move(Record));
    }
  }
  // Notified after the lock is released, so a woken waiter can take it at once.
  changed_.notify_all();
}

std::vector<TSimCallRecord> TSimCallLog::Calls() const {
  std::lock_guard lock(lock_);
  return {calls_.begin(), calls_.end()};
}

std::vector<TSimCallRecord> TSimCallLog::CallsOf(const std::string& CommandText) const {
  std::lock_guard lock(lock_);
  std::vector<TSimCallRecord> found;
  for (const TSimCallRecord& call : calls_) {
    if (call.CommandText == CommandText) {
      found.push_back(call);
    }
  }
  return found;
}

std::size_t TSimCallLog::Count() const {
  std::lock_guard lock(lock_);
  return count_;
}

std::vector<TSimCallRecord> TSimCallLog::CallsSince(std::size_t Mark) const {
  std::lock_guard lock(lock_);
  // With capacity 3 and 5 calls, this is 2: mark 4 returns the last call, mark 1 raises with 1
  // call lost.
  const std::size_t first_kept = count_ - calls_.size();
  // A mark taken before Clear can exceed the count; it then gives an empty list instead of an
  // iterator past the end.
  if (Mark > count_) Mark = count_;
  if (Mark < first_kept) {
    throw rtl::Exception(rtl::Format(
        "The call log keeps the last %d calls: %d of the calls asked for are no longer kept",
        capacity_, first_kept - Mark));
  }
  return {calls_.begin() + static_cast<std::ptrdiff_t>(Mark - first_kept), calls_.end()};
}

void TSimCallLog::Clear() {
  std::lock_guard lock(lock_);
  calls_.clear();
  count_ = 0;
}

bool TSimCallLog::WaitForCount(std::size_t Count, std::chrono::milliseconds Timeout) const {
  std::unique_lock lock(lock_);
  return changed_.wait_for(lock, Timeout, [&] { return count_ >= Count; });
}

}  // namespace appserver_sim
