#pragma once
// What the simulator was asked: each call with its command text and each
// parameter as it arrived (type and value), kept for tests to read. Only the
// last calls are kept (the capacity), so that a simulator under load for
// hours does not grow; the count goes on over every call.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/dbx/dbx_value.h"

namespace appserver_sim {

struct TSimCallRecord {
  std::uint32_t SessionId = 0;  // the connection's channel number
  std::string CommandText;      // "Class.Method"
  std::vector<dbx::TDBXValue> Params;

  // "null", "int32", "string", "json", ... of a parameter; "" past the end.
  std::string TypeName(std::size_t Index) const;
  // The parameter as text: a string as it is, JSON as its text, a stream as
  // its bytes, numbers and Booleans as JSON would write them.
  std::string Text(std::size_t Index) const;
};

class TSimCallLog {
 public:
  static constexpr std::size_t kDefaultCapacity = 5000;

  // Keeps the last Capacity calls (none for 0).
  explicit TSimCallLog(std::size_t Capacity = kDefaultCapacity) : capacity_(Capacity) {}

  void Add(TSimCallRecord Record);
  // The calls kept, oldest first.
  std::vector<TSimCallRecord> Calls() const;
  // The calls kept of one command text ("Class.Method").
  std::vector<TSimCallRecord> CallsOf(const std::string& CommandText) const;
  // The calls recorded since the start or the last Clear, kept or not: a
  // mark for CallsSince.
  std::size_t Count() const;
  // The calls recorded after Count() gave Mark. Raises rtl::Exception when
  // some of them are no longer kept.
  std::vector<TSimCallRecord> CallsSince(std::size_t Mark) const;
  void Clear();
  // Waits until at least Count calls are recorded; false on timeout.
  bool WaitForCount(std::size_t Count, std::chrono::milliseconds Timeout) const;

 private:
  const std::size_t capacity_;
  mutable std::mutex lock_;
  mutable std::condition_variable changed_;
  std::deque<TSimCallRecord> calls_;
  std::size_t count_ = 0;
};

}  // namespace appserver_sim
