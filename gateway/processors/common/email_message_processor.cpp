/*
 * Serves e-mail messages by passing each request to the server's web methods and wrapping the
 * reply as the JSON result. Reading picks the list or a single message by the run-time type of the
 * input. PUT and POST share SaveMessage, which has ValidMessage check the posted entities before
 * the server is called; deleting answers with a JSON boolean.
 */
#include "gateway/processors/common/email_message_processor.h"

#include "appserver_client/server_methods/kavet_web_methods_intf.h"
#include "web_model/dataset_tools/dataset_streams.h"
#include "web_model/entities/email_message_entity.h"

namespace kavet {

bool TEmailMessageProcessor::ProcessGetRequest(TWebMethodInputData* InputData) {
  std::shared_ptr<IKavetWebMethods> client = GetWebMethodsClient(InputData->FDbConfigId);
  if (auto* list = dynamic_cast<TGetListEmailMessageInputData*>(InputData)) {
    const TMemoryStreamPtr stream = client->GetEmailMessagesList(list);
    // Checked before the seek and the read below, which both dereference the stream.
    if (!stream) throw EKavetWebMethodException("GetEmailMessagesList returned null");
    stream->seekg(0);
    std::string text = StreamToString(*stream, true);
    // No messages must still give the caller a JSON list, so empty text becomes an array.
    EmptyToJsonArray(text);
    FJsonResultObject = TJsonResultObject::Create(std::move(text), true);
    return true;
  }
  auto* message = dynamic_cast<TGetDeleteEmailMessageInputData*>(InputData);
  if (message == nullptr) {
    throw rtl::EArgumentException(
        rtl::Format("%s: InputData must be of type TGetDeleteEmailMessageInputData!", ClassName()));
  }
  FJsonResultObject = TJsonResultObject::Create(client->GetEmailMessage(message), true);
  return true;
}

bool TEmailMessageProcessor::ProcessPutRequest(TSaveEmailMessageInputData* InputData) {
  return SaveMessage(*InputData, true);
}

bool TEmailMessageProcessor::ProcessPostRequest(TSaveEmailMessageInputData* InputData) {
  return SaveMessage(*InputData, false);
}

bool TEmailMessageProcessor::ProcessDeleteRequest(TGetDeleteEmailMessageInputData* InputData) {
  const bool deleted = GetWebMethodsClient(InputData->FDbConfigId)->DeleteEmailMessage(InputData);
  FJsonResultObject = TJsonResultObject::Create(json::Value(deleted));
  return true;
}

// Parses the text as a bare array of messages and accepts it only when each record has a subject,
// a body and recipients; one incomplete message refuses the whole batch.
bool TEmailMessageProcessor::ValidMessage(const std::string& EntityData) {
  if (!FWebEntityCollectionFactory) {
    throw rtl::EArgumentNilException(
        rtl::Format("%s: the entity-collection factory must be assigned!", ClassName()));
  }
  std::unique_ptr<TEntityCollection> messages =
      FWebEntityCollectionFactory->CreateCollection("TEmailMessageEntity");
  messages->LoadFromJson(EntityData, joBareArray);
  // The loop below would accept an empty array, as it finds no record to refuse.
  if (messages->Count() == 0) return false;
  for (int i = 0; i < messages->Count(); ++i) {
    auto* message = dynamic_cast<TEmailMessageEntity*>(messages->Records(i));
    if (message == nullptr || !message->Subject()->HasValue() || !message->Body()->HasValue() ||
        !message->Recipients()->HasValue()) {
      return false;
    }
  }
  return true;
}

bool TEmailMessageProcessor::SaveMessage(TSaveEmailMessageInputData& InputData, bool Put) {
  if (!ValidMessage(InputData.FEntityData)) {
    LogMessage("Invalid email subject/body/recipient");
    return SetError("Липсва стойност за заглавие, съдържание или получател!",
                    TWebResponseError::wreInvalidEmailData);
  }
  // Runs after the content check, so a PUT with id 0 and no subject gets the content error, not
  // this exception. A POST skips the id test.
  if (Put && InputData.FId < 1) throw rtl::Exception("Invalid message Id!");
  FJsonResultObject = TJsonResultObject::Create(
      GetWebMethodsClient(InputData.FDbConfigId)->SaveEmailMessage(&InputData), true);
  return true;
}

}  // namespace kavet
