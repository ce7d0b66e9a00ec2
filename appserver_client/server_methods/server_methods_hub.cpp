/*
 * Builds the typed clients of a connection in the constructors by expanding the header's client
 * lists, all on one checked server-methods client.
 */
#include "appserver_client/server_methods/server_methods_hub.h"

#include "appserver_client/call_layer/kavet_client_exceptions.h"

namespace kavet {

namespace {

// Runs inside the initialiser list, so a null client raises before any typed client is made.
std::shared_ptr<IServerMethodsClientCommon> Checked(
    std::shared_ptr<IServerMethodsClientCommon> AClientCommonInterface) {
  if (!AClientCommonInterface) {
    RaiseArgumentNil("AClientCommonInterface");
  }
  return AClientCommonInterface;
}

}  // namespace

// The leading comma continues the initialiser list: WorkRecDataSnap becomes ",
// FWorkRecDataSnap(NewWorkRecDataSnap(FClientCommon))".
#define KAVET_HUB_MAKE(Name, Interface, Make) , F##Name(Make(FClientCommon))

TDataSnapServerMethodsHubBase::TDataSnapServerMethodsHubBase(
    std::shared_ptr<IServerMethodsClientCommon> AClientCommonInterface)
    : FClientCommon(Checked(std::move(AClientCommonInterface)))
          KAVET_HUB_BASE_CLIENTS(KAVET_HUB_MAKE) {}

// The web clients use the getter because the parameter has been moved from and the base's field is
// private.
TDataSnapServerMethodsHubWeb::TDataSnapServerMethodsHubWeb(
    std::shared_ptr<IServerMethodsClientCommon> AClientCommonInterface,
    std::shared_ptr<IKavetWebMethods> AKavetWebMethods)
    : TDataSnapServerMethodsHubBase(std::move(AClientCommonInterface))
#define KAVET_HUB_WEB_MAKE(Name, Interface, Make) , F##Name(Make(GetServerMethodsClient()))
          KAVET_HUB_WEB_CLIENTS(KAVET_HUB_WEB_MAKE),
      FKavetWebMethods(std::move(AKavetWebMethods)) {
}

}  // namespace kavet
