#pragma once
// One entry of the performance-review log that the portal posts.

#include <cstdint>
#include <memory>

#include "platform/dbx/json_marshal.h"
#include "platform/json/json_value.h"
#include "platform/web/method_type.h"
#include "web_model/input_data/web_event_message.h"

namespace kavet {

class TPerformanceReviewLog : public dbx::TMarshalObject {
  DBX_CLASS(TPerformanceReviewLog, dbx::TMarshalObject)
 public:
  TPerformanceReviewLog() : FData(std::make_unique<TWebEventMessage>()) {}

  int32_t FEventTypeId = 0;
  int32_t FEmpId = 0;
  std::unique_ptr<TWebEventMessage> FData;  // owned, made with the entry
  int32_t FCampaignFormId = 0;

  // "eventType", then its message from "data" (required once "eventType" is
  // there: without it EWebInputDataParseException is raised); "empId" and
  // "campaignFormId" are read in every case. True when the type was read and
  // the message parsed.
  bool Parse(const json::Value& JsonValue, web::TMethodType MethodType);
};

}  // namespace kavet
