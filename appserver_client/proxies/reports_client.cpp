/*
 * Sends the report and document-generation calls to the server, all with the flag after the method
 * name set. Most methods only wrap their arguments; ProcessTemplateDocument first turns its lists
 * and option set into text and an integer, and GenerateForm76 has the answer copied into a sheet
 * of the caller's own. Long argument lists come in as parameter structs, whose fields are unpacked
 * by hand in the order the server expects.
 */
#include "appserver_client/proxies/reports_client_intf.h"

#include "appserver_client/call_layer/server_method_proxy.h"
#include "appserver_client/server_methods/datasnap_client_base.h"
#include "core/helpers/generic_strings.h"
#include "core/helpers/generics.h"

namespace kavet {

namespace {

// Where a failed form-76 answer is said to have failed.
struct TGenerateForm76Site {
  // Passed to the result reader as a type, because a string literal cannot itself be a template
  // argument. The text becomes part of the error message, so changing it changes what callers see.
  static constexpr const char* Name = "TReportsDataSnap.GenerateForm76";
};

class TReportsDataSnap final : public TDataSnapClientBase, public IReportsDataSnap {
 public:
  using TDataSnapClientBase::TDataSnapClientBase;

  double CalcOneMacroForForm76(rtl::TDateTime A1, int32_t A2, bool A3) override {
    return CallServerMethod<double>(*FServerMethodsClient, {"CalcOneMacroForForm76", true},
                                    proxy::InDateTime({A1}), proxy::In(A2), proxy::In(A3));
  }

  std::unique_ptr<TForm76> GenerateForm76(int32_t EmpId, rtl::TDateTime Month) override {
    return CallServerMethod<TCopiedObjectResult<TForm76, TGenerateForm76Site>>(
        *FServerMethodsClient, {"GenerateForm76", true}, proxy::In(EmpId),
        proxy::InDateTime({Month}));
  }

  TMemoryStreamPtr GenerateAccProt(int32_t A1, std::istream* A2, rtl::TDateTime A3,
                                   rtl::TDateTime A4, rtl::TDateTime A5, rtl::TDateTime A6,
                                   int32_t A7) override {
    return CallServerMethod<TStreamResult>(
        *FServerMethodsClient, {"GenerateAccProt", true}, proxy::In(A1), proxy::InStream(A2),
        proxy::InDateTime({A3}), proxy::InDateTime({A4}), proxy::InDateTime({A5}),
        proxy::InDateTime({A6}), proxy::In(A7));
  }

  // A12 and A13 are Var and not Out, so their values on entry are sent as well as overwritten; the
  // caller sets both before the call. A11 gives up its object and receives the server's.
  void GeneratePaymentDoc(int32_t A1, int32_t A2, int32_t A3, int32_t A4, int32_t A5,
                          const std::string& A6, int32_t A7, int32_t A8, rtl::TDateTime A9,
                          rtl::TDateTime A10, std::unique_ptr<dbx::TMarshalObject>& A11,
                          double& A12, std::string& A13) override {
    CallServerMethod(*FServerMethodsClient, {"GeneratePaymentDoc", true}, proxy::In(A1),
                     proxy::In(A2), proxy::In(A3), proxy::In(A4), proxy::In(A5), proxy::In(A6),
                     proxy::In(A7), proxy::In(A8), proxy::InDateTime({A9}),
                     proxy::InDateTime({A10}), proxy::VarObjectFreed(A11), proxy::Var(A12),
                     proxy::Var(A13));
  }

  // The fields are written out one by one because position alone identifies them to the server; a
  // field added to the struct is not sent until it is added here too.
  TMemoryStreamPtr GenerateTableDocument(const TGenerateTableDocumentParams& P) override {
    return CallServerMethod<TStreamResult>(
        *FServerMethodsClient, {"GenerateTableDocument", true}, proxy::In(P.A1), proxy::In(P.A2),
        proxy::InDateTime({P.A3}), proxy::InDateTime({P.A4}), proxy::In(P.A5), proxy::In(P.A6),
        proxy::In(P.A7), proxy::In(P.A8), proxy::In(P.A9), proxy::In(P.A10));
  }

  TMemoryStreamPtr ProcessTemplateDocument(const TProcessTemplateDocumentParams& P,
                                           int32_t& A20) override {
    // Ids 3 and 7 become the text "3,7". The lists take positions 1 and 11 of the call, which is
    // why the struct has no A1 or A11.
    const std::string ids1 = TArrayHelper::ArrayToString(P.Ids1, ",");
    const std::string ids2 = TArrayHelper::ArrayToString(P.Ids2, ",");
    // Each option is one bit: dpoConv2PDF alone gives 1, dpoSkipReportIF alone gives 2 and both
    // give 3. Reordering the enum would therefore change the number sent at position 5.
    const int32_t options = TSetConvertor::FromSet(P.Options);
    return CallServerMethod<TStreamResult>(
        *FServerMethodsClient, {"ProcessTemplateDocument", true}, proxy::In(ids1), proxy::In(P.A2),
        proxy::In(P.A3), proxy::In(P.A4), proxy::In(options), proxy::In(P.A6), proxy::In(P.A7),
        proxy::InDateTime({P.A8}), proxy::InDateTime({P.A9}), proxy::In(P.A10), proxy::In(ids2),
        proxy::In(P.A12), proxy::In(P.A13), proxy::In(P.A14), proxy::In(P.A15), proxy::In(P.A16),
        proxy::InDateTime({P.A17}), proxy::In(P.A18), proxy::In(P.A19), proxy::Out(A20));
  }
};

}  // namespace

std::shared_ptr<IReportsDataSnap> NewReportsDataSnap(
    std::shared_ptr<IServerMethodsClientCommon> AServerMethodsClient) {
  return std::make_shared<TReportsDataSnap>(std::move(AServerMethodsClient));
}

}  // namespace kavet
