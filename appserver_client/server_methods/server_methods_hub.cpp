#include "appserver_client/server_methods/server_methods_hub.h"

#include "appserver_client/call_layer/kavet_client_exceptions.h"

namespace kavet {

TDataSnapServerMethodsHubBase::TDataSnapServerMethodsHubBase(
    std::shared_ptr<IServerMethodsClientCommon> AClientCommonInterface)
    : FClientCommon(std::move(AClientCommonInterface)) {
  if (!FClientCommon) {
    RaiseArgumentNil("AClientCommonInterface");
  }
}

TDataSnapServerMethodsHubWeb::TDataSnapServerMethodsHubWeb(
    std::shared_ptr<IServerMethodsClientCommon> AClientCommonInterface,
    std::shared_ptr<IKavetWebMethods> AKavetWebMethods)
    : TDataSnapServerMethodsHubBase(std::move(AClientCommonInterface)),
      FKavetWebMethods(std::move(AKavetWebMethods)) {}

}  // namespace kavet
