/*
 * Reads the salary date through the server's calendar methods and answers with it as a JSON
 * string.
 */
#include "gateway/processors/common/get_salary_date_processor.h"

#include "appserver_client/server_methods/server_methods_hub.h"
#include "platform/rtl/datetime.h"

namespace kavet {

bool TGetSalaryDateProcessor::ProcessGetRequest(TWebMethodInputData* InputData) {
  const rtl::TDateTime salary_date =
      GetServerMethodsClient(*InputData, true)->GetCalendarDataSnap()->GetKavetSalaryDate();
  // The pattern has no time part, so a time of day in the value is dropped.
  FJsonResultObject =
      TJsonResultObject::Create(json::Value(rtl::FormatDateTime("yyyy-MM-dd", salary_date)));
  return true;
}

}  // namespace kavet
