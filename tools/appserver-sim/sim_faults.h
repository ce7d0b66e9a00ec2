#pragma once
// Failures the simulator can be told to produce, for tests: per server
// method (or for every method, "*") an error text, a delay, or a connection
// shut in the middle of the call; a refused version check; a refused login.

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace appserver_sim {

inline constexpr const char* kAnyMethod = "*";

struct TSimFault {
  // The call fails with this text (the server's own error text, markers and
  // all), when not empty.
  std::string ErrorText;
  // The call waits this long before it runs (or fails).
  std::chrono::milliseconds Delay{0};
  // The connection is shut while the call runs: no answer ever comes.
  bool CloseConnection = false;
  // How many calls it applies to; 0 or less for every call.
  int Times = 0;
  // How many calls pass untouched before it applies (to fail the n-th
  // call of a series).
  int After = 0;
};

class TSimFaults {
 public:
  // For a command text ("TKavetServerMethods.EchoString") or kAnyMethod.
  void Set(const std::string& CommandText, TSimFault Fault);
  void Clear(const std::string& CommandText);
  void ClearAll();
  // The fault for this call, the method's own before the one for every
  // method; a fault with a count is used up by this call.
  std::optional<TSimFault> Take(const std::string& CommandText);

  // A non-empty reason makes every version check fail with it.
  void SetVersionRefusal(std::string Reason);
  std::string VersionRefusal() const;
  // A non-empty reason makes every login fail with it.
  void SetLoginRefusal(std::string Reason);
  std::string LoginRefusal() const;

 private:
  std::optional<TSimFault> TakeLocked(const std::string& Key);

  mutable std::mutex lock_;
  std::map<std::string, TSimFault> faults_;
  std::string version_refusal_;
  std::string login_refusal_;
};

}  // namespace appserver_sim
