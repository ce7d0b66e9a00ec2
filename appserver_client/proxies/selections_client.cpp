/*
 * Turns each call on the selections interface into one remote call on the application server.
 * Proxy wrappers give the direction and wire form of an argument, and the template argument of
 * CallServerMethod picks how the result is read; the setters name none because they return
 * nothing. The class adds no fields to its base, so options such as the one behind
 * GetIncludeGoneEmpl are asked of the server each time, not remembered here.
 */
#include "appserver_client/proxies/selections_client_intf.h"

#include "appserver_client/call_layer/server_method_proxy.h"
#include "appserver_client/server_methods/datasnap_client_base.h"
#include "platform/rtl/format.h"

namespace kavet {

namespace {

class TSelectionsDataSnap final : public TDataSnapClientBase, public ISelectionsDataSnap {
 public:
  using TDataSnapClientBase::TDataSnapClientBase;

  // A1, A3 and Options are all int32_t, so exchanging two of them still compiles and sends wrong
  // values. A8 is filled from the same answer that brings the stream.
  TMemoryStreamPtr ApplySelection(int32_t A1, const std::string& A2, int32_t A3, rtl::TDateTime A4,
                                  const std::string& A5, const std::string& A6, int32_t Options,
                                  int32_t& A8) override {
    return CallServerMethod<TStreamResult>(
        *FServerMethodsClient, {"ApplySelection"}, proxy::In(A1), proxy::In(A2), proxy::In(A3),
        proxy::InDateTime({A4}), proxy::In(A5), proxy::In(A6), proxy::In(Options), proxy::Out(A8));
  }

  TMemoryStreamPtr ApplyMultiSelection(const dbx::TMarshalObject* A1, int32_t A2, rtl::TDateTime A3,
                                       bool A4) override {
    return CallServerMethod<TStreamResult>(*FServerMethodsClient, {"ApplyMultiSelection"},
                                           proxy::InObject(A1), proxy::In(A2),
                                           proxy::InDateTime({A3}), proxy::In(A4));
  }

  bool CheckSelectionExist(int32_t A1) override {
    // Two flags, false and true, follow the name; no other call in this class passes any. They are
    // positional, so the first has to be written out to reach the second.
    return CallServerMethod<bool>(*FServerMethodsClient, {"CheckSelectionExist", false, true},
                                  proxy::In(A1));
  }

  std::string GetHonList(int32_t A1, int32_t A2, bool A3, int32_t A4, rtl::TDateTime A5,
                         rtl::TDateTime A6) override {
    return CallServerMethod<std::string>(*FServerMethodsClient, {"GetHonList"}, proxy::In(A1),
                                         proxy::In(A2), proxy::In(A3), proxy::In(A4),
                                         proxy::InDateTime({A5}), proxy::InDateTime({A6}));
  }

  TMemoryStreamPtr GetEmployeesForCalculation(const dbx::TMarshalObject* A1) override {
    return CallServerMethod<TStreamResult>(*FServerMethodsClient, {"GetEmployeesForCalculation"},
                                           proxy::InObject(A1));
  }

  // Not an overload on the wire: the digit is part of the server's method name, and this one takes
  // no object and yields a number instead of a stream.
  int32_t GetEmployeesForCalculation2() override {
    return CallServerMethod<int32_t>(*FServerMethodsClient, {"GetEmployeesForCalculation2"});
  }

  int32_t GetStdSelectionsCount() override {
    return CallServerMethod<int32_t>(*FServerMethodsClient, {"GetStdSelectionsCount"});
  }

  // One call gives two answers: the bool is the function result, and A2 is Out, so its value on
  // entry is not sent.
  bool IsSelectionCalculated(int32_t A1, int32_t& A2) override {
    return CallServerMethod<bool>(*FServerMethodsClient, {"IsSelectionCalculated"}, proxy::In(A1),
                                  proxy::Out(A2));
  }

  bool GetIncludeGoneEmpl() override {
    return CallServerMethod<bool>(*FServerMethodsClient, {"GetIncludeGoneEmpl"});
  }

  void SetIncludeGoneEmpl(bool A1) override {
    CallServerMethod(*FServerMethodsClient, {"SetIncludeGoneEmpl"}, proxy::In(A1));
  }

  bool GetIncludeDeadEmpl() override {
    return CallServerMethod<bool>(*FServerMethodsClient, {"GetIncludeDeadEmpl"});
  }

  void SetIncludeDeadEmpl(bool A1) override {
    CallServerMethod(*FServerMethodsClient, {"SetIncludeDeadEmpl"}, proxy::In(A1));
  }

  bool GetSelActiveDoc() override {
    return CallServerMethod<bool>(*FServerMethodsClient, {"GetSelActiveDoc"});
  }

  void SetSelActiveDoc(bool A1) override {
    CallServerMethod(*FServerMethodsClient, {"SetSelActiveDoc"}, proxy::In(A1));
  }
};

}  // namespace

// The shared client must not be null, because every method dereferences it without a test.
std::shared_ptr<ISelectionsDataSnap> NewSelectionsDataSnap(
    std::shared_ptr<IServerMethodsClientCommon> AServerMethodsClient) {
  return std::make_shared<TSelectionsDataSnap>(std::move(AServerMethodsClient));
}

}  // namespace kavet
