/*
 * Reads, saves and deletes an employee's stored documents through the web-methods client of the
 * request's database. The concrete input class separates one document from the list, and PUT and
 * POST meet in SaveDocument, where they differ only in the response code.
 */
#include "gateway/processors/documents/employee_document_processor.h"

#include "appserver_client/server_methods/kavet_web_methods_intf.h"
#include "gateway/processors/documents/document_checks.h"

namespace kavet {

bool TEmployeeDocumentProcessor::ProcessGetRequest(TWebMethodEmpIdInputData* InputData) {
  std::shared_ptr<IKavetWebMethods> client = GetWebMethodsClient(InputData->FDbConfigId);
  // A null from this cast means the input is not for a single document, so the code goes on to the
  // list input.
  if (auto* one = dynamic_cast<TEmployeeDocumentGetDeleteInputData*>(InputData)) {
    FJsonResultObject = TJsonResultObject::Create(client->GetEmployeeDocument(one), true);
    return true;
  }
  auto* list = InputAs<TEmployeeDocumentGetListInputData>(InputData);
  const auto documents = EmployeeDocumentsFromJson(client->GetEmployeeDocumentsList(list));
  FJsonResultObject = TJsonResultObject::Create(documents->ToJSONArray());
  return true;
}

bool TEmployeeDocumentProcessor::ProcessPutRequest(TWebMethodEmpIdInputData* InputData) {
  return SaveDocument(InputData, web::TMethodType::mtPut);
}

bool TEmployeeDocumentProcessor::ProcessPostRequest(TWebMethodEmpIdInputData* InputData) {
  return SaveDocument(InputData, web::TMethodType::mtPost);
}

bool TEmployeeDocumentProcessor::ProcessDeleteRequest(TWebMethodEmpIdInputData* InputData) {
  auto* input = InputAs<TEmployeeDocumentGetDeleteInputData>(InputData);
  // The result of the deletion is reported as true or false in the data; the request counts as
  // handled in both cases.
  const bool deleted = GetWebMethodsClient(input->FDbConfigId)->DeleteEmployeeDocument(input);
  FJsonResultObject = TJsonResultObject::Create(json::Value(deleted));
  return true;
}

bool TEmployeeDocumentProcessor::SaveDocument(TWebMethodEmpIdInputData* InputData,
                                              web::TMethodType MethodType) {
  auto& input = *InputAs<TEmployeeDocumentPutInputData>(InputData);
  // Both employee ids go into the check before the save, since the document in the body names its
  // employee separately from the path.
  CheckDocumentEmployee(input.FEmployeeDocument->FEmpId, input.FEmpId);
  const int32_t id = GetWebMethodsClient(input.FDbConfigId)->SaveEmployeeDocument(&input);
  // The id goes out as text, so id 57 is passed on as the string 57.
  FJsonResultObject = TJsonResultObject::Create(std::to_string(id), true);
  if (MethodType == web::TMethodType::mtPut) FResponseCode = 201;
  return true;
}

}  // namespace kavet
