/*
 * Forwards three absence-sum operations to the server-methods client handed to NewAbsSumsDataSnap.
 * Each override wraps its arguments in proxy objects that state direction and kind, and
 * CallServerMethod makes the call; the class itself adds no state.
 */
#include "appserver_client/proxies/abs_sums_client_intf.h"

#include "appserver_client/call_layer/server_method_proxy.h"
#include "appserver_client/server_methods/datasnap_client_base.h"
#include "platform/rtl/format.h"

namespace kavet {

namespace {

class TAbsSumsDataSnap final : public TDataSnapClientBase, public IAbsSumsDataSnap {
 public:
  using TDataSnapClientBase::TDataSnapClientBase;

  void BindAbsence(int32_t A1, bool A2) override {
    CallServerMethod(*FServerMethodsClient, {"BindAbsence"}, proxy::In(A1), proxy::In(A2));
  }

  // TCalculationsDataSnap sends the same method name with the same parameter list, so a change of
  // signature has to be made in both.
  double CalculateDueDays(int32_t A1, rtl::TDateTime A2, int32_t A3, double A4) override {
    return CallServerMethod<double>(*FServerMethodsClient, {"CalculateDueDays"}, proxy::In(A1),
                                    proxy::InDateTime({A2}), proxy::In(A3), proxy::In(A4));
  }

  void TestAbsence(int32_t A1, int32_t A2, double A3, rtl::TDateTime A4, rtl::TDateTime A5,
                   std::unique_ptr<dbx::TMarshalObject>& A6) override {
    // A6 is replaced during the call, so raw pointers taken from it beforehand must not be used
    // afterwards.
    CallServerMethod(*FServerMethodsClient, {"TestAbsence"}, proxy::In(A1), proxy::In(A2),
                     proxy::In(A3), proxy::InDateTime({A4}), proxy::InDateTime({A5}),
                     proxy::VarObjectFreed(A6));
  }
};

}  // namespace

std::shared_ptr<IAbsSumsDataSnap> NewAbsSumsDataSnap(
    std::shared_ptr<IServerMethodsClientCommon> AServerMethodsClient) {
  return std::make_shared<TAbsSumsDataSnap>(std::move(AServerMethodsClient));
}

}  // namespace kavet
