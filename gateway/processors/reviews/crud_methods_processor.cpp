/*
 * Routes one set of HTTP methods to the server's entity methods for whatever entity type the route
 * names. BeforeProcessRequest has to run first, because it puts the type into the input that the
 * later calls hand to the server. GET then picks its server call by the input's class, while PUT
 * and POST share one save.
 */
#include "gateway/processors/reviews/crud_methods_processor.h"

#include <string>

#include "appserver_client/server_methods/kavet_web_methods_intf.h"
#include "web_model/dataset_tools/dataset_streams.h"

namespace kavet {

void TCRUDMethodsProcessor::BeforeProcessRequest(TWebMethodBaseInputData* InputData,
                                                 web::TMethodType, const std::string& EntityType,
                                                 const std::string& EntityType2) {
  if (InputData == nullptr) return;
  auto* input = dynamic_cast<TCRUDMethodBaseInputData*>(InputData);
  if (input != nullptr) {
    input->FEntityType = EntityType;
    // An empty second name leaves the input's own value alone. The first name is copied even when
    // empty, which makes the check below raise.
    if (!EntityType2.empty()) input->FEntityType2 = EntityType2;
  }
  // An input of another class has no entity type at all.
  if (input == nullptr || input->FEntityType.empty()) {
    throw rtl::EArgumentNilException(
        rtl::Format("%s: InputData.EntityType is empty!", ClassName()));
  }
}

bool TCRUDMethodsProcessor::ProcessGetRequest(TWebMethodInputData* InputData) {
  const std::shared_ptr<IKavetWebMethods> client = GetWebMethodsClient(InputData->FDbConfigId);

  // The reference input is a one-entity input too: the tests run in this order.
  if (auto* list = dynamic_cast<TCRUDMethodGetListInputData*>(InputData)) {
    auto* sub_items = dynamic_cast<TCRUDMethodSubItemGetListInputData*>(list);
    // The flag is only ever switched on here; without the option the input keeps the value it came
    // with.
    if (sub_items != nullptr && FOptions.Contains(hasOwnForms)) sub_items->FOwnForms = true;
    const TMemoryStreamPtr stream = client->GetEntityList(list);
    if (!stream) throw EKavetWebMethodException("GetEntityList returned null");
    std::string text = StreamToString(*stream, true);
    // An empty string is not a JSON document, so this must happen before the text is handed on as
    // JSON.
    EmptyToJsonArray(text);
    FJsonResultObject = TJsonResultObject::Create(std::move(text), true);
  } else if (auto* references = dynamic_cast<TCRUDMethodReferencesInputData*>(InputData)) {
    FJsonResultObject =
        TJsonResultObject::Create(std::to_string(client->GetEntityReferences(references)), true);
  } else {
    // Neither a list nor a reference count: the input is taken as a request for one entity, and
    // the server's text is the answer.
    FJsonResultObject = TJsonResultObject::Create(
        client->GetEntity(InputAs<TCRUDMethodGetDelInputData>(InputData)), true);
  }
  return true;
}

bool TCRUDMethodsProcessor::SaveEntity(TCRUDMethodPutPostInputData* InputData) {
  FJsonResultObject = TJsonResultObject::Create(
      GetWebMethodsClient(InputData->FDbConfigId)->SaveEntity(InputData), true);
  return true;
}

bool TCRUDMethodsProcessor::ProcessPutRequest(TCRUDMethodPutPostInputData* InputData) {
  return SaveEntity(InputData);
}

bool TCRUDMethodsProcessor::ProcessPostRequest(TCRUDMethodPutPostInputData* InputData) {
  return SaveEntity(InputData);
}

bool TCRUDMethodsProcessor::ProcessDeleteRequest(TCRUDMethodGetDelInputData* InputData) {
  const bool deleted = GetWebMethodsClient(InputData->FDbConfigId)->DeleteEntity(InputData);
  // The flag is the answer itself, so a refused deletion gives false as a normal result, not an
  // error.
  FJsonResultObject = TJsonResultObject::Create(deleted ? "true" : "false", true);
  return true;
}

}  // namespace kavet
