#include "appserver_client/server_methods/web_methods_client.h"

#include "appserver_client/call_layer/kavet_client_exceptions.h"
#include "appserver_client/call_layer/server_method_proxy.h"

namespace kavet {

TKavetWebMethodsClient::TKavetWebMethodsClient(
    std::shared_ptr<dbx::TDBXConnection> DBXConnection,
    std::shared_ptr<IDbxCommandManager> DbxCommandManager,
    std::shared_ptr<ICommandExecutionGuard> CommunicationGuard)
    : FDBXConnection(std::move(DBXConnection)),
      FCommandExecutionGuard(std::move(CommunicationGuard)),
      FDbxCommandManager(std::move(DbxCommandManager)) {
  if (!FDBXConnection) {
    RaiseArgumentNil("TDBXConnection");
  }
  if (!FDbxCommandManager) {
    RaiseArgumentNil("DbxCommandManager");
  }
  if (!FCommandExecutionGuard) {
    RaiseArgumentNil("CommunicationGuard");
  }
}

void TKavetWebMethodsClient::PrepareCommand(const std::string& MethodName, bool Background,
                                            std::shared_ptr<IDbxCommandEx>& Command) {
  Command = FDbxCommandManager->GetCommand(FDBXConnection, MethodName, Background);
  FCommandExecutionGuard->Enter(Command->GetCommandText());
}

void TKavetWebMethodsClient::ReleaseCommand(const std::shared_ptr<IDbxCommandEx>& Command) {
  FDbxCommandManager->ReleaseCommand(Command);
  FCommandExecutionGuard->Leave(Command ? Command->GetCommandText() : std::string());
}

bool TKavetWebMethodsClient::CheckVersion(const std::string& ClientVersion,
                                          std::string& ErrorMessage) {
  ErrorMessage.clear();
  return CallServerMethod<bool>(*this, {"CheckVersion"}, proxy::In(ClientVersion),
                                proxy::OutNotSent(ErrorMessage));
}

std::string TKavetWebMethodsClient::GetVersion() {
  return CallServerMethod<std::string>(*this, {"GetVersion"});
}

bool TKavetWebMethodsClient::Login(std::unique_ptr<TLoginData>& LoginData,
                                   std::string& ErrorMessage) {
  return CallServerMethod<bool>(*this, {"Login"}, proxy::VarObjectFreed(LoginData),
                                proxy::OutAsNull(ErrorMessage));
}

}  // namespace kavet
