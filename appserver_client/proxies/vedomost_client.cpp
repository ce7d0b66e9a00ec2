/*
 * Requests payroll sheets from the application server and reads the data behind them, one remote
 * call per method. The template argument of the call decides whether a stream, a string or an
 * object is read back; without one there is no result. The generating calls and
 * GetEmpOverpaidAmount pass true after the server name, while the readers from GetVedomData on
 * pass the name alone. GenerateVedomRaw and GenerateVedomRawOsig also exchange the caller's object
 * for the server's, and GetCorrectedItems unpacks its object into a plain vector.
 */
#include "appserver_client/proxies/vedomost_client_intf.h"

#include "appserver_client/call_layer/server_method_proxy.h"
#include "appserver_client/server_methods/datasnap_client_base.h"
#include "platform/rtl/format.h"

namespace kavet {

namespace {

class TVedomostDataSnap final : public TDataSnapClientBase, public IVedomostDataSnap {
 public:
  using TDataSnapClientBase::TDataSnapClientBase;

  TMemoryStreamPtr GenerateVedom(int32_t A1, const dbx::TMarshalObject* A2, int32_t A3,
                                 bool A4) override {
    return CallServerMethod<TStreamResult>(*FServerMethodsClient, {"GenerateVedom", true},
                                           proxy::In(A1), proxy::InObject(A2), proxy::In(A3),
                                           proxy::In(A4));
  }

  // A3 goes both ways. VarObjectFreed takes the owning pointer by reference because it replaces
  // the object in it, so a raw pointer taken from A3 beforehand dangles once the call has run. A4
  // to A9 only receive, and as they share one type, their order is all that ties each number to
  // its place.
  void GenerateVedomRaw(int32_t A1, rtl::TDateTime A2, std::unique_ptr<dbx::TMarshalObject>& A3,
                        int32_t& A4, int32_t& A5, int32_t& A6, int32_t& A7, int32_t& A8,
                        int32_t& A9) override {
    CallServerMethod(*FServerMethodsClient, {"GenerateVedomRaw", true}, proxy::In(A1),
                     proxy::InDateTime({A2}), proxy::VarObjectFreed(A3), proxy::Out(A4),
                     proxy::Out(A5), proxy::Out(A6), proxy::Out(A7), proxy::Out(A8),
                     proxy::Out(A9));
  }

  // The digit belongs to the server's method name. This form takes no object and gives its whole
  // answer as a string, where GenerateVedomRaw answers through its arguments.
  std::string GenerateVedomRaw2(rtl::TDateTime A1, bool A2) override {
    return CallServerMethod<std::string>(*FServerMethodsClient, {"GenerateVedomRaw2", true},
                                         proxy::InDateTime({A1}), proxy::In(A2));
  }

  // Follows GenerateVedomRaw, with A3 replaced in the same way, but takes back two numbers instead
  // of six, so changing only the name does not turn one call into the other.
  void GenerateVedomRawOsig(int32_t A1, rtl::TDateTime A2, std::unique_ptr<dbx::TMarshalObject>& A3,
                            int32_t& A4, int32_t& A5) override {
    CallServerMethod(*FServerMethodsClient, {"GenerateVedomRawOsig", true}, proxy::In(A1),
                     proxy::InDateTime({A2}), proxy::VarObjectFreed(A3), proxy::Out(A4),
                     proxy::Out(A5));
  }

  std::string GenerateVedomRawOsig2(rtl::TDateTime A1, bool A2, bool A3) override {
    return CallServerMethod<std::string>(*FServerMethodsClient, {"GenerateVedomRawOsig2", true},
                                         proxy::InDateTime({A1}), proxy::In(A2), proxy::In(A3));
  }

  std::string GetEmpOverpaidAmount(int32_t A1) override {
    return CallServerMethod<std::string>(*FServerMethodsClient, {"GetEmpOverpaidAmount", true},
                                         proxy::In(A1));
  }

  std::string GetVedomData(int32_t A1, int32_t A2, int32_t A3, int32_t A4) override {
    return CallServerMethod<std::string>(*FServerMethodsClient, {"GetVedomData"}, proxy::In(A1),
                                         proxy::In(A2), proxy::In(A3), proxy::In(A4));
  }

  std::string GetSalaryVedomData(int32_t A1) override {
    return CallServerMethod<std::string>(*FServerMethodsClient, {"GetSalaryVedomData"},
                                         proxy::In(A1));
  }

  std::string GetPmtItemsVedomData(int32_t A1, const dbx::TMarshalObject* A2) override {
    return CallServerMethod<std::string>(*FServerMethodsClient, {"GetPmtItemsVedomData"},
                                         proxy::In(A1), proxy::InObject(A2));
  }

  std::string GetEmpSumItems(int32_t A1, int32_t A2, const dbx::TMarshalObject* A3) override {
    return CallServerMethod<std::string>(*FServerMethodsClient, {"GetEmpSumItems"}, proxy::In(A1),
                                         proxy::In(A2), proxy::InObject(A3));
  }

  std::string GetCorrectionPmtItemsVedomData(int32_t A1) override {
    return CallServerMethod<std::string>(*FServerMethodsClient, {"GetCorrectionPmtItemsVedomData"},
                                         proxy::In(A1));
  }

  // The wrapper lives only inside this method: TakeArray hands its numbers to the result, and the
  // unique_ptr then destroys it. A caller cannot tell a missing collection from an empty one.
  std::vector<int32_t> GetCorrectedItems(int32_t A1) override {
    std::unique_ptr<TIntegerArrayWrapper> items =
        CallServerMethod<TObjectResult<TIntegerArrayWrapper>>(*FServerMethodsClient,
                                                              {"GetCorrectedItems"}, proxy::In(A1));
    // No collection in the answer gives an empty list.
    return items ? items->TakeArray() : std::vector<int32_t>();
  }

  // Unlike GetCorrectedItems, this passes the object pointer straight on, so an answer without an
  // object reaches the caller as null and has to be tested for.
  std::unique_ptr<dbx::TMarshalObject> GetOneDayContractSums(int32_t A1,
                                                             rtl::TDateTime A2) override {
    return CallServerMethod<TObjectResult<dbx::TMarshalObject>>(
        *FServerMethodsClient, {"GetOneDayContractSums"}, proxy::In(A1), proxy::InDateTime({A2}));
  }
};

}  // namespace

std::shared_ptr<IVedomostDataSnap> NewVedomostDataSnap(
    std::shared_ptr<IServerMethodsClientCommon> AServerMethodsClient) {
  return std::make_shared<TVedomostDataSnap>(std::move(AServerMethodsClient));
}

}  // namespace kavet
