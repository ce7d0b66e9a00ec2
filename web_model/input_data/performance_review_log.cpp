/*
 * Reads one posted log entry and hands its message to the TWebEventMessage that the entry owns.
 * The result depends on the event type and the message only; a missing employee or form id does
 * not change it.
 */
#include "web_model/input_data/performance_review_log.h"

#include "web_model/input_data/json_member_reader.h"
#include "web_model/input_data/message_member.h"

namespace kavet {

DBX_DEFINE_CLASS(TPerformanceReviewLog, "KavetWebIO", DBX_FIELD(FEventTypeId), DBX_FIELD(FEmpId),
                 DBX_FIELD(FData), DBX_FIELD(FCampaignFormId))

bool TPerformanceReviewLog::Parse(const json::Value& JsonValue, web::TMethodType MethodType) {
  const TJsonMemberReader members(JsonValue);
  bool result = false;
  if (std::optional<int32_t> event_type = members.Integer("eventType")) {
    FEventTypeId = *event_type;
    // A missing "data" raises before the two ids below are read, whereas a message that returns
    // false still lets them be read.
    result = FData->Parse(RequiredMessageMember(members), MethodType);
  }
  if (std::optional<int32_t> emp_id = members.Integer("empId")) {
    FEmpId = *emp_id;
  }
  if (std::optional<int32_t> form_id = members.Integer("campaignFormId")) {
    FCampaignFormId = *form_id;
  }
  return result;
}

}  // namespace kavet
