/*
 * Answers three reads of the company structure, each turning a different reply form into JSON: a
 * collection of objects, a binary dataset mapped field by field, and ready JSON text that lacks
 * its brackets. The employee and manager handlers write to the input object before the call, so
 * the server call receives the changed language id.
 */
#include "gateway/processors/common/unit_employee_processors.h"

#include "appserver_client/server_methods/server_methods_hub.h"
#include "platform/dataset/dataset.h"
#include "web_model/dataset_tools/dataset_streams.h"
#include "web_model/input_data/unit_list_options.h"
#include "web_model/return_data/employee_data.h"

namespace kavet {

bool TGetEmployeesProcessor::ProcessGetRequest(TGetEmployeesInputData* InputData) {
  InputData->FLangId = -1;
  const std::unique_ptr<TEmployeesCollection> employees =
      GetWebMethodsClient(InputData->FDbConfigId)->GetEmployeesWithAdditionalMails(InputData);
  if (!employees) {
    // Said as an error of its own: a failure without a reason would go out
    // as error type 0, "no error".
    FErrorType = TWebResponseError::wreGetData;
    FErrorMessage = "GetEmployeesWithAdditionalMails returned no data";
    FJsonResultObject = TJsonResultObject::Create(json::Value::NewArray());
    return false;
  }
  // An id of 0 means no single employee was asked for. With an id such as 7, the first record goes
  // out as a bare object; if nothing was found, the else branch answers with the empty collection
  // instead.
  if (InputData->FEmpId != 0 && !employees->FCollection.empty()) {
    FJsonResultObject = TJsonResultObject::Create(employees->FCollection.front()->ToJson());
  } else {
    FJsonResultObject = TJsonResultObject::Create(employees->ToJson());
  }
  return true;
}

const std::vector<TDatasetToJsonMapper>& TGetUnitManagersProcessor::FieldMappings() {
  // Built once, on the first call, and thread-safe as a function-local static; the returned
  // reference stays valid for later requests.
  static const std::vector<TDatasetToJsonMapper> mappings = {
      {"Idx", "id"},
      {"FirstName", "firstName"},
      {"SecondName", "secondName"},
      {"ThirdName", "thirdName"},
      {"OfficeNumber", "officeNumber"},
      {"Email", "email"},
      {"OfficePhone", "officePhone"},
      {"UnitIdx", "unitIdx"},
      {"AppDate", "appDate"},
      {"QuitDate", "quitDate"},
      {"ProfId", "profId"},
      {"DocDate", "docDate"},
      {"DocValidFromDate", "docValidFromDate"},
      {"ClassId", "classId"},
      {"ProfName", "profName"},
      {"FirstName2", "firstName2"},
      {"SecondName2", "secondName2"},
      {"ThirdName2", "thirdName2"},
      {"ProfName2", "profName2"},
      {"UnitName", "unitName"},
      {"UnitName2", "unitName2"},
      {"UnitParam", "unitParam"}};
  return mappings;
}

bool TGetUnitManagersProcessor::ProcessGetRequest(TGetUnitManagersInputData* InputData) {
  InputData->FLangId = -1;
  const TMemoryStreamPtr stream =
      GetWebMethodsClient(InputData->FDbConfigId)->GetUnitManagers(InputData);
  if (!stream) throw EKavetWebMethodException("GetUnitManagers returned null");
  dataset::TMemTable managers;
  LoadDataSetFromBinaryStream(managers, *stream);
  FJsonResultObject = DatasetToJsonResult(FieldMappings(), managers);
  return true;
}

bool TGetSubUnitsProcessor::ProcessGetRequest(TGetSubUnitsInputData* InputData) {
  // The option set travels as an integer whose bits are its members.
  const int32_t options =
      static_cast<int32_t>(TUnitListOptions{ulmIncludeAllSubUnits}.Bits().to_ulong());
  const std::string units =
      GetServerMethodsClient(*InputData, true)
          ->GetWebPortalDataSnap()
          ->GetUnitList(InputData->FUnitId, options, InputData->SubUnitsLevel());
  // The list text is joined as the inside of an array: an empty text gives [], and
  // {"id":1},{"id":2} gives [{"id":1},{"id":2}].
  FJsonResultObject = TJsonResultObject::Create("[" + units + "]", true);
  return true;
}

}  // namespace kavet
