#include "web_model/input_data/eddosier_log.h"

#include "web_model/input_data/json_member_reader.h"
#include "web_model/input_data/message_member.h"

namespace kavet {

// The unit is the one the server names the log list's elements with.
DBX_DEFINE_CLASS(TEddosierLog, "EddosierLogClasses", DBX_FIELD(FId), DBX_FIELD(FRequestId),
                 DBX_FIELD(FEmpId), DBX_FIELD(FData), DBX_FIELD(FTimeStampToken),
                 DBX_FIELD(FAbsenceId), DBX_FIELD(FEventType), DBX_FIELD(FLbrRelDocId),
                 DBX_FIELD(FDocumentId), DBX_FIELD(FEmpDocId), DBX_FIELD(FDocumentType),
                 DBX_FIELD(FDocType), DBX_FIELD(FPersonId), DBX_FIELD(FCts), DBX_FIELD(FMts),
                 DBX_FIELD(FCu), DBX_FIELD(FMu), DBX_FIELD(FPreservets))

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
  if (!FData->Parse(RequiredMessageMember(members), MethodType)) {
    return false;
  }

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
