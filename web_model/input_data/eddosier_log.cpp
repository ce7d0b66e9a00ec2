/*
 * Reads a posted audit log entry and writes entries back as JSON. Parse takes the employee, the
 * event type and the message in that order and stops at the first that fails, then reads the
 * optional members; the message itself is parsed by the TWebEventMessage that the entry owns.
 * ToJson picks the document type from one of two fields, depending on which document id is set.
 * The DBX table describes the same entry separately, so a new field may be needed there as well as
 * in the two methods.
 */
#include "web_model/input_data/eddosier_log.h"

#include "platform/dbx/rest_json.h"
#include "web_model/efile/efile_types.h"
#include "web_model/input_data/electronic_file_utils.h"
#include "web_model/input_data/json_member_reader.h"
#include "web_model/input_data/message_member.h"

namespace kavet {

// The unit is the one the server names the log list's elements with.
DBX_DEFINE_CLASS(TEddosierLog, "EddosierLogClasses", DBX_FIELD(FId), DBX_FIELD(FRequestId),
                 DBX_FIELD(FEmpId), DBX_FIELD(FData), DBX_FIELD(FTimeStampToken),
                 DBX_FIELD(FAbsenceId), DBX_FIELD(FEventType), DBX_FIELD(FLbrRelDocId),
                 DBX_FIELD(FDocumentId), DBX_FIELD(FEmpDocId), DBX_FIELD(FDocumentType),
                 DBX_FIELD(FDocType), DBX_FIELD(FPersonId), DBX_DATE_FIELD(FCts),
                 DBX_DATE_FIELD(FMts), DBX_FIELD(FCu), DBX_FIELD(FMu), DBX_FIELD(FPreservets))

json::Value TEddosierLog::ToJson() const {
  json::Value result = json::Value::NewObject();
  result.AddPair("id", json::Value(FId));
  result.AddPair("requestId", FRequestId.empty() ? json::Value() : json::Value(FRequestId));
  result.AddPair("empId", json::Value(FEmpId));
  // FData is public and may have been moved out, so a null gives "data":null here. Parse has no
  // such check and needs it present.
  result.AddPair("data", FData ? dbx::TRestJson::ObjectToJsonObject(*FData) : json::Value());
  result.AddPair("lbrRelDocId", json::Value(FLbrRelDocId));
  result.AddPair("absenceId", json::Value(FAbsenceId));
  result.AddPair("eventType", json::Value(FEventType));
  // The file document wins when both ids are set: FDocumentId 5 with FEmpDocId 7 writes
  // FDocumentType. With FDocumentId 0 and FEmpDocId 7, FDocType is translated, and with both 0 the
  // member is null.
  if (FDocumentId >= 1) {
    result.AddPair("documentType", json::Value(FDocumentType));
  } else if (FEmpDocId >= 1) {
    result.AddPair("documentType",
                   json::Value(static_cast<int>(TElectronicFileUtils::GetAllExtDocType(FDocType))));
  } else {
    result.AddPair("documentType", json::Value());
  }
  if (!FTimeStampToken.empty()) result.AddPair("timeStampToken", json::Value(FTimeStampToken));
  if (FCts > 0) result.AddPair("cts", JsonDate(FCts));
  if (FMts > 0) result.AddPair("mts", JsonDate(FMts));
  result.AddPair("preservets", json::Value(FPreservets));
  result.AddPair("cu", json::Value(FCu));
  result.AddPair("mu", json::Value(FMu));
  return result;
}

bool TEddosierLog::Parse(const json::Value& JsonValue, web::TMethodType MethodType) {
  const TJsonMemberReader members(JsonValue);
  std::optional<int32_t> emp_id = members.Integer("empId");
  if (!emp_id) {
    return false;
  }
  FEmpId = *emp_id;
  std::optional<int32_t> event_type = members.Integer("eventType");
  if (!event_type) {
    return false;
  }
  FEventType = *event_type;
  // By now FEmpId and FEventType are already overwritten, so after false or an exception the entry
  // is half filled.
  if (!FData->Parse(RequiredMessageMember(members), MethodType)) {
    return false;
  }

  // As with documents, missing texts are cleared and missing numbers keep their value.
  FRequestId = members.Text("requestId").value_or("");
  FTimeStampToken = members.Text("timeStampToken").value_or("");
  FLbrRelDocId = members.Integer("lbrRelDocId").value_or(FLbrRelDocId);
  FAbsenceId = members.Integer("absenceId").value_or(FAbsenceId);
  FDocumentId = members.Integer("documentId").value_or(FDocumentId);
  FEmpDocId = members.Integer("empDocId").value_or(FEmpDocId);
  FPersonId = members.Integer("personId").value_or(FPersonId);
  return true;
}

}  // namespace kavet
