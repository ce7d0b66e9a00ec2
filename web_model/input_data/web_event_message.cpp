/*
 * Reads the two texts of a message from JSON and writes the object back as JSON text.
 */
#include "web_model/input_data/web_event_message.h"

#include "platform/dbx/rest_json.h"
#include "web_model/input_data/json_member_reader.h"

namespace kavet {

DBX_DEFINE_CLASS(TWebEventMessage, "KavetWebIO", DBX_FIELD(FMsgBg), DBX_FIELD(FMsgEn))

bool TWebEventMessage::Parse(const json::Value& JsonValue, web::TMethodType) {
  const TJsonMemberReader members(JsonValue);
  // The && stops at the first failure, so FMsgEn is left untouched when msgBg can't be read.
  return members.ReadText("msgBg", FMsgBg) && members.ReadText("msgEn", FMsgEn);
}

std::string TWebEventMessage::ToJSONString() const {
  return dbx::TRestJson::ObjectToJsonString(*this);
}

}  // namespace kavet
