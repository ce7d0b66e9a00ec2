/*
 * Reads, adds, changes and deletes an employee's additional fields through the portal interface of
 * the server. Adding and changing follow the same path: CheckAddField tests the field, the input
 * is copied to an entity, and SaveAddField sends that entity as JSON. Input that fails a check
 * throws before the server is asked to do anything.
 */
#include "gateway/processors/employee/employee_add_fields_processor.h"

#include "appserver_client/server_methods/server_methods_hub.h"
#include "core/helpers/generic_strings.h"
#include "platform/dbx/rest_json.h"
#include "web_model/entities/emp_add_field_entity.h"

namespace kavet {

namespace {

const char* const kInvalidAddFieldId = "Невалиден идентификатор на допълнително поле!";
const char* const kInvalidEmployeeId = "Невалиден идентификатор на служител!";

}  // namespace

bool TEmployeeAddFieldsProcessor::ProcessGetRequest(TGetEmployeeAddFieldsInputData* InputData) {
  // At least one field id is required; an empty list is refused instead of being taken as a wish
  // for all fields.
  if (InputData->FAddFiedsArray.empty()) throw rtl::EArgumentException(kInvalidAddFieldId);
  std::string fields;
  // The ids travel as one comma-separated text, so 3, 5 and 8 are sent as 3,5,8. The server writes
  // its answer into the fields variable.
  GetServerMethodsClient(*InputData, true)
      ->GetWebPortalDataSnap()
      ->LoadEmpAddFields(TArrayHelper::ArrayToString(InputData->FAddFiedsArray, ","),
                         InputData->FEmpId, fields);
  TEmpAddFieldCollection collection;
  collection.LoadFromJson(fields, 0);
  FJsonResultObject = TJsonResultObject::Create(
      dbx::TRestJson::ObjectListToJsonArray(collection.ToEmpAddFieldEntList()));
  return true;
}

void TEmployeeAddFieldsProcessor::CheckAddField(const TEmpAddField* Field, int32_t EmpId) {
  // The null test has to come first, because the index is read through the same pointer. Index 0
  // counts as no field.
  if (Field == nullptr || Field->FAddFieldIdx == 0) {
    throw rtl::EArgumentException(kInvalidAddFieldId);
  }
  if (EmpId != Field->FEmpId) throw rtl::EArgumentException(kInvalidEmployeeId);
}

bool TEmployeeAddFieldsProcessor::SaveAddField(TWebMethodEmpIdInputData& InputData,
                                               const std::string& AddFieldJson) {
  GetServerMethodsClient(InputData, true)->GetWebPortalDataSnap()->SaveEmpAddField(AddFieldJson);
  // This line is reached only if the save did not throw, so the 1 stands for a completed call and
  // not for a count or an id.
  FJsonResultObject = TJsonResultObject::Create(json::Value(1LL));
  return true;
}

bool TEmployeeAddFieldsProcessor::ProcessPostRequest(TPostEmployeeAddFieldsInputData* InputData) {
  CheckAddField(InputData->FEmpAddField.get(), InputData->FEmpId);
  TEmpAddFieldEntity entity;
  InputData->CopyToEntity(entity);
  // The JSON is kept in the input and passed to SaveAddField by reference from there.
  InputData->FAddFieldData = entity.ToJson(0);
  return SaveAddField(*InputData, InputData->FAddFieldData);
}

bool TEmployeeAddFieldsProcessor::ProcessPutRequest(TPutEmployeeAddFieldsInputData* InputData) {
  CheckAddField(InputData->FEmpAddField.get(), InputData->FEmpId);
  // The id in the path must match the id in the body: a PUT to field 12 with a body for field 13
  // is refused. CheckAddField has already ruled out a null field, so reading its id is possible
  // here.
  if (InputData->FId2 != InputData->FEmpAddField->FId) {
    throw rtl::EArgumentException(kInvalidAddFieldId);
  }
  TEmpAddFieldEntity entity;
  InputData->CopyToEntity(entity);
  InputData->FAddFieldData = entity.ToJson(0);
  return SaveAddField(*InputData, InputData->FAddFieldData);
}

bool TEmployeeAddFieldsProcessor::ProcessDeleteRequest(TDelEmployeeAddFieldsInputData* InputData) {
  // Deletion brings no field object for CheckAddField, so both ids are tested directly and must be
  // positive.
  if (InputData->FAddFieldId <= 0) throw rtl::EArgumentException(kInvalidAddFieldId);
  if (InputData->FEmpId <= 0) throw rtl::EArgumentException(kInvalidEmployeeId);
  const bool deleted = GetServerMethodsClient(*InputData, true)
                           ->GetWebPortalDataSnap()
                           ->DeleteEmpAddField(InputData->FEmpId, InputData->FAddFieldId);
  // A field that was not deleted shows as false in the data, not as a failed request.
  FJsonResultObject = TJsonResultObject::Create(json::Value(deleted));
  return true;
}

}  // namespace kavet
