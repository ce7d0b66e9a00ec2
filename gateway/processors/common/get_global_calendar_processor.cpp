/*
 * Fetches one month's calendar from the server's calendar methods and turns each day record into a
 * JSON object of the answer's array.
 */
#include "gateway/processors/common/get_global_calendar_processor.h"

#include "appserver_client/io_objects/calendar_wrappers.h"
#include "appserver_client/server_methods/server_methods_hub.h"
#include "platform/dbx/rest_json.h"
#include "web_model/transfer/day_calendar.h"

namespace kavet {

bool TGetGlobalCalendarProcessor::ProcessGetRequest(TGetGlobalCalendarInputData* InputData) {
  // The server fills the empty holder it is sent.
  auto days = std::make_unique<TDayCalendarArrayWrapper>();
  GetServerMethodsClient(*InputData, true)
      ->GetCalendarDataSnap()
      ->GetCalendar(-1, static_cast<uint16_t>(InputData->FMonth),
                    static_cast<uint16_t>(InputData->FYear), 0, days);
  json::Value calendar = json::Value::NewArray();
  // A holder that comes back null passes over the loop and answers an empty array, [], the same as
  // a month without days.
  if (days) {
    for (const TDayCalendarRec& day : days->ToArray()) {
      calendar.Add(dbx::TRestJson::ObjectToJsonObject(TDayCalendar(day)));
    }
  }
  FJsonResultObject = TJsonResultObject::Create(std::move(calendar));
  return true;
}

}  // namespace kavet
