/*
 * Turns each work-record operation into one CallServerMethod call on the shared server-methods
 * client, naming the server method and wrapping each argument by its direction.
 */
#include "appserver_client/proxies/work_rec_client_intf.h"

#include "appserver_client/call_layer/server_method_proxy.h"
#include "appserver_client/server_methods/datasnap_client_base.h"
#include "platform/rtl/format.h"

namespace kavet {

namespace {

// The inherited constructor rejects a null client, so the methods can dereference
// FServerMethodsClient without testing it.
class TWorkRecDataSnap final : public TDataSnapClientBase, public IWorkRecDataSnap {
 public:
  using TDataSnapClientBase::TDataSnapClientBase;

  // TStreamResult selects the stream form of the result, and the date has its own wrapper because
  // it is not sent as a plain number.
  TMemoryStreamPtr CalcEmployeeWorkRec(int32_t A1, rtl::TDateTime A2) override {
    return CallServerMethod<TStreamResult>(*FServerMethodsClient, {"CalcEmployeeWorkRec"},
                                           proxy::In(A1), proxy::InDateTime({A2}));
  }

  int32_t CodeWorkRec(int32_t A1, int32_t A2, int32_t A3) override {
    return CallServerMethod<int32_t>(*FServerMethodsClient, {"CodeWorkRec"}, proxy::In(A1),
                                     proxy::In(A2), proxy::In(A3));
  }

  // Without a result type the call returns nothing; the three Out wrappers write into the caller's
  // variables.
  void DecodeWorkRec(int32_t A1, int32_t& A2, int32_t& A3, int32_t& A4) override {
    CallServerMethod(*FServerMethodsClient, {"DecodeWorkRec"}, proxy::In(A1), proxy::Out(A2),
                     proxy::Out(A3), proxy::Out(A4));
  }
};

}  // namespace

// Exposes the class by its interface, as its name is local to this source.
std::shared_ptr<IWorkRecDataSnap> NewWorkRecDataSnap(
    std::shared_ptr<IServerMethodsClientCommon> AServerMethodsClient) {
  return std::make_shared<TWorkRecDataSnap>(std::move(AServerMethodsClient));
}

}  // namespace kavet
