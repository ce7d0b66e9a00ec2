#pragma once
// The typed client of the server's reports area (wire class
// "TKavetServerMethods"): the form-76 attendance sheet and the document
// generators. Each operation is one server method of the same name, run in
// the background; parameters travel by position in the order declared.
// Input streams stay with the caller; object and stream results belong to
// the caller; a var object is freed once sent and receives the server's
// object.

#include "appserver_client/io_objects/form76_classes.h"
#include "appserver_client/proxies/proxy_types.h"
#include "core/helpers/enum_set.h"
#include "platform/rtl/enum_names.h"

namespace kavet {

// How a template document is processed; in integer form element n is bit n.
enum TDocProcessOption : uint8_t { dpoConv2PDF, dpoSkipReportIF };
RTL_ENUM_NAMES_WITH_SET(TDocProcessOption, "TDocProcessOptions", dpoConv2PDF, dpoSkipReportIF);
using TDocProcessOptions = TEnumSet<TDocProcessOption>;

// The values of GenerateTableDocument, each sent at its own position in
// this order. The server defines their meaning.
struct TGenerateTableDocumentParams {
  int32_t A1 = 0;
  int32_t A2 = 0;
  rtl::TDateTime A3 = 0;
  rtl::TDateTime A4 = 0;
  int32_t A5 = 0;
  int32_t A6 = 0;
  bool A7 = false;
  int32_t A8 = 0;
  int32_t A9 = 0;
  int32_t A10 = 0;
};

// The values of ProcessTemplateDocument, in the order they are sent; the
// two id lists travel as text joined by ",", the options as their integer.
struct TProcessTemplateDocumentParams {
  std::vector<int32_t> Ids1;
  bool A2 = false;
  int32_t A3 = 0;
  int32_t A4 = 0;
  TDocProcessOptions Options;
  int32_t A6 = 0;
  int32_t A7 = 0;
  rtl::TDateTime A8 = 0;
  rtl::TDateTime A9 = 0;
  std::string A10;
  std::vector<int32_t> Ids2;
  int32_t A12 = 0;
  bool A13 = false;
  std::string A14;
  bool A15 = false;
  bool A16 = false;
  rtl::TDateTime A17 = 0;
  int32_t A18 = 0;
  bool A19 = false;
};

class IReportsDataSnap {
 public:
  virtual ~IReportsDataSnap() = default;

  virtual double CalcOneMacroForForm76(rtl::TDateTime A1, int32_t A2, bool A3) = 0;
  // A new sheet of the caller's, copied from the server's answer. A failure
  // to read or copy the answer (a null answer included) raises
  // rtl::EInvalidOperation "Exception in TReportsDataSnap.GenerateForm76:\r"
  // and the reason; errors of the call itself pass unchanged.
  virtual std::unique_ptr<TForm76> GenerateForm76(int32_t EmpId, rtl::TDateTime Month) = 0;
  virtual TMemoryStreamPtr GenerateAccProt(int32_t A1, std::istream* A2, rtl::TDateTime A3,
                                           rtl::TDateTime A4, rtl::TDateTime A5, rtl::TDateTime A6,
                                           int32_t A7) = 0;
  virtual void GeneratePaymentDoc(int32_t A1, int32_t A2, int32_t A3, int32_t A4, int32_t A5,
                                  const std::string& A6, int32_t A7, int32_t A8, rtl::TDateTime A9,
                                  rtl::TDateTime A10, std::unique_ptr<dbx::TMarshalObject>& A11,
                                  double& A12, std::string& A13) = 0;
  virtual TMemoryStreamPtr GenerateTableDocument(const TGenerateTableDocumentParams& Params) = 0;
  // A20 is sent as 0 and receives the server's value.
  virtual TMemoryStreamPtr ProcessTemplateDocument(const TProcessTemplateDocumentParams& Params,
                                                   int32_t& A20) = 0;
};

// The client on a connection's server-methods client.
std::shared_ptr<IReportsDataSnap> NewReportsDataSnap(
    std::shared_ptr<IServerMethodsClientCommon> AServerMethodsClient);

}  // namespace kavet
