/*
 * Answers single questions about one employee, each handler with one server call followed by a
 * conversion to JSON. The server's answers arrive in different shapes (records, JSON text, packed
 * text, plain values or an object), so each handler first brings its own into an object or a list.
 * No state passes from one handler to another.
 */
#include "gateway/processors/employee/employee_data_processors.h"

#include "appserver_client/server_methods/server_methods_hub.h"
#include "core/helpers/json_helper.h"
#include "gateway/processors/employee/portal_status_json.h"
#include "gateway/processors/employee/server_answers.h"
#include "platform/dbx/rest_json.h"
#include "web_model/entities/emp_base_data_entity.h"
#include "web_model/return_data/web_method_return_data.h"
#include "web_model/transfer/day_calendar.h"

namespace kavet {

bool TGetEmployeeCalendarProcessor::ProcessGetRequest(TGetEmployeeCalendarInputData* InputData) {
  std::unique_ptr<TExpandedDayCalendarArrayWrapper> days;
  GetServerMethodsClient(*InputData, true)
      ->GetCalendarDataSnap()
      ->GetExpandedMonthlyEmplCalendar(InputData->FEmpId, InputData->FYear, InputData->FMonth,
                                       days);
  std::vector<std::unique_ptr<TExpandedDayCalendar>> calendar;
  // Without a wrapper there are no days to copy, and the answer is an empty array.
  if (days) {
    for (const TExpandedDayCalendarRec& day : days->ToArray()) {
      calendar.push_back(std::make_unique<TExpandedDayCalendar>(day));
    }
  }
  FJsonResultObject = TJsonResultObject::Create(dbx::TRestJson::ObjectListToJsonArray(calendar));
  return true;
}

bool TGetEmployeeBaseDataProcessor::ProcessGetRequest(TWebMethodEmpIdInputData* InputData) {
  const std::string text = GetServerMethodsClient(*InputData, true)
                               ->GetWebPortalDataSnap()
                               ->GetEmpBaseData(InputData->FEmpId);
  // The text is loaded into an entity first and then converted to the base-data object, so the
  // answer has that object's layout and not the server's.
  TEmpBaseDataEntity entity;
  entity.LoadFromJson(text, 0);
  FJsonResultObject = ObjectToJsonResult(*entity.ToEmpBaseData());
  return true;
}

bool TIsAbsentProcessor::ProcessGetRequest(TIsAbsentInputData* InputData) {
  // Starts at 0, so the answer holds 0 if the call names no substitute.
  int32_t substitute = 0;
  TGetIsAbsentReturnData result;
  result.FIsAbsent = GetServerMethodsClient(*InputData, true)
                         ->GetWebPortalDataSnap()
                         ->IsEmpAbsentToday(InputData->FEmpId, InputData->FAtDate, substitute);
  // The substitute is copied after the call because the server call fills it as an output
  // argument.
  result.FSubstEmployeeId = substitute;
  FJsonResultObject = ObjectToJsonResult(result);
  return true;
}

bool TGetEmployeeCurrentAbsStatusProcessor::ProcessGetRequest(
    TGetEmployeeCurrentAbsStatusInputData* InputData) {
  // The wrapper is a named local because the call takes its address, which must stay valid until
  // the call returns.
  const TIntegerArrayWrapper sum_ids(InputData->FSumIds);
  const std::string text =
      GetServerMethodsClient(*InputData, true)
          ->GetWebPortalDataSnap()
          ->GetCurrentAbsSumStatus(InputData->FEmpId, &sum_ids, InputData->FAbsId);
  // No text means no states: an empty list.
  const std::unique_ptr<TAbsSumStatuses> statuses =
      TJsonHelper::CompressedBase64ToObject<TAbsSumStatuses>(text, TJsonOptions{});
  std::vector<std::unique_ptr<TAbsSumStatus>> copies;
  if (statuses) {
    // Null entries are skipped and the others copied into a list of their own: three entries with
    // one null give two in the answer. The original list keeps its objects.
    for (const std::unique_ptr<TAbsSumStatus>& status : statuses->FAbsSumStatus) {
      if (status) copies.push_back(std::make_unique<TAbsSumStatus>(*status));
    }
  }
  FJsonResultObject = TJsonResultObject::Create(TJsonHelper::ObjectListToJsonArray(copies));
  return true;
}

bool TGetEmployeeApprovalPendingRequestsProcessor::ProcessGetRequest(
    TWebMethodEmpIdInputData* InputData) {
  const std::string text = GetServerMethodsClient(*InputData, true)
                               ->GetWebPortalDataSnap()
                               ->PendingRequests(InputData->FEmpId);
  // The text is parsed and written anew, so the answer's form is set by PendingRequestsToJson.
  const std::unique_ptr<TPendingRequests> pending = PendingRequestsFromJson(text);
  FJsonResultObject = TJsonResultObject::Create(PendingRequestsToJson(*pending));
  return true;
}

bool TGetEmployeeForm76Processor::ProcessGetRequest(TGetForm76InputData* InputData) {
  // The generated sheet is owned here and released when the method returns, after its JSON has
  // been built.
  const std::unique_ptr<TForm76> form =
      GetServerMethodsClient(*InputData, true)
          ->GetReportsDataSnap()
          ->GenerateForm76(InputData->FEmpId, InputData->FAtMonth);
  FJsonResultObject = ObjectToJsonResult(*form);
  return true;
}

}  // namespace kavet
