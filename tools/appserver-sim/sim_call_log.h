#pragma once
// What the simulator was asked: every call with its command text and each
// parameter as it arrived (type and value), kept for tests to read.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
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
  void Add(TSimCallRecord Record);
  std::vector<TSimCallRecord> Calls() const;
  // The calls of one command text ("Class.Method").
  std::vector<TSimCallRecord> CallsOf(const std::string& CommandText) const;
  std::size_t Count() const;
  void Clear();
  // Waits until at least Count calls are recorded; false on timeout.
  bool WaitForCount(std::size_t Count, std::chrono::milliseconds Timeout) const;

 private:
  mutable std::mutex lock_;
  mutable std::condition_variable changed_;
  std::vector<TSimCallRecord> calls_;
};

}  // namespace appserver_sim
