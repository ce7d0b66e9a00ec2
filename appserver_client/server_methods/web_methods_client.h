#pragma once
// The client of the server's web-module methods (wire class
// "TKavetServerWebModuleMethods") on one connection. It has a command cache
// of its own and shares the connection's execution guard with the
// server-methods client; it does not check for a lost connection (a call on
// one fails in the transport).
//
// So far it holds what connecting needs: the version check and the login.

#include <memory>
#include <string>

#include "appserver_client/call_layer/command_execution_guard.h"
#include "appserver_client/call_layer/dbx_command_manager.h"
#include "appserver_client/io_objects/login_data.h"
#include "platform/dbx/dbx_command.h"

namespace kavet {

inline constexpr const char* kServerWebModuleMethodsClassName = "TKavetServerWebModuleMethods";

class TKavetWebMethodsClient {
 public:
  // Each argument is checked in this order; a missing one raises
  // rtl::EArgumentNilException naming "TDBXConnection", "DbxCommandManager"
  // or "CommunicationGuard".
  TKavetWebMethodsClient(std::shared_ptr<dbx::TDBXConnection> DBXConnection,
                         std::shared_ptr<IDbxCommandManager> DbxCommandManager,
                         std::shared_ptr<ICommandExecutionGuard> CommunicationGuard);
  virtual ~TKavetWebMethodsClient() = default;

  // Takes the method's cached command and enters the guard.
  void PrepareCommand(const std::string& MethodName, bool Background,
                      std::shared_ptr<IDbxCommandEx>& Command);
  // Leaves the guard.
  void ReleaseCommand(const std::shared_ptr<IDbxCommandEx>& Command);

  // ErrorMessage is cleared on entry and receives the server's reason.
  bool CheckVersion(const std::string& ClientVersion, std::string& ErrorMessage);
  std::string GetVersion();
  // LoginData is sent and replaced by the server's login object.
  bool Login(std::unique_ptr<TLoginData>& LoginData, std::string& ErrorMessage);

  const std::shared_ptr<IDbxCommandManager>& DbxCommandManager() const noexcept {
    return FDbxCommandManager;
  }

 private:
  std::shared_ptr<dbx::TDBXConnection> FDBXConnection;
  std::shared_ptr<ICommandExecutionGuard> FCommandExecutionGuard;
  std::shared_ptr<IDbxCommandManager> FDbxCommandManager;
};

}  // namespace kavet
