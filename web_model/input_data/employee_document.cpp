/*
 * Reads an employee document from the portal's JSON and writes it back, keeping the internal
 * document type in the object and the portal's number only in the JSON. Parse converts the type on
 * the way in and ToJson on the way out; the collection builds its array by calling ToJson for its
 * documents.
 */
#include "web_model/input_data/employee_document.h"

#include "web_model/efile/efile_types.h"
#include "web_model/input_data/document_members.h"
#include "web_model/input_data/electronic_file_utils.h"
#include "web_model/input_data/json_member_reader.h"

namespace kavet {

DBX_DEFINE_CLASS(TEmployeeDocument, "KavetWebIO", DBX_FIELD(FId), DBX_FIELD(FEmpId),
                 DBX_FIELD(FDocumentType), DBX_FIELD(FDocument), DBX_FIELD(FNotes),
                 DBX_DATE_FIELD(FDocDate), DBX_DATE_FIELD(FForMonth), DBX_FIELD(FOriginalFileName),
                 DBX_DATE_FIELD(FOriginalFileDateTime), DBX_DATE_FIELD(FFromDate),
                 DBX_DATE_FIELD(FToDate), DBX_FIELD(FIsUserUploaded))

bool TEmployeeDocument::Parse(const json::Value& JsonValue, web::TMethodType MethodType) {
  const TJsonMemberReader members(JsonValue);
  // The portal's number stays in a local variable, so FDocumentType never holds an unconverted
  // value.
  int32_t portal_type = 0;
  const bool result = ReadDocumentMembers(members, MethodType, FId, FEmpId, portal_type, FDocument);
  // Converted only after the required members were read; otherwise the initial 0, which is no
  // known type, could raise an exception instead of letting Parse return false. An unknown number
  // raises here, before the optional members are read.
  if (result) {
    FDocumentType = ClientExtDocType(portal_type);
  }
  // A missing text is reset to empty, as is the original file name below, whereas missing dates
  // and the uploaded flag keep their present values. This matters when an object is parsed into
  // twice.
  FNotes = members.Text("notes").value_or("");
  FDocDate = members.DateTime("docDate").value_or(FDocDate);
  FForMonth = members.DateTime("forMonth").value_or(FForMonth);
  FOriginalFileName = members.Text("originalFileName").value_or("");
  FOriginalFileDateTime = members.DateTime("originalFileDateTime").value_or(FOriginalFileDateTime);
  FFromDate = members.DateTime("fromDate").value_or(FFromDate);
  FToDate = members.DateTime("toDate").value_or(FToDate);
  FIsUserUploaded = members.Boolean("isUserUploaded").value_or(FIsUserUploaded);
  return result;
}

// Raises rtl::Exception if FDocumentType is not a known internal type. Contract types all go out
// as aedtLabourDocument, so an annex that was read does not return under its own number.
json::Value TEmployeeDocument::ToJson() const {
  json::Value result = json::Value::NewObject();
  result.AddPair("id", json::Value(FId));
  result.AddPair("empId", json::Value(FEmpId));
  result.AddPair(
      "documentType",
      json::Value(static_cast<int>(TElectronicFileUtils::GetAllExtDocType(FDocumentType))));
  result.AddPair("document", json::Value(FDocument));
  result.AddPair("notes", json::Value(FNotes));
  result.AddPair("docDate", JsonDateOrNull(FDocDate));
  result.AddPair("forMonth", JsonDateOrNull(FForMonth));
  result.AddPair("originalFileName", json::Value(FOriginalFileName));
  result.AddPair("originalFileDateTime", JsonDateOrNull(FOriginalFileDateTime));
  result.AddPair("fromDate", JsonDateOrNull(FFromDate));
  result.AddPair("toDate", JsonDateOrNull(FToDate));
  result.AddPair("isUserUploaded", json::Value(FIsUserUploaded));
  return result;
}

std::string TEmployeeDocument::ToJsonString() const { return ToJson().ToJSON(); }

json::Value TEmployeesDocumentsCollection::ToJSONArray() const {
  json::Value array = json::Value::NewArray();
  for (const auto& document : FCollection) {
    // Empty entries are skipped, so the array can be shorter than the collection. An exception
    // from one document ends the whole list.
    if (document) array.Add(document->ToJson());
  }
  return array;
}

}  // namespace kavet
