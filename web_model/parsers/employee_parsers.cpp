/*
 * Parses requests about employees, their managers, units, calendars and leave. Each parser here
 * runs the employee step of TWebMethodEmpIdInputDataParser, directly or through a parent, before
 * reading its own members into the same input-data object. Some set a flag or default before that
 * step, and others derive a field after it, such as a manager type from the application id, so
 * statements around the parent call cannot be moved freely. A false result from any required step
 * refuses the request.
 */
#include "web_model/parsers/employee_parsers.h"

#include "web_model/input_data/employee_input_data.h"
#include "web_model/input_data/employee_list_input_data.h"
#include "web_model/parsers/member_reads.h"

namespace kavet {

using web::TMethodType;

bool TGetEmployeesInputDataParser::Parse(const json::Value* JsonValue, TMethodType MethodType) {
  using T = TGetEmployeesInputData;
  // Set before the parent call so that the employee step sees it; setting it afterwards would have
  // no effect on this parse.
  FAllowNoEmpId = true;
  return TWebMethodEmpIdInputDataParser::Parse(JsonValue, MethodType) &&
         ReadMembers(*JsonValue, Input<T>(), Optional("quitDateAfter", &T::FQuitDateAfter),
                     Optional("appDateBefore", &T::FAppDateBefore), Optional("langId", &T::FLangId),
                     Optional("filter", &T::FFilter),
                     Optional("managerOptions", &T::FManagerOptions));
}

bool TGetEmployeesInUnitInputDataParser::Parse(const json::Value* JsonValue,
                                               TMethodType MethodType) {
  FAllowNoEmpId = true;
  if (!TGetEmployeesInputDataParser::Parse(JsonValue, MethodType)) {
    return false;
  }
  auto& input = Input<TGetEmployeesInUnitInputData>();
  // The employee step leaves the route's id in FEmpId, but here that id names a unit. It has to be
  // copied before FEmpId is cleared: 15 becomes unit 15 with employee 0, while the reverse order
  // would give unit 0.
  input.FUnitId = input.FEmpId;
  input.FEmpId = 0;
  // Level 0 is the starting point and stays in force when "includeSubUnits" is not sent.
  input.SetSubUnitsLevel(0);
  if (std::optional<int32_t> level = TJsonMemberReader(*JsonValue).Integer("includeSubUnits")) {
    // Inclusion is switched on before the level is set, because the level may switch it off again.
    // With 2 it stays on at level 2; if the two calls were swapped, -1 would end with inclusion
    // on.
    input.SetIncludeSubUnits(true);
    input.SetSubUnitsLevel(*level);  // -1 turns inclusion off again
  }
  return true;
}

bool TLeaveRequestGetDeleteInputDataParser::Parse(const json::Value* JsonValue,
                                                  TMethodType MethodType) {
  using T = TLeaveRequestGetDeleteInputData;
  // The leave request is named by "restId2", in addition to the employee step.
  return TWebMethodEmpIdInputDataParser::Parse(JsonValue, MethodType) &&
         ReadMembers(*JsonValue, Input<T>(), Required("restId2", &T::FLeaveRequestId));
}

bool TLeaveRequestPutInputDataParser::Parse(const json::Value* JsonValue, TMethodType MethodType) {
  // The parent requires "restId2", which a leave request that is still to be created does not have
  // yet. For that reason a POST ignores the parent's result, while any other method needs it.
  const bool parent = TLeaveRequestGetDeleteInputDataParser::Parse(JsonValue, MethodType);
  // The leave request's Parse is not given the method, so the difference between PUT and POST is
  // settled entirely here.
  return (parent || MethodType == TMethodType::mtPost) &&
         Input<TLeaveRequestPutInputData>().FLeaveRequest->Parse(*JsonValue);
}

bool TLeaveRequestInputDataParser::Parse(const json::Value* JsonValue, TMethodType MethodType) {
  using T = TLeaveRequestInputData;
  T& input = Input<T>();
  // Only the options and the maximum level can refuse the request at this point; paging and
  // filters fall back to 0 below.
  if (!TWebMethodEmpIdInputDataParser::Parse(JsonValue, MethodType) ||
      !ReadMembers(*JsonValue, input, Required("options", &T::FEmpAbsListOptions),
                   Required("maxLevel", &T::FMaxLevels))) {
    return false;
  }
  const TJsonMemberReader members(*JsonValue);
  // Each of these is assigned whether or not it was sent, so a missing member gives 0 and not
  // whatever the field held before.
  input.FPageNo = members.Integer("pageNo").value_or(0);
  input.FPageSize = members.Integer("pageSize").value_or(0);
  input.FPeriodFilter = members.Integer("periodFilter").value_or(0);
  input.FManagerFilter = members.Integer("managerFilter").value_or(0);
  input.FStatusFilter = members.Integer("statusFilter").value_or(0);
  input.FTypeFilter = members.Integer("typeFilter").value_or(0);
  input.FPaidStatusFilter = members.Integer("paidStatusFilter").value_or(0);
  return true;
}

bool TGetEmployeeAddFieldsInputDataParser::Parse(const json::Value* JsonValue,
                                                 TMethodType MethodType) {
  using T = TGetEmployeeAddFieldsInputData;
  // The list of additional fields is required; a request that does not say which ones it wants is
  // refused.
  return TWebMethodEmpIdInputDataParser::Parse(JsonValue, MethodType) &&
         ReadMembers(*JsonValue, Input<T>(), Required("empAddFields", &T::FAddFiedsArray));
}

bool TGetEmployeeManagersInputDataParser::Parse(const json::Value* JsonValue,
                                                TMethodType MethodType) {
  using T = TGetEmployeeManagersInputData;
  T& input = Input<T>();
  if (!TWebMethodEmpIdInputDataParser::Parse(JsonValue, MethodType)) {
    return false;
  }
  // The performance-review application has no unit-list options.
  const bool performance = IsPerformanceReviewApp(input.FAppId);
  // "managerOptions" is demanded only outside the performance-review application; within it the
  // member is not read, so FManagerOptions keeps its earlier value.
  const bool read =
      performance
          ? ReadMembers(*JsonValue, input, Required("includeAllManagers", &T::FIncludeAllManagers))
          : ReadMembers(*JsonValue, input, Required("includeAllManagers", &T::FIncludeAllManagers),
                        Required("managerOptions", &T::FManagerOptions));
  if (!read) {
    return false;
  }
  // Set last, so a refused request leaves the manager type as it was.
  input.FManagerType = performance ? 1 : 0;
  return true;
}

bool TGetManagedUnitsInputDataParser::Parse(const json::Value* JsonValue, TMethodType MethodType) {
  auto& input = Input<TGetManagedUnitsInputData>();
  // Gives the field a defined value even when the employee step refuses the request; the final
  // value follows once the application id can be tested.
  input.FManagerType = 0;
  if (!TWebMethodEmpIdInputDataParser::Parse(JsonValue, MethodType)) {
    return false;
  }
  input.FManagerType = IsPerformanceReviewApp(input.FAppId) ? 1 : 0;
  return true;
}

bool TGetEmployeeSubstitutesInputDataParser::Parse(const json::Value* JsonValue,
                                                   TMethodType MethodType) {
  using T = TGetEmployeeSubstitutesInputData;
  // All three members are required, so one missing option refuses the request.
  return TWebMethodEmpIdInputDataParser::Parse(JsonValue, MethodType) &&
         ReadMembers(*JsonValue, Input<T>(), Required("unitId", &T::FUnitId),
                     Required("substOptions", &T::FSubstOptions),
                     Required("managerOptions", &T::FManagerOptions));
}

bool TGetEmployeeCalendarInputDataParser::Parse(const json::Value* JsonValue,
                                                TMethodType MethodType) {
  using T = TGetEmployeeCalendarInputData;
  T& input = Input<T>();
  // Year and month are checked as a pair, and only after both have been read; && keeps
  // IsValidMonth from seeing unread values.
  return TWebMethodEmpIdInputDataParser::Parse(JsonValue, MethodType) &&
         ReadMembers(*JsonValue, input, Required("year", &T::FYear),
                     Required("month", &T::FMonth)) &&
         IsValidMonth(input.FYear, input.FMonth);
}

bool TIsAbsentInputDataParsers::Parse(const json::Value* JsonValue, TMethodType MethodType) {
  using T = TIsAbsentInputData;
  // There is no fallback to the current day: the date has to be sent.
  return TWebMethodEmpIdInputDataParser::Parse(JsonValue, MethodType) &&
         ReadMembers(*JsonValue, Input<T>(), Required("atDate", &T::FAtDate));
}

bool TGetEmployeeCurrentAbsStatusInputDataParser::Parse(const json::Value* JsonValue,
                                                        TMethodType MethodType) {
  using T = TGetEmployeeCurrentAbsStatusInputData;
  // Both the sum ids and the absence id must be sent.
  return TWebMethodEmpIdInputDataParser::Parse(JsonValue, MethodType) &&
         ReadMembers(*JsonValue, Input<T>(), Required("sumIds", &T::FSumIds),
                     Required("absId", &T::FAbsId));
}

bool TGetForm76InputDataParser::Parse(const json::Value* JsonValue, TMethodType MethodType) {
  using T = TGetForm76InputData;
  // The month is required and gets no further check in this parser.
  return TWebMethodEmpIdInputDataParser::Parse(JsonValue, MethodType) &&
         ReadMembers(*JsonValue, Input<T>(), Required("atMonth", &T::FAtMonth));
}

bool TGetEmployeesAndManagersInputDataParser::Parse(const json::Value* JsonValue,
                                                    TMethodType MethodType) {
  using T = TGetEmployeesAndManagersInputData;
  T& input = Input<T>();
  // The unit is read straight from "restId" into FUnitId, and FEmpId stays as the employee step
  // left it. Unlike the employees-in-unit parser, "includeSubUnits" is required here and stored
  // directly, not turned into a level.
  if (!TWebMethodEmpIdInputDataParser::Parse(JsonValue, MethodType) ||
      !ReadMembers(*JsonValue, input, Required("restId", &T::FUnitId),
                   Required("includeSubUnits", &T::FIncludeSubUnits),
                   Optional("langId", &T::FLangId))) {
    return false;
  }
  // 1 for the performance-review application and 0 for any other, the same rule as for managers
  // and managed units.
  input.FManagerType = IsPerformanceReviewApp(input.FAppId) ? 1 : 0;
  return true;
}

bool TGetPerformanceHomeScreenInputDataParser::Parse(const json::Value* JsonValue,
                                                     TMethodType MethodType) {
  using T = TGetPerformanceHomeScreenInputData;
  // "isManager" may be left out, in which case the field keeps its initial value.
  return TWebMethodEmpIdInputDataParser::Parse(JsonValue, MethodType) &&
         ReadMembers(*JsonValue, Input<T>(), Optional("isManager", &T::FIsManager));
}

bool TPostPerformanceReviewLogInputDataParser::Parse(const json::Value* JsonValue,
                                                     TMethodType MethodType) {
  // The log entry reads the same JSON as the employee step, and only after that step succeeds, for
  // POST as well.
  return TWebMethodEmpIdInputDataParser::Parse(JsonValue, MethodType) &&
         Input<TPostPerformanceReviewLogInputData>().FPerformanceReviewLog->Parse(*JsonValue,
                                                                                  MethodType);
}

}  // namespace kavet
