/*
 * Answers two lookups from the application server. The employees of a unit are loaded into a
 * collection and written out again as a JSON array, so the server's text is not passed on
 * directly. The employees holding given roles arrive as an integer array and are joined into array
 * text.
 */
#include "gateway/processors/employee/unit_user_processors.h"

#include "appserver_client/server_methods/server_methods_hub.h"
#include "core/helpers/generic_strings.h"
#include "web_model/input_data/portal_input_data.h"
#include "web_model/return_data/employees_and_managers.h"

namespace kavet {

bool TGetEmployeesAndManagersProcessor::ProcessGetRequest(
    TGetEmployeesAndManagersInputData* InputData) {
  const std::string text =
      GetWebMethodsClient(InputData->FDbConfigId)
          ->GetEmployeesAndManagers(InputData->FUnitId, InputData->FDbId, InputData->FLangId,
                                    InputData->FManagerType, InputData->FIncludeSubUnits);
  TEmployeesAndManagersCollection employees;
  employees.FromJsonString(text);
  FJsonResultObject = TJsonResultObject::Create(employees.ToJsonArray());
  return true;
}

bool TGetUsersByRolesProcessor::ProcessGetRequest(TWebMethodInputData* InputData) {
  // The base class is declared with the general input type, so the role list is reached only after
  // this conversion.
  auto* input = InputAs<TGetUsersByRolesInputData>(InputData);
  auto roles = std::make_unique<TIntegerArrayWrapper>(input->FRoles);
  const std::unique_ptr<TIntegerArrayWrapper> employees =
      GetServerMethodsClient(*input, true)->GetWebPortalDataSnap()->GetEmployeeByUserRoles(roles);
  // The ids 4 and 9 become "4,9" and then [4,9]. A null answer becomes an empty string, which the
  // brackets below turn into [].
  const std::string ids =
      employees ? TArrayHelper::ArrayToString(employees->ToArray(), ",") : std::string();
  FJsonResultObject = TJsonResultObject::Create("[" + ids + "]", true);
  return true;
}

}  // namespace kavet
