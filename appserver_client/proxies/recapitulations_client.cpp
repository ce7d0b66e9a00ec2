/*
 * Passes the recapitulation and statistical-form operations to the server, which does the
 * calculating; nothing is computed or cached on this side. Results come back in three ways: as the
 * return value, through an Out parameter that is only filled, or through a var object that is
 * sent, freed and replaced. The flag after the method name differs from call to call, so it needs
 * checking when a line is copied for a new operation.
 */
#include "appserver_client/proxies/recapitulations_client_intf.h"

#include "appserver_client/call_layer/server_method_proxy.h"
#include "appserver_client/server_methods/datasnap_client_base.h"
#include "platform/rtl/format.h"

namespace kavet {

namespace {

class TRecapitulationsDataSnap final : public TDataSnapClientBase, public IRecapitulationsDataSnap {
 public:
  using TDataSnapClientBase::TDataSnapClientBase;

  // Gives two results: the sum as the return value and the server's object in A5, which replaces
  // the one the caller passed in.
  double CalcAccSum(int32_t A1, int32_t A2, int32_t A3, int32_t A4,
                    std::unique_ptr<dbx::TMarshalObject>& A5) override {
    return CallServerMethod<double>(*FServerMethodsClient, {"CalcAccSum", true}, proxy::In(A1),
                                    proxy::In(A2), proxy::In(A3), proxy::In(A4),
                                    proxy::VarObjectFreed(A5));
  }

  TMemoryStreamPtr CalculateStdRecap(const dbx::TMarshalObject* A1) override {
    return CallServerMethod<TStreamResult>(*FServerMethodsClient, {"CalculateStdRecap", true},
                                           proxy::InObject(A1));
  }

  // A1 and A2 are only read and stay with the caller, whereas A3 is given up: its object is freed
  // once sent and the pointer then holds the server's object.
  void CalculateSvedenie(const dbx::TMarshalObject* A1, const dbx::TMarshalObject* A2,
                         std::unique_ptr<dbx::TMarshalObject>& A3) override {
    CallServerMethod(*FServerMethodsClient, {"CalculateSvedenie"}, proxy::InObject(A1),
                     proxy::InObject(A2), proxy::VarObjectFreed(A3));
  }

  TMemoryStreamPtr CalculateUnvRecap(rtl::TDateTime A1, int32_t A2) override {
    return CallServerMethod<TStreamResult>(*FServerMethodsClient, {"CalculateUnvRecap", true},
                                           proxy::InDateTime({A1}), proxy::In(A2));
  }

  // The name is the return value and A3 is a second result. As an Out parameter it does not carry
  // the caller's earlier value to the server.
  std::string GetRowName(int32_t A1, uint8_t A2, uint8_t& A3) override {
    return CallServerMethod<std::string>(*FServerMethodsClient, {"GetRowName"}, proxy::In(A1),
                                         proxy::In(A2), proxy::Out(A3));
  }

  double GetRowVal(int32_t A1, int32_t A2, bool A3, bool A4) override {
    return CallServerMethod<double>(*FServerMethodsClient, {"GetRowVal"}, proxy::In(A1),
                                    proxy::In(A2), proxy::In(A3), proxy::In(A4));
  }

  // The object is sent fourth here, after the two dates, but third in InitRecapitulations, before
  // them; the two argument lists cannot be copied from one another.
  void InitAccTable(int32_t A1, rtl::TDateTime A2, rtl::TDateTime A3, const dbx::TMarshalObject* A4,
                    int32_t A5, int32_t A6) override {
    CallServerMethod(*FServerMethodsClient, {"InitAccTable", true}, proxy::In(A1),
                     proxy::InDateTime({A2}), proxy::InDateTime({A3}), proxy::InObject(A4),
                     proxy::In(A5), proxy::In(A6));
  }

  void InitRecapitulations(bool A1, int32_t A2, const dbx::TMarshalObject* A3, rtl::TDateTime A4,
                           rtl::TDateTime A5, int32_t A6, int32_t A7) override {
    CallServerMethod(*FServerMethodsClient, {"InitRecapitulations", true}, proxy::In(A1),
                     proxy::In(A2), proxy::InObject(A3), proxy::InDateTime({A4}),
                     proxy::InDateTime({A5}), proxy::In(A6), proxy::In(A7));
  }

  // The bool is the server's answer and A1 receives its text alongside; a false result is returned
  // normally and does not raise an exception here.
  bool GenerateStatisticForms(std::string& A1) override {
    return CallServerMethod<bool>(*FServerMethodsClient, {"GenerateStatisticForms", true},
                                  proxy::Out(A1));
  }

  TMemoryStreamPtr GenerateStatisticFormForPeriod(const dbx::TMarshalObject* A1) override {
    return CallServerMethod<TStreamResult>(
        *FServerMethodsClient, {"GenerateStatisticFormForPeriod", true}, proxy::InObject(A1));
  }

  void CheckAndDeactivateStatisticForms() override {
    CallServerMethod(*FServerMethodsClient, {"CheckAndDeactivateStatisticForms"});
  }
};

}  // namespace

// Moves the shared pointer into the new client, so the connection's client lives at least as long
// as this object does.
std::shared_ptr<IRecapitulationsDataSnap> NewRecapitulationsDataSnap(
    std::shared_ptr<IServerMethodsClientCommon> AServerMethodsClient) {
  return std::make_shared<TRecapitulationsDataSnap>(std::move(AServerMethodsClient));
}

}  // namespace kavet
