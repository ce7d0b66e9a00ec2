/*
 * Answers what a manager manages, from id lists that the server returns as comma-joined text. For
 * employees, the unit list and the personal list are checked and merged into one SQL condition,
 * which is put into the incoming input data and run through the common data request. For units,
 * the list itself becomes the JSON array.
 */
#include "gateway/processors/employee/managed_processors.h"

#include "appserver_client/server_methods/server_methods_hub.h"
#include "core/helpers/generics.h"
#include "core/shared/web_app_constants.h"
#include "gateway/processors/common/unit_employee_processors.h"
#include "gateway/processors/employee/server_answers.h"

namespace kavet {

namespace {

// The application id of the performance review.
constexpr int kPerformanceReviewAppIndex = 4;

// An empty list passes, because a manager may have only units or only personal employees. "3,-4"
// passes too, while "3,x" raises with the name of the server method that returned it.
void RequireIdList(const std::string& Ids, const char* Method) {
  if (!Ids.empty() && !IsIntegerList(Ids)) {
    throw rtl::EArgumentException(
        rtl::Format("%s returned an id list that is not integers joined by commas", Method));
  }
}

}  // namespace

// Both lists are checked before any text is built. Manager 7 with units "3,4" and personal
// employee "12" gives "(Employees.Idx <> 7) and ((Employees.UnitIdx in (3,4)) or Employees.Idx in
// (12))". With one list empty its alternative is left out, since "in ()" is not valid SQL.
std::string TGetManagedEmployeesProcessor::ManagedEmployeesFilter(int32_t ManagerId,
                                                                  const std::string& UnitIds,
                                                                  const std::string& EmployeeIds) {
  RequireIdList(UnitIds, "GetManagedUnits");
  RequireIdList(EmployeeIds, "GetPersonalManagedEmployees");
  if (EmployeeIds.empty()) {
    return rtl::Format("(Employees.Idx <> %d) and (Employees.UnitIdx in (%s)) ", ManagerId,
                       UnitIds);
  }
  if (UnitIds.empty()) {
    return rtl::Format("(Employees.Idx <> %d)  and Employees.Idx in (%s)", ManagerId, EmployeeIds);
  }
  // Both: the alternatives are bracketed together, so that the manager's
  // own exclusion holds for the personal list too.
  return rtl::Format(
      "(Employees.Idx <> %d) and ((Employees.UnitIdx in (%s)) or Employees.Idx in (%s))", ManagerId,
      UnitIds, EmployeeIds);
}

bool TGetManagedEmployeesProcessor::ProcessGetRequest(TGetEmployeesInputData* InputData) {
  const int32_t manager_type =
      InputData->FAppId == GetWebAppConstant(kPerformanceReviewAppIndex) ? 1 : 0;
  const auto portal = GetServerMethodsClient(*InputData, true)->GetWebPortalDataSnap();
  const std::string units =
      portal->GetManagedUnits(InputData->FEmpId, manager_type, false, InputData->FManagerOptions);
  const std::string employees = portal->GetPersonalManagedEmployees(InputData->FEmpId);
  // A manager with neither list is answered here, because the filter needs at least one of them to
  // be filled.
  if (units.empty() && employees.empty()) {
    FJsonResultObject = TJsonResultObject::Create("[]", true);
    return true;
  }
  // The filter must be built before FEmpId is cleared on the next line, as it takes the manager's
  // id from that field. The input object itself is changed, so later code no longer finds the
  // manager in it.
  InputData->FFilter = ManagedEmployeesFilter(InputData->FEmpId, units, employees);
  InputData->FEmpId = 0;
  InputData->FLangId = -1;
  return DoProcessGetDataRequest(InputData, TGetUnitManagersProcessor::FieldMappings());
}

bool TGetManagedUnitsProcessor::ProcessGetRequest(TGetManagedUnitsInputData* InputData) {
  const int32_t options = TSetConvertor::FromSet(TUnitListOptions{ulmIncludeManagedUnits});
  const std::string units =
      GetServerMethodsClient(*InputData, true)
          ->GetWebPortalDataSnap()
          ->GetManagedUnits(InputData->FEmpId, InputData->FManagerType, true, options);
  // Brackets turn the server's text into an array: "3,4" becomes [3,4], and an empty text becomes
  // [].
  FJsonResultObject = TJsonResultObject::Create("[" + units + "]", true);
  return true;
}

}  // namespace kavet
