#include "web_model/input_data/eddosier_document.h"

#include "web_model/input_data/document_members.h"
#include "web_model/input_data/json_member_reader.h"

namespace kavet {

DBX_DEFINE_CLASS(TSigningRec, "KavetWebIO", DBX_FIELD(FSignerId), DBX_FIELD(FSignDate),
                 DBX_FIELD(FLockTime), DBX_FIELD(FSignType), DBX_FIELD(FSignStatus),
                 DBX_FIELD(FStatusTime), DBX_FIELD(FRequestId), DBX_FIELD(FPriority))

DBX_DEFINE_CLASS(TEddosierDocument, "KavetWebIO", DBX_FIELD(FId), DBX_FIELD(FEmpId),
                 DBX_FIELD(FDocumentType), DBX_FIELD(FDocument), DBX_FIELD(FSignDate),
                 DBX_FIELD(FAbsenceId), DBX_FIELD(FLbrRelDocId), DBX_FIELD(FDocumentPath),
                 DBX_FIELD(FIsScanned), DBX_FIELD(FNotes), DBX_FIELD(FCTS), DBX_FIELD(FMTS),
                 DBX_FIELD(FPreserveTS), DBX_FIELD(FCU), DBX_FIELD(FMU), DBX_FIELD(FSignings),
                 DBX_FIELD(FFirstName), DBX_FIELD(FSecondName), DBX_FIELD(FThirdName),
                 DBX_FIELD(FFirstName2), DBX_FIELD(FSecondName2), DBX_FIELD(FThirdName2),
                 DBX_FIELD(FSignerId), DBX_FIELD(FSignType), DBX_FIELD(FSignStatus),
                 DBX_FIELD(FStatusTime), DBX_FIELD(FRequestId), DBX_FIELD(FEmployerTotalSignings),
                 DBX_FIELD(FEmployerSignCount), DBX_FIELD(FEmployeeTotalSignings),
                 DBX_FIELD(FEmployeeSignCount), DBX_FIELD(FEmployerSignStatus),
                 DBX_FIELD(FEmployeeSignStatus), DBX_FIELD(FIsAbsenceDeleted),
                 DBX_FIELD(FIsSignable), DBX_FIELD(FDocumentNo))

DBX_DEFINE_CLASS(TCloudSigningRec, "KavetWebIO", DBX_FIELD(FFileName), DBX_FIELD(FDocument),
                 DBX_FIELD(FSignStatus), DBX_FIELD(FStatusTime), DBX_FIELD(FRequestId),
                 DBX_FIELD(FDigestTime))

bool TEddosierDocument::Parse(const json::Value& JsonValue, web::TMethodType MethodType) {
  const TJsonMemberReader members(JsonValue);
  const bool result =
      ReadDocumentMembers(members, MethodType, FId, FEmpId, FDocumentType, FDocument);
  FSignDate = members.DateTime("signDate").value_or(FSignDate);
  FAbsenceId = members.Integer("absenceId").value_or(FAbsenceId);
  FLbrRelDocId = members.Integer("lbrRelDocId").value_or(FLbrRelDocId);
  FDocumentPath = members.Text("documentPath").value_or("");
  FNotes = members.Text("notes").value_or("");
  FIsScanned = members.Boolean("isScanned").value_or(FIsScanned);
  FSignerId = members.Integer("signerId").value_or(FSignerId);
  FSignType = members.Integer("signType").value_or(FSignType);
  FSignStatus = members.Integer("signStatus").value_or(FSignStatus);
  FStatusTime = members.DateTime("statusTime").value_or(FStatusTime);
  FRequestId = members.Text("requestId").value_or("");
  FDocumentNo = members.Text("documentNo").value_or("");
  return result;
}

bool TCloudSigningRec::Parse(const json::Value& JsonValue, web::TMethodType) {
  const TJsonMemberReader members(JsonValue);
  std::optional<int32_t> status = members.Integer("status");
  FSignStatus = status.value_or(FSignStatus);
  FStatusTime = rtl::Now();
  FFileName = members.Text("fileName").value_or("");
  FDocument = members.Text("contentBytesB64").value_or("");
  if (std::optional<std::string> request_id = members.Text("requestId");
      request_id && !request_id->empty()) {
    FRequestId = std::move(*request_id);
  }
  FDigestTime = members.DateTime("digestTime").value_or(FDigestTime);
  return status.has_value();
}

}  // namespace kavet
