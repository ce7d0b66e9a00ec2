/*
 * Forwards the erasure of personal data by category to the server in a single remote call.
 */
#include "appserver_client/proxies/gdpr_common_client_intf.h"

#include "appserver_client/call_layer/server_method_proxy.h"
#include "appserver_client/server_methods/datasnap_client_base.h"
#include "platform/rtl/format.h"

namespace kavet {

namespace {

class TGDPRCommonDataSnap final : public TDataSnapClientBase, public IGDPRCommonDataSnap {
 public:
  using TDataSnapClientBase::TDataSnapClientBase;

  // Returns nothing, so a normal return gives no count of what was erased. No confirmation is
  // asked for here; the caller must settle that beforehand.
  void EraseGDPRDataByCategory(int32_t GDPRCategory, bool A2) override {
    CallServerMethod(*FServerMethodsClient, {"EraseGDPRDataByCategory", true},
                     proxy::In(GDPRCategory), proxy::In(A2));
  }
};

}  // namespace

std::shared_ptr<IGDPRCommonDataSnap> NewGDPRCommonDataSnap(
    std::shared_ptr<IServerMethodsClientCommon> AServerMethodsClient) {
  return std::make_shared<TGDPRCommonDataSnap>(std::move(AServerMethodsClient));
}

}  // namespace kavet
