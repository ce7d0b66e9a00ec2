/*
 * Forwards the two ZO configuration operations to the server through the connection's shared
 * client, using the wrappers to say which arguments are replaced by the reply.
 */
#include "appserver_client/proxies/zo_configs_client_intf.h"

#include "appserver_client/call_layer/server_method_proxy.h"
#include "appserver_client/server_methods/datasnap_client_base.h"
#include "platform/rtl/format.h"

namespace kavet {

namespace {

// Adds no state to the base, whose constructor raises on a null client.
class TZOConfigsDataSnap final : public TDataSnapClientBase, public IZOConfigsDataSnap {
 public:
  using TDataSnapClientBase::TDataSnapClientBase;

  // The extra true in the braces sets this call apart from InitZOConfigsItems, which leaves that
  // option at its default.
  void CreateDefaultZOConfigs(int32_t A1) override {
    CallServerMethod(*FServerMethodsClient, {"CreateDefaultZOConfigs", true}, proxy::In(A1));
  }

  // All three objects are replaced, so raw pointers into the old ones become invalid after the
  // call.
  void InitZOConfigsItems(rtl::TDateTime A1, std::unique_ptr<dbx::TMarshalObject>& A2,
                          std::unique_ptr<dbx::TMarshalObject>& A3,
                          std::unique_ptr<dbx::TMarshalObject>& A4) override {
    CallServerMethod(*FServerMethodsClient, {"InitZOConfigsItems"}, proxy::InDateTime({A1}),
                     proxy::VarObjectFreed(A2), proxy::VarObjectFreed(A3),
                     proxy::VarObjectFreed(A4));
  }
};

}  // namespace

// Moving the pointer passes the caller's share of the client on to the new object.
std::shared_ptr<IZOConfigsDataSnap> NewZOConfigsDataSnap(
    std::shared_ptr<IServerMethodsClientCommon> AServerMethodsClient) {
  return std::make_shared<TZOConfigsDataSnap>(std::move(AServerMethodsClient));
}

}  // namespace kavet
