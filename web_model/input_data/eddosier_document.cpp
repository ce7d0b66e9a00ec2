/*
 * Converts file documents, their signatures and cloud signature states between the portal's JSON
 * and the C++ records, and decides whether a document counts as signed. Parse fills a record from
 * a request and reports whether the required members were there, yet still stores what it could
 * read, so a caller must look at the result before using the record. ToJson builds the answer by
 * hand, nesting the signings in their document and the documents in a collection's array. The DBX
 * tables are a second, separate description of the same fields: a new field that belongs in both
 * forms has to be added in both places.
 */
#include "web_model/input_data/eddosier_document.h"

#include "web_model/efile/efile_types.h"
#include "web_model/input_data/document_members.h"
#include "web_model/input_data/json_member_reader.h"

namespace kavet {

DBX_DEFINE_CLASS(TSigningRec, "KavetWebIO", DBX_FIELD(FSignerId), DBX_DATE_FIELD(FSignDate),
                 DBX_DATE_FIELD(FLockTime), DBX_FIELD(FSignType), DBX_FIELD(FSignStatus),
                 DBX_DATE_FIELD(FStatusTime), DBX_FIELD(FRequestId), DBX_FIELD(FPriority))

DBX_DEFINE_CLASS(TEddosierDocument, "KavetWebIO", DBX_FIELD(FId), DBX_FIELD(FEmpId),
                 DBX_FIELD(FDocumentType), DBX_FIELD(FDocument), DBX_DATE_FIELD(FSignDate),
                 DBX_FIELD(FAbsenceId), DBX_FIELD(FLbrRelDocId), DBX_FIELD(FDocumentPath),
                 DBX_FIELD(FIsScanned), DBX_FIELD(FNotes), DBX_DATE_FIELD(FCTS),
                 DBX_DATE_FIELD(FMTS), DBX_FIELD(FPreserveTS), DBX_FIELD(FCU), DBX_FIELD(FMU),
                 DBX_FIELD(FSignings), DBX_FIELD(FFirstName), DBX_FIELD(FSecondName),
                 DBX_FIELD(FThirdName), DBX_FIELD(FFirstName2), DBX_FIELD(FSecondName2),
                 DBX_FIELD(FThirdName2), DBX_FIELD(FSignerId), DBX_FIELD(FSignType),
                 DBX_FIELD(FSignStatus), DBX_DATE_FIELD(FStatusTime), DBX_FIELD(FRequestId),
                 DBX_FIELD(FEmployerTotalSignings), DBX_FIELD(FEmployerSignCount),
                 DBX_FIELD(FEmployeeTotalSignings), DBX_FIELD(FEmployeeSignCount),
                 DBX_FIELD(FEmployerSignStatus), DBX_FIELD(FEmployeeSignStatus),
                 DBX_FIELD(FIsAbsenceDeleted), DBX_FIELD(FIsSignable), DBX_FIELD(FDocumentNo))

DBX_DEFINE_CLASS(TCloudSigningRec, "KavetWebIO", DBX_FIELD(FFileName), DBX_FIELD(FDocument),
                 DBX_FIELD(FSignStatus), DBX_DATE_FIELD(FStatusTime), DBX_FIELD(FRequestId),
                 DBX_DATE_FIELD(FDigestTime))

bool TEddosierDocument::Parse(const json::Value& JsonValue, web::TMethodType MethodType) {
  // Fills only what a request may set. The signings, person names, counters, cts and mts are not
  // read and keep their values.
  const TJsonMemberReader members(JsonValue);
  // Kept in a variable instead of returning early, so the optional members below are read even
  // after a failure. The required reads stop at the first gap: without "documentType", FId and
  // FEmpId may be stored already while FDocument keeps its old text.
  const bool result =
      ReadDocumentMembers(members, MethodType, FId, FEmpId, FDocumentType, FDocument);
  // A missing number, date or flag keeps the present value, which matters when a filled object is
  // parsed into again.
  FSignDate = members.DateTime("signDate").value_or(FSignDate);
  FAbsenceId = members.Integer("absenceId").value_or(FAbsenceId);
  FLbrRelDocId = members.Integer("lbrRelDocId").value_or(FLbrRelDocId);
  // Texts behave differently from the numbers: a missing one is cleared, so an old path or note
  // does not survive a second Parse.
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

json::Value TSigningRec::ToJSON() const {
  json::Value result = json::Value::NewObject();
  result.AddPair("signerId", json::Value(FSignerId));
  result.AddPair("signDate", JsonDateOrNull(FSignDate));
  result.AddPair("lockTime", JsonDateOrNull(FLockTime));
  result.AddPair("signType", json::Value(FSignType));
  result.AddPair("signStatus", json::Value(FSignStatus));
  result.AddPair("requestId", json::Value(FRequestId));
  result.AddPair("statusTime", JsonDateOrNull(FStatusTime));
  result.AddPair("priority", json::Value(FPriority));
  return result;
}

// Looks at dates only, never at FSignStatus. A sign date on the document itself can count for the
// two employee-signed types; as soon as the signings are consulted and there are some, they alone
// decide.
bool TEddosierDocument::IsSigned() const {
  bool result = false;
  // A scanned document skips this, so its own FSignDate does not make it signed.
  if ((FDocumentType == efdtAbsenceRequest || FDocumentType == efdtEmpSignedDocument) &&
      !FIsScanned) {
    result = !IsEmptyEFileDate(FSignDate);
  }
  // The middle test is a range over ordinals: a type placed between efdtContract and
  // efdtCancelContract in the enum would count as signed by the employer too.
  const bool employer_signs =
      FDocumentType == efdtAbsenceOrder ||
      (FDocumentType >= efdtContract && FDocumentType <= efdtCancelContract) ||
      FDocumentType == efdtOfficialNotice || FDocumentType == efdtBilateralDocument;
  // An unscanned document without employer signatures ends here. An unscanned absence request with
  // a sign date gives true, whatever FSignings holds.
  if (!FIsScanned && !employer_signs) return result;
  // No signings means nothing more to check. A scanned document still has false here, so it needs
  // at least one signing to be signed.
  if (FSignings.empty()) return result;
  for (const auto& signing : FSignings) {
    // One undated or null entry is enough for false: of two signings with only the first dated,
    // the document is unsigned.
    if (!signing || IsEmptyEFileDate(signing->FSignDate)) return false;
  }
  return true;
}

// FSignings goes out as an array, empty rather than null when there are no signings. Null entries
// are left out, so the array can be shorter than FSignings.
json::Value TEddosierDocument::ToJson() const {
  json::Value signings = json::Value::NewArray();
  for (const auto& signing : FSignings) {
    if (signing) signings.Add(signing->ToJSON());
  }
  json::Value result = json::Value::NewObject();
  result.AddPair("id", json::Value(FId));
  result.AddPair("empId", json::Value(FEmpId));
  result.AddPair("documentType", json::Value(FDocumentType));
  result.AddPair("document", json::Value(FDocument));
  result.AddPair("signDate", JsonDateOrNull(FSignDate));
  result.AddPair("documentPath", json::Value(FDocumentPath));
  result.AddPair("absenceId", json::Value(FAbsenceId));
  result.AddPair("lbrRelDocId", json::Value(FLbrRelDocId));
  result.AddPair("isScanned", json::Value(FIsScanned));
  result.AddPair("notes", json::Value(FNotes));
  result.AddPair("cts", JsonDateOrNull(FCTS));
  result.AddPair("mts", JsonDateOrNull(FMTS));
  result.AddPair("preservets", json::Value(FPreserveTS));
  result.AddPair("cu", json::Value(FCU));
  result.AddPair("mu", json::Value(FMU));
  // The array is moved in, so signings must not be used after this line.
  result.AddPair("signings", std::move(signings));
  result.AddPair("firstName", json::Value(FFirstName));
  result.AddPair("secondName", json::Value(FSecondName));
  result.AddPair("thirdName", json::Value(FThirdName));
  result.AddPair("firstName2", json::Value(FFirstName2));
  result.AddPair("secondName2", json::Value(FSecondName2));
  result.AddPair("thirdName2", json::Value(FThirdName2));
  result.AddPair("signerId", json::Value(FSignerId));
  result.AddPair("signType", json::Value(FSignType));
  result.AddPair("signStatus", json::Value(FSignStatus));
  result.AddPair("requestId", json::Value(FRequestId));
  result.AddPair("statusTime", JsonDateOrNull(FStatusTime));
  result.AddPair("employerTotalSignings", json::Value(FEmployerTotalSignings));
  result.AddPair("employerSignCount", json::Value(FEmployerSignCount));
  result.AddPair("employeeTotalSignings", json::Value(FEmployeeTotalSignings));
  result.AddPair("employeeSignCount", json::Value(FEmployeeSignCount));
  result.AddPair("employerSignStatus", json::Value(FEmployerSignStatus));
  result.AddPair("employeeSignStatus", json::Value(FEmployeeSignStatus));
  result.AddPair("isAbsenceDeleted", json::Value(FIsAbsenceDeleted));
  result.AddPair("isSignable", json::Value(FIsSignable));
  result.AddPair("documentNo", json::Value(FDocumentNo));
  return result;
}

std::string TEddosierDocument::ToJsonString() const { return ToJson().ToJSON(); }

json::Value TEddosierDocumentsCollection::ToJSONArray() const {
  json::Value array = json::Value::NewArray();
  for (const auto& document : FCollection) {
    // Null items are skipped, so positions in the array need not match those in FCollection.
    if (document) array.Add(document->ToJson());
  }
  return array;
}

// Reports the state only: FFileName and FDocument, which Parse takes in, are not sent back. The
// status key is "status", not the "signStatus" of the other records.
json::Value TCloudSigningRec::ToJSON() const {
  json::Value result = json::Value::NewObject();
  result.AddPair("status", json::Value(FSignStatus));
  result.AddPair("requestId", json::Value(FRequestId));
  result.AddPair("statusTime", JsonDateOrNull(FStatusTime));
  result.AddPair("digestTime", JsonDateOrNull(FDigestTime));
  return result;
}

// The method type plays no part here. As in the document's Parse, the other fields are set even
// when the result is false.
bool TCloudSigningRec::Parse(const json::Value& JsonValue, web::TMethodType) {
  const TJsonMemberReader members(JsonValue);
  std::optional<int32_t> status = members.Integer("status");
  FSignStatus = status.value_or(FSignStatus);
  // Stamped on each call, even without a "status"; a "statusTime" in the request is not read.
  FStatusTime = rtl::Now();
  FFileName = members.Text("fileName").value_or("");
  FDocument = members.Text("contentBytesB64").value_or("");
  // A missing or empty id keeps the one already held, unlike the texts above, which are cleared.
  // With "A1" stored, a request with "requestId":"" leaves "A1".
  if (std::optional<std::string> request_id = members.Text("requestId");
      request_id && !request_id->empty()) {
    FRequestId = std::move(*request_id);
  }
  FDigestTime = members.DateTime("digestTime").value_or(FDigestTime);
  return status.has_value();
}

}  // namespace kavet
