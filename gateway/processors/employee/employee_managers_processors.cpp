/*
 * Lists an employee's managers and substitutes. Both handlers build a filter for the current year,
 * send it with the options as plain values, and load the compressed JSON streams that come back
 * into collections. The managers become one array, while the substitutes answer is an object with
 * two lists, general and personal.
 */
#include "gateway/processors/employee/employee_managers_processors.h"

#include "appserver_client/server_methods/server_methods_hub.h"
#include "core/helpers/generics.h"
#include "gateway/processors/employee/server_answers.h"
#include "platform/dbx/rest_json.h"
#include "web_model/clock/today_clock.h"
#include "web_model/dataset_tools/web_portal_common.h"
#include "web_model/entities/emp_managers_entity.h"
#include "web_model/entities/subst_entity.h"
#include "web_model/return_data/employee_substitutes_return_data.h"

namespace kavet {

namespace {

// The year is read anew on each call, so a process that runs over New Year changes its filter
// without a restart.
int CurrentYear() { return rtl::DecodeDateTime(TTodayClock::Today()).year; }

}  // namespace

bool TGetEmployeeManagersProcessor::ProcessGetRequest(TGetEmployeeManagersInputData* InputData) {
  // The last argument is false here and true for the substitutes, so a filter text cannot simply
  // be shared between the two handlers.
  const std::string filter = TWebPortalCommon::SQLAppQuitFilter(false, CurrentYear(), false);
  // The server's in-out values are not used.
  int32_t a6 = 0, a7 = 0, a8 = 0, a9 = 0;
  const TMemoryStreamPtr stream =
      GetServerMethodsClient(*InputData, true)
          ->GetWebPortalDataSnap()
          ->GetEmpManagers(InputData->FEmpId, InputData->FIncludeAllManagers,
                           TSetConvertor::FromSet(InputData->FManagerOptions), filter,
                           InputData->FManagerType, a6, a7, a8, a9);
  TEmpManagersCollection managers;
  // RequireStream receives the call's name along with the stream, which ties a problem with the
  // answer to the call it came from.
  managers.LoadFromCompressedJson(RequireStream(stream, "GetEmpManagers"), 0);
  FJsonResultObject =
      TJsonResultObject::Create(dbx::TRestJson::ObjectListToJsonArray(managers.ToEmpManagerList()));
  return true;
}

bool TGetEmployeeSubstitutesProcessor::ProcessGetRequest(
    TGetEmployeeSubstitutesInputData* InputData) {
  TGetEmployeeSubstitutesReturnData result;
  const std::string filter = TWebPortalCommon::SQLAppQuitFilter(false, CurrentYear(), true);
  const auto portal = GetServerMethodsClient(*InputData, true)->GetWebPortalDataSnap();
  // With the personal-only option the general list is not requested at all, and FEmpSubst stays as
  // the result object created it.
  if (!InputData->FSubstOptions.Contains(ulmPersonalSubsOnly)) {
    const TMemoryStreamPtr stream = portal->FillSubstEmplList(
        InputData->FEmpId, InputData->FUnitId, TSetConvertor::FromSet(InputData->FSubstOptions),
        TSetConvertor::FromSet(InputData->FManagerOptions), filter);
    TSubstCollection substitutes;
    substitutes.LoadFromCompressedJson(RequireStream(stream, "FillSubstEmplList"), 0);
    result.FEmpSubst = substitutes.ToEmpSubstList();
  }
  // Personal substitutes are requested in either case, with the same filter as the general list
  // but without the unit and the options.
  const TMemoryStreamPtr stream = portal->GetEmpPersonalSubs(InputData->FEmpId, filter);
  TEmpPersSubstCollection personal;
  personal.LoadFromCompressedJson(RequireStream(stream, "GetEmpPersonalSubs"), 0);
  result.FEmpPersSubst = personal.ToEmpPersSubstList();
  FJsonResultObject = ObjectToJsonResult(result);
  return true;
}

}  // namespace kavet
