#pragma once
// Lets one server call run on a connection at a time, from the preparation
// of its command to its release. Both clients of a connection share one
// guard. Re-entrant for the thread that holds it.

#include <memory>
#include <mutex>
#include <string>

namespace kavet {

class ICommandExecutionGuard {
 public:
  virtual ~ICommandExecutionGuard() = default;
  // The command text names the call; the guard does not use it.
  virtual void Enter(const std::string& CommandText) = 0;
  virtual void Leave(const std::string& CommandText) = 0;
};

class TCommandExecutionGuard : public ICommandExecutionGuard {
 public:
  void Enter(const std::string& CommandText) override { FCriticalSection.lock(); }
  void Leave(const std::string& CommandText) override { FCriticalSection.unlock(); }

 private:
  std::recursive_mutex FCriticalSection;
};

}  // namespace kavet
