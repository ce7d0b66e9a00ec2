#pragma once
// A bilingual event text: the message of an electronic-file log entry and of
// a performance-review log entry.

#include <string>

#include "platform/dbx/json_marshal.h"
#include "platform/json/json_value.h"
#include "platform/web/method_type.h"

namespace kavet {

class TWebEventMessage : public dbx::TMarshalObject {
  DBX_CLASS(TWebEventMessage, dbx::TMarshalObject)
 public:
  std::string FMsgBg;  // Bulgarian
  std::string FMsgEn;  // English

  // "msgBg" (required) and "msgEn"; both texts are cleared first. True when
  // both were read.
  bool Parse(const json::Value& JsonValue, web::TMethodType MethodType);
  // {"msgBg":..,"msgEn":..}
  std::string ToJSONString() const;
};

}  // namespace kavet
