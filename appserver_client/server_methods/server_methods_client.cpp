/*
 * Brackets the server calls of one connection. CheckCommand refuses a lost connection, obtains the
 * command, enters the optional guard and records the call; ReleaseCommand hands the command back,
 * clears the record and leaves the guard. The typed clients and the methods at the end of this
 * source go through CallServerMethod, which uses this pair. FPendingLock protects the record,
 * while the lost flag is atomic and needs no lock.
 */
#include "appserver_client/server_methods/server_methods_client.h"

#include "appserver_client/call_layer/kavet_client_exceptions.h"
#include "appserver_client/call_layer/server_method_proxy.h"
#include "platform/rtl/format.h"

namespace kavet {

TKavetServerMethodsClient::TKavetServerMethodsClient(
    std::shared_ptr<dbx::TDBXConnection> ADBXConnection,
    std::shared_ptr<IDbxCommandManager> DbxCommandManager,
    std::shared_ptr<ICommandExecutionGuard> CommandExecutionGuard)
    : FDbxCommandManager(std::move(DbxCommandManager)),
      FCommandExecutionGuard(std::move(CommandExecutionGuard)) {
  // The connection is tested as a parameter because it is moved from only at the end of the body.
  if (!ADBXConnection) {
    RaiseArgumentNil("ADBXConnection");
  }
  // The member is tested here, since the parameter was emptied by the move in the initialiser
  // list.
  if (!FDbxCommandManager) {
    RaiseArgumentNil("DbxCommandManager");
  }
  FDataSnapClient = std::make_unique<TKavetDataSnapClient>(std::move(ADBXConnection));
}

std::shared_ptr<IDbxCommandEx> TKavetServerMethodsClient::CheckCommand(
    const std::string& MethodName, bool Background, const std::string& LogName) {
  // Comes before the command is obtained, so the throw leaves nothing to release.
  if (GetDisconnected()) {
    throw TKavetClientConnectionException("CheckCommand: връзката е прекъсната!");
  }
  std::shared_ptr<IDbxCommandEx> command =
      FDbxCommandManager->GetCommand(FDataSnapClient->DBXConnection(), MethodName, Background);
  // The guard needs the command's text, so it is entered after GetCommand. FPendingLock is not yet
  // held, so a wait here does not block readers of the record.
  if (FCommandExecutionGuard) {
    FCommandExecutionGuard->Enter(command->GetCommandText());
  }
  std::lock_guard lock(FPendingLock);
  // With LogName "EchoString(a)" the record shows that text; with an empty LogName and MethodName
  // "GetChannelId" it shows "GetChannelId".
  FCurrentCommandName = LogName.empty() ? MethodName : LogName;
  FLastCmdInvokeTime = rtl::Now();
  return command;
}

void TKavetServerMethodsClient::ReleaseCommand(const std::shared_ptr<IDbxCommandEx>& Command) {
  FDbxCommandManager->ReleaseCommand(Command);
  {
    // The record is cleared before the guard is left; otherwise this call could erase the name
    // written by the next one to enter.
    std::lock_guard lock(FPendingLock);
    FCurrentCommandName.clear();
  }
  if (FCommandExecutionGuard) {
    // A null Command leaves the guard with an empty text.
    FCommandExecutionGuard->Leave(Command ? Command->GetCommandText() : std::string());
  }
}

bool TKavetServerMethodsClient::IsCommandPending() {
  std::lock_guard lock(FPendingLock);
  return !FCurrentCommandName.empty();
}

std::string TKavetServerMethodsClient::CurrentCommandName() {
  std::lock_guard lock(FPendingLock);
  return FCurrentCommandName;
}

// Keeps the start of the latest call even after its release, and is 0 before the first.
rtl::TDateTime TKavetServerMethodsClient::GetLastCmdInvokeTime() {
  std::lock_guard lock(FPendingLock);
  return FLastCmdInvokeTime;
}

int32_t TKavetServerMethodsClient::GetChannelId() {
  return CallServerMethod<int32_t>(*this, {"GetChannelId"});
}

std::string TKavetServerMethodsClient::EchoString(const std::string& Value) {
  return CallServerMethodLogged<std::string>(
      *this, {"EchoString"}, rtl::Format("EchoString(%s)", Value), proxy::In(Value));
}

// The object behind LoginData is replaced, so pointers to the old one must not be kept.
bool TKavetServerMethodsClient::Login(std::unique_ptr<TLoginData>& LoginData,
                                      std::string& ErrorMessage) {
  return CallServerMethod<bool>(*this, {"Login"}, proxy::VarObjectFreed(LoginData),
                                proxy::OutAsNull(ErrorMessage));
}

std::unique_ptr<std::stringstream> TKavetServerMethodsClient::GetAddFields(
    const dbx::TMarshalObject* Input) {
  return CallServerMethod<TStreamResult>(*this, {"GetAddFields"}, proxy::InObject(Input));
}

std::unique_ptr<std::stringstream> TKavetServerMethodsClient::GetAddFieldItems(
    const dbx::TMarshalObject* Input) {
  return CallServerMethod<TStreamResult>(*this, {"GetAddFieldItems"}, proxy::InObject(Input));
}

}  // namespace kavet
