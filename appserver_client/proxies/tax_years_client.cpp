/*
 * Sends the tax year operations to the application server through the shared server-methods
 * client, one remote call each, with no copy of the years kept here.
 */
#include "appserver_client/proxies/tax_years_client_intf.h"

#include "appserver_client/call_layer/server_method_proxy.h"
#include "appserver_client/server_methods/datasnap_client_base.h"
#include "platform/rtl/format.h"

namespace kavet {

namespace {

class TTaxYearDataSnap final : public TDataSnapClientBase, public ITaxYearsDataSnap {
 public:
  using TDataSnapClientBase::TDataSnapClientBase;

  // A2 and A3 are dates side by side, so exchanging them would still compile. Both go through
  // InDateTime rather than In, as dates have their own wire form.
  void AddTaxYearToDB(int32_t A1, rtl::TDateTime A2, rtl::TDateTime A3, int32_t A4,
                      int32_t A5) override {
    CallServerMethod(*FServerMethodsClient, {"AddTaxYearToDB"}, proxy::In(A1),
                     proxy::InDateTime({A2}), proxy::InDateTime({A3}), proxy::In(A4),
                     proxy::In(A5));
  }

  bool CheckTaxYearsExist(int32_t A1, int32_t A2) override {
    return CallServerMethod<bool>(*FServerMethodsClient, {"CheckTaxYearsExist"}, proxy::In(A1),
                                  proxy::In(A2));
  }
};

}  // namespace

std::shared_ptr<ITaxYearsDataSnap> NewTaxYearDataSnap(
    std::shared_ptr<IServerMethodsClientCommon> AServerMethodsClient) {
  return std::make_shared<TTaxYearDataSnap>(std::move(AServerMethodsClient));
}

}  // namespace kavet
