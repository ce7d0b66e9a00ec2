/*
 * Parses requests about documents, signing and logs, most of them starting with the employee step
 * of TWebMethodEmpIdInputDataParser. Simple requests chain that step with one ReadMembers call,
 * which maps JSON names to fields of the input data. Requests that carry a whole document, log
 * entry or signing record hand the same JSON to that object's own Parse, whose result decides the
 * outcome. The && chains make the order matter: later reads run only if the earlier ones
 * succeeded.
 */
#include "web_model/parsers/document_parsers.h"

#include "web_model/input_data/document_input_data.h"
#include "web_model/input_data/electronic_file_utils.h"
#include "web_model/input_data/employee_input_data.h"
#include "web_model/parsers/member_reads.h"

namespace kavet {

using web::TMethodType;

bool TEddosierDocumentGetDeleteInputDataParser::Parse(const json::Value* JsonValue,
                                                      TMethodType MethodType) {
  using T = TEddosierDocumentGetDeleteInputData;
  // The employee step comes first, then "restId2" names the document; "includeDocument" may be
  // left out.
  return TWebMethodEmpIdInputDataParser::Parse(JsonValue, MethodType) &&
         ReadMembers(*JsonValue, Input<T>(), Required("restId2", &T::FEddosierDocumentId),
                     Optional("includeDocument", &T::FIncludeDocument));
}

bool TEddosierDocumentGetListInputDataParser::Parse(const json::Value* JsonValue,
                                                    TMethodType MethodType) {
  using T = TEddosierDocumentGetListInputData;
  // Every member here is optional, so a request that passes the employee step can list documents
  // with no filter at all.
  return TWebMethodEmpIdInputDataParser::Parse(JsonValue, MethodType) &&
         ReadMembers(*JsonValue, Input<T>(), Optional("includeDocument", &T::FIncludeDocument),
                     Optional("docTypes", &T::FDocTypes), Optional("fromDate", &T::FFromDate),
                     Optional("toDate", &T::FToDate));
}

bool TEddosierDocumentPutInputDataParser::Parse(const json::Value* JsonValue,
                                                TMethodType MethodType) {
  // The result is kept in a variable rather than chained with &&, because a POST goes on even when
  // it is false. The step still runs for a POST, so whatever it manages to read reaches the input
  // data.
  const bool parent = TWebMethodEmpIdInputDataParser::Parse(JsonValue, MethodType);
  // For a PUT both the employee step and the document must succeed; for a POST the document's own
  // Parse alone decides.
  return (parent || MethodType == TMethodType::mtPost) &&
         Input<TEddosierDocumentPutInputData>().FEddosierDocument->Parse(*JsonValue, MethodType);
}

bool TEddosierGetLogInputDataParser::Parse(const json::Value* JsonValue, TMethodType MethodType) {
  using T = TGetEddosierLogInputData;
  // The dates, types and grouping flag only narrow or shape the log, so none of them is required.
  return TWebMethodEmpIdInputDataParser::Parse(JsonValue, MethodType) &&
         ReadMembers(*JsonValue, Input<T>(), Optional("fromDate", &T::FFromDate),
                     Optional("toDate", &T::FToDate), Optional("eventType", &T::FEventType),
                     Optional("documentType", &T::FDocumentType),
                     Optional("byDocument", &T::FByDocument));
}

bool TEddosierPostLogInputDataParser::Parse(const json::Value* JsonValue, TMethodType MethodType) {
  // Although this serves a log entry being posted, there is no exception for POST as in the
  // document parsers: the employee step must succeed before the entry is read.
  return TWebMethodEmpIdInputDataParser::Parse(JsonValue, MethodType) &&
         Input<TEddosierLogPostInputData>().FEddosierLog->Parse(*JsonValue, MethodType);
}

bool TGetEDocsToSignParser::Parse(const json::Value* JsonValue, TMethodType MethodType) {
  using T = TEDocsToSignInputData;
  // The signing filter and the document types must both be sent; the dates, role and priority may
  // be left out.
  return TWebMethodEmpIdInputDataParser::Parse(JsonValue, MethodType) &&
         ReadMembers(*JsonValue, Input<T>(), Required("signedDocsFilter", &T::FSignedDocsFilter),
                     Required("docTypes", &T::FDocTypes), Optional("fromDate", &T::FFromDate),
                     Optional("toDate", &T::FToDate),
                     Optional("hasScanningRole", &T::FHasScanningRole),
                     Optional("signingPriority", &T::FSigningPriority));
}

bool TEmployeeDocumentGetDeleteInputDataParser::Parse(const json::Value* JsonValue,
                                                      TMethodType MethodType) {
  using T = TEmployeeDocumentGetDeleteInputData;
  return TWebMethodEmpIdInputDataParser::Parse(JsonValue, MethodType) &&
         ReadMembers(*JsonValue, Input<T>(), Required("restId2", &T::FEmployeeDocumentId),
                     Optional("includeDocument", &T::FIncludeDocument));
}

bool TEmployeeDocumentGetListInputDataParser::Parse(const json::Value* JsonValue,
                                                    TMethodType MethodType) {
  using T = TEmployeeDocumentGetListInputData;
  T& input = Input<T>();
  if (!TWebMethodEmpIdInputDataParser::Parse(JsonValue, MethodType) ||
      !ReadMembers(*JsonValue, input, Optional("includeDocument", &T::FIncludeDocument),
                   Optional("docTypes", &T::FDocTypes), Optional("fromDate", &T::FFromDate),
                   Optional("toDate", &T::FToDate))) {
    return false;
  }
  // Converts in place, so the loop needs a reference; a copy would leave the client's values in
  // FDocTypes. It has to run after ReadMembers has filled the list and only once, as the converted
  // values are no longer the client's.
  for (int32_t& type : input.FDocTypes) {
    type = ClientExtDocType(type);
  }
  return true;
}

bool TEmployeeDocumentPutInputDataParser::Parse(const json::Value* JsonValue,
                                                TMethodType MethodType) {
  // Runs for every method, but its result counts only when the method is not POST.
  const bool parent = TWebMethodEmpIdInputDataParser::Parse(JsonValue, MethodType);
  return (parent || MethodType == TMethodType::mtPost) &&
         Input<TEmployeeDocumentPutInputData>().FEmployeeDocument->Parse(*JsonValue, MethodType);
}

bool TEdossierCloudSigningPutInputDataParser::Parse(const json::Value* JsonValue,
                                                    TMethodType MethodType) {
  if (!TWebMethodInputDataParser::Parse(JsonValue, MethodType)) {
    return false;
  }
  // Read as text, not as an integer like the other path ids, and checked before the record is
  // touched.
  std::optional<std::string> request_id = TJsonMemberReader(*JsonValue).Text("restId");
  if (!request_id) {
    return false;
  }
  TCloudSigningRec& record = *Input<TEDossierCloudSigningPutInputData>().FCloudSigningRec;
  // The record is parsed before its request id is set. In the reverse order, a request id read
  // from the body could replace the one from the path.
  if (!record.Parse(*JsonValue, MethodType)) {
    return false;
  }
  record.FRequestId = std::move(*request_id);  // the path names the signing request
  return true;
}

bool TGetEddosierDocumentByRequestIdParser::Parse(const json::Value* JsonValue,
                                                  TMethodType MethodType) {
  using T = TGetEddosierDocumentByRequestInputData;
  // Both the request id and the file name are needed to pick out the document; no employee step
  // takes part.
  return TWebMethodInputDataParser::Parse(JsonValue, MethodType) &&
         ReadMembers(*JsonValue, Input<T>(), Required("requestId", &T::FRequestId),
                     Required("fileName", &T::FFileName));
}

bool TGetUserHasEDossierInputDataParser::Parse(const json::Value* JsonValue,
                                               TMethodType MethodType) {
  using T = TGetUserHasEDossierInputData;
  // Built on the base parser, so "empId" is read here as a plain required member and the employee
  // step's own rules do not apply.
  return TWebMethodInputDataParser::Parse(JsonValue, MethodType) &&
         ReadMembers(*JsonValue, Input<T>(), Required("empId", &T::FEmpId),
                     Optional("userId", &T::FUserId));
}

}  // namespace kavet
