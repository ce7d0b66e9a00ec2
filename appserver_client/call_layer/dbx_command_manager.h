#pragma once
// The command cache of one typed client on one connection: one prepared
// command per server-method name, made on its first use and reused by every
// later call.

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "appserver_client/call_layer/dbx_command_ex.h"
#include "core/shared/shared_types.h"

namespace kavet {

class IDbxCommandManager {
 public:
  virtual ~IDbxCommandManager() = default;
  // The cached command of the method, made and prepared on first use. Whether
  // it runs in the background is fixed by that first call.
  virtual std::shared_ptr<IDbxCommandEx> GetCommand(
      const std::shared_ptr<dbx::TDBXConnection>& Connection, const std::string& MethodName,
      bool Background) = 0;
  // The command stays cached; nothing to do.
  virtual void ReleaseCommand(const std::shared_ptr<IDbxCommandEx>& Command) = 0;
};

class TDbxCommandManager : public IDbxCommandManager {
 public:
  // Raises rtl::EArgumentException "ServerMethodsClassName must be assigned!"
  // for an empty class name and "Assigned(OnCommandExecutingProc)" for a
  // missing callback.
  TDbxCommandManager(std::string ServerMethodsClassName,
                     TProcessMessagesDelegate OnCommandExecuting);

  std::shared_ptr<IDbxCommandEx> GetCommand(const std::shared_ptr<dbx::TDBXConnection>& Connection,
                                            const std::string& MethodName,
                                            bool Background) override;
  void ReleaseCommand(const std::shared_ptr<IDbxCommandEx>& Command) override {}

  const std::string& ServerMethodsClassName() const noexcept { return FServerMethodsClassName; }
  // How many commands the cache has made (each prepared once).
  std::size_t CommandCount() const;

 private:
  mutable std::mutex FDictionaryCriticalSection;
  std::map<std::string, std::shared_ptr<IDbxCommandEx>> FCommandList;
  std::string FServerMethodsClassName;
  TProcessMessagesDelegate FOnCommandExecuting;
};

}  // namespace kavet
