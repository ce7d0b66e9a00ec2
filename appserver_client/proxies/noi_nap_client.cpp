/*
 * Passes requests for declarations, notices and sick-leave data to the server and brings back the
 * produced documents, mostly as streams. BeginDeclarationSix hands out an object and
 * CommitDeclarationSix takes a TD6Data, but the class keeps nothing between the two, so the caller
 * carries the data across. Reference parameters come in two kinds here: Var ones also send their
 * incoming value, while Out ones only receive. Before changing a wrapper, compare it with the
 * server method's own declaration.
 */
#include "appserver_client/proxies/noi_nap_client_intf.h"

#include "appserver_client/call_layer/kavet_client_exceptions.h"
#include "appserver_client/call_layer/server_method_proxy.h"
#include "appserver_client/server_methods/datasnap_client_base.h"
#include "platform/rtl/format.h"

namespace kavet {

namespace {

class TNoiNapDataSnap final : public TDataSnapClientBase, public INoiNapDataSnap {
 public:
  using TDataSnapClientBase::TDataSnapClientBase;

  std::unique_ptr<dbx::TMarshalObject> BeginDeclarationSix(int32_t A1, int32_t A2,
                                                           rtl::TDateTime A3) override {
    // TObjectResult passes the reply on as an owning pointer, so the object lives until the caller
    // drops it.
    return CallServerMethod<TObjectResult<dbx::TMarshalObject>>(
        *FServerMethodsClient, {"BeginDeclarationSix", true}, proxy::In(A1), proxy::In(A2),
        proxy::InDateTime({A3}));
  }

  // A8 and A9 are Var parameters, so their values on entry go to the server. Set both before the
  // call, even if only the returned values matter.
  TMemoryStreamPtr CommitDeclarationSix(int32_t A1, const std::string& A2, const std::string& A3,
                                        int32_t A4, const TD6Data* D6Data, int32_t A6,
                                        const std::string& A7, int32_t& A8,
                                        std::string& A9) override {
    // The server is sent a copy: the caller's declaration is neither sent
    // nor changed.
    if (D6Data == nullptr) {
      // The check has to come first, since the copy below dereferences D6Data. It relies on
      // RaiseArgumentNil not returning; if it did, a null pointer would be dereferenced.
      RaiseArgumentNil("D6Data");
    }
    // The copy lives on the stack and InObject is given its address, so it must stay in scope
    // until CallServerMethod has finished. Changes made to it during the call are lost on return,
    // which is what keeps the caller's object as it was.
    TD6Data copy;
    copy.CopyFrom(*D6Data);
    return CallServerMethod<TStreamResult>(*FServerMethodsClient, {"CommitDeclarationSix", true},
                                           proxy::In(A1), proxy::In(A2), proxy::In(A3),
                                           proxy::In(A4), proxy::InObject(&copy), proxy::In(A6),
                                           proxy::In(A7), proxy::Var(A8), proxy::Var(A9));
  }

  // A8 and A9 travel both ways, as in CommitDeclarationSix, so they need meaningful values on
  // entry.
  TMemoryStreamPtr ProduceUved123(int32_t A1, rtl::TDateTime A2, int32_t A3, uint8_t A4,
                                  const std::string& A5, int32_t A6, const std::string& A7,
                                  int32_t& A8, std::string& A9) override {
    return CallServerMethod<TStreamResult>(*FServerMethodsClient, {"ProduceUved123", true},
                                           proxy::In(A1), proxy::InDateTime({A2}), proxy::In(A3),
                                           proxy::In(A4), proxy::In(A5), proxy::In(A6),
                                           proxy::In(A7), proxy::Var(A8), proxy::Var(A9));
  }

  TMemoryStreamPtr ProduceUved62(const dbx::TMarshalObject* A1,
                                 std::unique_ptr<TNAPDocsOutputData>& A2) override {
    // A2 goes through OutCopiedObject and not VarObjectFreed, so it is a result and not an input
    // that the server reads. The two helpers are not interchangeable, even though both take a
    // unique_ptr reference.
    return CallServerMethod<TStreamResult>(*FServerMethodsClient, {"ProduceUved62", true},
                                           proxy::InObject(A1), proxy::OutCopiedObject(A2));
  }

  TMemoryStreamPtr ProduceSprav73(const dbx::TMarshalObject* A1,
                                  const dbx::TMarshalObject* A2) override {
    return CallServerMethod<TStreamResult>(*FServerMethodsClient, {"ProduceSprav73", true},
                                           proxy::InObject(A1), proxy::InObject(A2));
  }

  // Four dates in a row share one type, so a wrong order compiles; the reply is a single string,
  // handed on without being parsed.
  std::string GetNoiSickParams(int32_t A1, int32_t A2, int32_t A3, rtl::TDateTime A4,
                               rtl::TDateTime A5, rtl::TDateTime A6, rtl::TDateTime A7) override {
    return CallServerMethod<std::string>(*FServerMethodsClient, {"GetNoiSickParams"}, proxy::In(A1),
                                         proxy::In(A2), proxy::In(A3), proxy::InDateTime({A4}),
                                         proxy::InDateTime({A5}), proxy::InDateTime({A6}),
                                         proxy::InDateTime({A7}));
  }

  std::string GetNoiSickWorkHours(int32_t A1, rtl::TDateTime A2, rtl::TDateTime A3) override {
    return CallServerMethod<std::string>(*FServerMethodsClient, {"GetNoiSickWorkHours"},
                                         proxy::In(A1), proxy::InDateTime({A2}),
                                         proxy::InDateTime({A3}));
  }

  // The two uint8_t values A4 and A5 hold 0 to 255, and a larger integer is cut to its low 8 bits:
  // 257 would be sent as 1. A9 and A10 are Var and need values on entry.
  TMemoryStreamPtr MakeNOI(int32_t A1, const std::string& A2, rtl::TDateTime A3, uint8_t A4,
                           uint8_t A5, bool A6, int32_t A7, const std::string& A8, int32_t& A9,
                           std::string& A10) override {
    return CallServerMethod<TStreamResult>(*FServerMethodsClient, {"MakeNOI", true}, proxy::In(A1),
                                           proxy::In(A2), proxy::InDateTime({A3}), proxy::In(A4),
                                           proxy::In(A5), proxy::In(A6), proxy::In(A7),
                                           proxy::In(A8), proxy::Var(A9), proxy::Var(A10));
  }

  // Unlike in MakeNOI, the trailing number and string are Out, so nothing the caller put in A11
  // and A12 takes part in the request.
  TMemoryStreamPtr MakeSickNOI(int32_t A1, uint16_t A2, uint16_t A3, rtl::TDateTime A4,
                               rtl::TDateTime A5, int32_t A6, int32_t A7, bool A8, bool A9,
                               int32_t A10, int32_t& A11, std::string& A12) override {
    return CallServerMethod<TStreamResult>(
        *FServerMethodsClient, {"MakeSickNOI", true}, proxy::In(A1), proxy::In(A2), proxy::In(A3),
        proxy::InDateTime({A4}), proxy::InDateTime({A5}), proxy::In(A6), proxy::In(A7),
        proxy::In(A8), proxy::In(A9), proxy::In(A10), proxy::Out(A11), proxy::Out(A12));
  }

  std::unique_ptr<TNAPDocsOutputData> UploadNAPDeclarations(const dbx::TMarshalObject* A1,
                                                            std::istream* A2) override {
    // TCopiedObjectResult is the return-value counterpart of the OutCopiedObject used in
    // ProduceUved62 for the same class. It differs from the TObjectResult of BeginDeclarationSix,
    // so keep the form that belongs to the method.
    return CallServerMethod<TCopiedObjectResult<TNAPDocsOutputData>>(
        *FServerMethodsClient, {"UploadNAPDeclarations", true}, proxy::InObject(A1),
        proxy::InStream(A2));
  }
};

}  // namespace

std::shared_ptr<INoiNapDataSnap> NewNoiNapDataSnap(
    std::shared_ptr<IServerMethodsClientCommon> AServerMethodsClient) {
  return std::make_shared<TNoiNapDataSnap>(std::move(AServerMethodsClient));
}

}  // namespace kavet
