/*
 * Creates the pair of server-method clients that the gateway works through and hands them out as
 * one shared hub. CreateServerMethodsHub builds the hub, GetDataSnapServerMethodsHub returns it,
 * and the destructor drops it. All three touch the field under the base's StateLock.
 */
#include "appserver_client/connection/client_connection_manager_web.h"

#include "appserver_client/call_layer/dbx_command_manager.h"
#include "appserver_client/call_layer/kavet_client_exceptions.h"

namespace kavet {

TClientConnectionManagerWeb::TClientConnectionManagerWeb(
    TProcessMessagesDelegate OnCommandExecutingProc)
    : TClientConnectionManagerBase(std::move(OnCommandExecutingProc),
                                   "TClientConnectionManagerWeb") {}

TClientConnectionManagerWeb::~TClientConnectionManagerWeb() {
  std::lock_guard lock(StateLock());
  FDataSnapServerMethodsHub.reset();
}

std::shared_ptr<IDataSnapServerMethodsHubWeb>
TClientConnectionManagerWeb::GetDataSnapServerMethodsHub() const {
  std::lock_guard lock(StateLock());
  if (!FDataSnapServerMethodsHub) {
    throw TKavetClientConnectionException("FDataSnapServerMethodsHub not assigned!");
  }
  // Returned by value, so a caller's copy keeps its hub alive even after a later
  // CreateServerMethodsHub replaces the field.
  return FDataSnapServerMethodsHub;
}

void TClientConnectionManagerWeb::CreateServerMethodsHub(
    const std::shared_ptr<ICommandExecutionGuard>& Guard) {
  auto command_manager = std::make_shared<TDbxCommandManager>(kServerWebModuleMethodsClassName,
                                                              OnCommandExecutingProc());
  auto web_methods =
      std::make_shared<TKavetWebMethodsClient>(DBXConnection(), command_manager, Guard);
  auto hub = std::make_shared<TDataSnapServerMethodsHubWeb>(ServerMethodsClient(), web_methods);
  // The new hub is complete before it is stored, so a concurrent reader gets either the old hub or
  // the finished new one.
  std::lock_guard lock(StateLock());
  FDataSnapServerMethodsHub = hub;
}

}  // namespace kavet
