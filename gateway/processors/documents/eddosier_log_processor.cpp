/*
 * Lists the log entries of an employee's electronic file as a JSON array and saves a posted entry,
 * both through the web-methods client of the request's database.
 */
#include "gateway/processors/documents/eddosier_log_processor.h"

#include "appserver_client/server_methods/kavet_web_methods_intf.h"
#include "gateway/processors/documents/document_checks.h"

namespace kavet {

bool TEddosierLogProcessor::ProcessGetRequest(TWebMethodEmpIdInputData* InputData) {
  auto* input = InputAs<TGetEddosierLogInputData>(InputData);
  const std::unique_ptr<TEddosierLogList> entries =
      GetWebMethodsClient(input->FDbConfigId)->GetEddosierLog(input);
  // A missing list is an error here, while a list without items gives an empty array.
  if (!entries) throw EKavetWebMethodException("GetEddosierLog returned null");
  json::Value array = json::Value::NewArray();
  for (const auto& entry : entries->FItems) {
    if (!entry) throw EKavetWebMethodException("GetEddosierLog returned a null entry");
    array.Add(entry->ToJson());
  }
  FJsonResultObject = TJsonResultObject::Create(std::move(array));
  return true;
}

bool TEddosierLogProcessor::ProcessPostRequest(TWebMethodEmpIdInputData* InputData) {
  auto& input = *InputAs<TEddosierLogPostInputData>(InputData);
  CheckDocumentEmployee(input.FEddosierLog->FEmpId, input.FEmpId);
  // The return value carries the outcome to the base: a saved entry answers 1 with true, a refused
  // one returns false.
  const bool saved = GetWebMethodsClient(input.FDbConfigId)->SaveEddosierLog(&input);
  // A refusal replaces this with the base's error envelope.
  FJsonResultObject = TJsonResultObject::Create(json::Value(saved ? 1LL : 0LL));
  return saved;
}

}  // namespace kavet
