/*
 * Keeps one prepared command for each method name of a server class, so that later calls skip the
 * preparation. GetCommand fills the map, and it and CommandCount take the same mutex because
 * several threads may use the cache.
 */
#include "appserver_client/call_layer/dbx_command_manager.h"

#include "platform/rtl/exceptions.h"

namespace kavet {

TDbxCommandManager::TDbxCommandManager(std::string ServerMethodsClassName,
                                       TProcessMessagesDelegate OnCommandExecuting)
    : FServerMethodsClassName(std::move(ServerMethodsClassName)),
      FOnCommandExecuting(std::move(OnCommandExecuting)) {
  if (FServerMethodsClassName.empty()) {
    throw rtl::EArgumentException("ServerMethodsClassName must be assigned!");
  }
  if (!FOnCommandExecuting) {
    throw rtl::EArgumentException("Assigned(OnCommandExecutingProc)");
  }
}

std::shared_ptr<IDbxCommandEx> TDbxCommandManager::GetCommand(
    const std::shared_ptr<dbx::TDBXConnection>& Connection, const std::string& MethodName,
    bool Background) {
  // Lookup, creation and insertion in one locked section: two threads never
  // prepare the same method twice.
  std::lock_guard lock(FDictionaryCriticalSection);
  auto found = FCommandList.find(MethodName);
  // On a hit, Connection and Background are ignored: the command stays on the connection and in
  // the mode of its first request.
  if (found != FCommandList.end()) {
    return found->second;
  }
  // If the preparation throws, nothing has been inserted, so the next call for this name tries
  // again.
  auto command = std::make_shared<TDbxCommandEx>(
      FServerMethodsClassName, MethodName,
      Background ? FOnCommandExecuting : TProcessMessagesDelegate(), Connection);
  FCommandList.emplace(MethodName, command);
  return command;
}

std::size_t TDbxCommandManager::CommandCount() const {
  std::lock_guard lock(FDictionaryCriticalSection);
  return FCommandList.size();
}

}  // namespace kavet
