/*
 * Serves the leave-request calls of one employee by turning web input data into calls of the
 * application server. Each handler picks the concrete input class behind the common base pointer,
 * obtains a portal client and leaves its answer in FJsonResultObject. Reading one request and
 * deleting go through the static ReadLeaveRequest, which compares the owner, while
 * SaveLeaveRequest compares the body with the path before anything is sent. A mismatch raises on
 * read and save, but on delete it is an ordinary false.
 */
#include "gateway/processors/employee/leave_request_processors.h"

#include <typeinfo>

#include "appserver_client/server_methods/server_methods_hub.h"
#include "core/helpers/generics.h"
#include "gateway/processors/employee/server_answers.h"
#include "platform/dbx/rest_json.h"
#include "platform/rtl/format.h"
#include "web_model/entities/emp_abs_entity.h"
#include "web_model/return_data/web_method_return_data.h"

namespace kavet {

// The class of the input tells the two GET routes apart: an input of the single-request class is
// answered as one request, and anything else is taken as the list. For the list the level limit is
// checked first, so a refused value never reaches the server.
bool TLeaveRequestProcessor::ProcessGetRequest(TWebMethodEmpIdInputData* InputData) {
  if (auto* one = dynamic_cast<TLeaveRequestGetDeleteInputData*>(InputData)) {
    ReadLeaveRequest(*one);
    return true;
  }
  auto* list = InputAs<TLeaveRequestInputData>(InputData);
  if (!ValidateMaxLevel(list->FMaxLevels)) return false;
  ListLeaveRequests(*list);
  return true;
}

namespace {

// Whether a failed read says that the server holds no leave request of that
// id. The server's error answer carries its text alone, no code or class
// (the wire's Error frame, docs/appserver-protocol.md), and the call layer
// raises it as a plain exception with that text; so the text is the only
// sign, and this is the one place that reads it. A lost connection (its own
// exception class), an answer that does not load and any other error have
// other texts.
bool IsLeaveRequestNotFound(const rtl::Exception& Error, int32_t LeaveRequestId) {
  // The typeid comparison matches the exact class, so an exception of a derived class fails it
  // even with the same text. The message must match in full with the id filled in, e.g. "Заявление
  // с номер 15 не е намерено" for id 15. If the server's wording changes, the delete rethrows the
  // error instead of going on.
  return typeid(Error) == typeid(rtl::Exception) &&
         Error.Message() == rtl::Format("Заявление с номер %d не е намерено", LeaveRequestId);
}

}  // namespace

// Absence is loaded before the owner is compared, so it is filled even when the result is false. A
// caller must look at the result before passing the entity on. Errors raised by the server call or
// the load pass through to the caller.
bool TLeaveRequestProcessor::ReadLeaveRequest(IWebPortalDataSnap& Portal,
                                              const TLeaveRequestGetDeleteInputData& InputData,
                                              TPortalEmpAbsEntity& Absence) {
  const TGetLeaveRequestInputData request(InputData.FLeaveRequestId, InputData.FDbId);
  Absence.LoadFromJson(Portal.GetEmpAbsRequest(&request), 0);
  // A request without its employee is nobody's.
  return Absence.EmpIdx()->HasValue() && Absence.EmpIdx()->GetValue() == InputData.FEmpId;
}

// Another employee's request is refused with an exception, so its data never gets into the result.
// An error of the server's own read is not caught here and keeps its text.
void TLeaveRequestProcessor::ReadLeaveRequest(TLeaveRequestGetDeleteInputData& InputData) {
  TPortalEmpAbsEntity absence;
  // The client is a temporary that lives until the whole condition is evaluated, which is long
  // enough for the reference handed to the static overload.
  if (!ReadLeaveRequest(*GetServerMethodsClient(InputData, true)->GetWebPortalDataSnap(), InputData,
                        absence)) {
    throw rtl::Exception("Невалиден идентификатор на заявление за отпуск!");
  }
  FJsonResultObject = ObjectToJsonResult(TLeaveRequest(absence));
}

// The rows pass through three forms: the page object read from the server's text, the entity
// collection loaded from the page, and the web objects built from the entities.
void TLeaveRequestProcessor::ListLeaveRequests(TLeaveRequestInputData& InputData) {
  // The request owns the filters through the unique_ptr and is a named local because the call
  // below takes its address.
  const TEmployeesLeaveRequestInputData request(
      InputData.FEmpId, InputData.FEmpAbsListOptions, InputData.FMaxLevels, InputData.FPageNo,
      InputData.FPageSize,
      std::make_unique<TAbsFilters>(InputData.FPeriodFilter, InputData.FManagerFilter,
                                    InputData.FStatusFilter, InputData.FTypeFilter,
                                    InputData.FPaidStatusFilter));
  const std::string text = GetServerMethodsClient(InputData, true)
                               ->GetWebPortalDataSnap()
                               ->GetEmpAbsList(&request, false);
  // An empty answer or JSON null raises here and so ends the call with an error, not with an empty
  // page.
  const std::unique_ptr<TEmpAbsListOutputData> page =
      RequireRestObject<TEmpAbsListOutputData>(text, "GetEmpAbsList");
  TPortalEmpAbsCollection absences;
  absences.LoadFromJson(page->FEmpAbsCollection, joBareArray);
  std::vector<std::unique_ptr<TLeaveRequest>> requests;
  for (int i = 0; i < absences.Count(); ++i) {
    requests.push_back(std::make_unique<TLeaveRequest>(*absences.GetEmpAbsRec(i)));
  }
  json::Value result = json::Value::NewObject();
  // The row total and page number are passed on as the server gave them. They are not counted from
  // the rows below, which are those of this page alone.
  result.AddPair("totalRows", json::Value(page->FTotalRows));
  result.AddPair("pageNo", json::Value(page->FPageNo));
  result.AddPair("empAbsCollection", dbx::TRestJson::ObjectListToJsonArray(requests));
  FJsonResultObject = TJsonResultObject::Create(std::move(result));
}

// Shared by PUT and POST, which differ only in the id comparison: a new request has no id in its
// path to compare with. The null check must stay first, since both later checks read through the
// pointer.
void TLeaveRequestProcessor::SaveLeaveRequest(TLeaveRequestPutInputData& InputData, bool IsNew) {
  const TLeaveRequest* request = InputData.FLeaveRequest.get();
  if (request == nullptr) throw rtl::Exception("Невалиден идентификатор на заявление за отпуск!");
  // A PUT whose path names request 7 and whose body carries id 8 stops here, before any server
  // call, so that the save cannot change a request other than the addressed one.
  if (!IsNew && request->FId != InputData.FLeaveRequestId) {
    throw rtl::Exception("Невалиден идентификатор на заявление за отпуск!");
  }
  // Holds for new and existing requests alike: the employee in the body must be the one in the
  // path.
  if (request->FEmployeeId != InputData.FEmpId) {
    throw rtl::Exception("Невалиден идентификатор на служител!");
  }
  TPortalEmpAbsEntity absence;
  InputData.CopyToEntity(absence);
  const int32_t id = GetServerMethodsClient(InputData, true)
                         ->GetWebPortalDataSnap()
                         ->SaveEmpAbsRequest(absence.ToJson(0));
  FJsonResultObject = TJsonResultObject::Create(json::Value(id));
}

bool TLeaveRequestProcessor::ProcessPutRequest(TWebMethodEmpIdInputData* InputData) {
  // The type check has to come before the static_cast, which verifies nothing at run time.
  CheckInputDataType(InputData, InputClass<TLeaveRequestPutInputData>());
  SaveLeaveRequest(*static_cast<TLeaveRequestPutInputData*>(InputData), false);
  return true;
}

bool TLeaveRequestProcessor::ProcessPostRequest(TWebMethodEmpIdInputData* InputData) {
  CheckInputDataType(InputData, InputClass<TLeaveRequestPutInputData>());
  SaveLeaveRequest(*static_cast<TLeaveRequestPutInputData*>(InputData), true);
  // Set only after the save has returned, so a save that raises does not leave 201 behind.
  FResponseCode = 201;
  return true;
}

// Reads the request first, because the delete call carries no employee to check. An own request is
// deleted, another employee's leaves both flags false and skips the delete, and an id reported as
// not found is still sent to the delete. Any other read error is rethrown, so nothing is deleted
// while the owner is unknown.
bool TLeaveRequestProcessor::ProcessDeleteRequest(TWebMethodEmpIdInputData* InputData) {
  CheckInputDataType(InputData, InputClass<TLeaveRequestGetDeleteInputData>());
  const auto& input = *static_cast<TLeaveRequestGetDeleteInputData*>(InputData);
  // Held in a variable because the read and the delete below use the same portal object.
  const std::shared_ptr<IWebPortalDataSnap> portal =
      GetServerMethodsClient(input, true)->GetWebPortalDataSnap();
  TPortalEmpAbsEntity absence;
  bool own = false;
  try {
    own = ReadLeaveRequest(*portal, input, absence);
  } catch (const rtl::Exception& e) {
    // An id the server does not hold goes to the delete as the route has it,
    // which answers for itself.
    if (!IsLeaveRequestNotFound(e, input.FLeaveRequestId)) throw;
    own = true;
  }
  bool deleted = false;
  if (own) {
    const TDeleteLeaveRequestInputData request(input.FLeaveRequestId, input.FDbId);
    deleted = portal->DeleteEmpAbsRequest(&request);
  }
  FJsonResultObject = TJsonResultObject::Create(json::Value(deleted));
  return true;
}

bool TLeaveRequestValidationProcessor::ProcessPostRequest(
    TLeaveRequestValidateInputData* InputData) {
  // Filled by the call as an output argument, while the return value carries the errors as a set
  // packed into an integer. The options travel the opposite way, from set to integer.
  double work_days = 0;
  const int32_t errors =
      GetServerMethodsClient(*InputData, true)
          ->GetWebPortalDataSnap()
          ->ValidateAbsenceRequest(InputData->FEmpId, InputData->FAbsDosVerNo, InputData->FAbsIdx,
                                   InputData->FSubstEmpId, InputData->FFromDate, InputData->FToDate,
                                   TSetConvertor::FromSet(InputData->FValidateOptions), work_days);
  TLeaveRequestValidateReturnData result;
  result.FWorkDays = work_days;
  result.SetAbsRequestValidateErrors(TSetConvertor::ToSet<TAbsRequestValidateErrors>(errors));
  FResponseCode = 201;
  FJsonResultObject = ObjectToJsonResult(result);
  return true;
}

}  // namespace kavet
