/*
 * Reads, saves and deletes the documents of an employee's electronic file by passing each request
 * to the web-methods client of the request's database. The concrete input class tells a single
 * document from the list, and PUT and POST share SaveDocument, which checks first, then fills in a
 * missing number and only then saves. Handlers leave their answer in FJsonResultObject for the
 * base to send.
 */
#include "gateway/processors/documents/eddosier_document_processor.h"

#include "appserver_client/server_methods/kavet_web_methods_intf.h"
#include "appserver_client/server_methods/server_methods_hub.h"
#include "gateway/processors/documents/document_checks.h"

namespace kavet {

namespace {

// The series of the electronic file's document numbers, per unit.
constexpr int32_t kEddosierDocumentSerialId = 21;

}  // namespace

bool TEddosierDocumentProcessor::ProcessGetRequest(TWebMethodEmpIdInputData* InputData) {
  std::shared_ptr<IKavetWebMethods> client = GetWebMethodsClient(InputData->FDbConfigId);
  // The single-document input is tried first: a failed pointer cast gives null, and the same GET
  // then falls through to the list.
  if (auto* one = dynamic_cast<TEddosierDocumentGetDeleteInputData*>(InputData)) {
    FJsonResultObject = TJsonResultObject::Create(client->GetEddosierDocument(one), true);
    return true;
  }
  auto* list = InputAs<TEddosierDocumentGetListInputData>(InputData);
  // The list is parsed into objects and written out again, while a single document's answer is
  // handed on without being parsed here.
  const auto documents = EddosierDocumentsFromJson(client->GetEddosierDocumentsList(list));
  FJsonResultObject = TJsonResultObject::Create(documents->ToJSONArray());
  return true;
}

bool TEddosierDocumentProcessor::ProcessPutRequest(TWebMethodEmpIdInputData* InputData) {
  return SaveDocument(InputData, web::TMethodType::mtPut);
}

bool TEddosierDocumentProcessor::ProcessPostRequest(TWebMethodEmpIdInputData* InputData) {
  return SaveDocument(InputData, web::TMethodType::mtPost);
}

bool TEddosierDocumentProcessor::ProcessDeleteRequest(TWebMethodEmpIdInputData* InputData) {
  auto* input = InputAs<TEddosierDocumentGetDeleteInputData>(InputData);
  const bool deleted = GetWebMethodsClient(input->FDbConfigId)->DeleteEddosierDocument(input);
  // The server's answer travels as data, so a document that was not deleted gives false in a
  // request that still succeeds.
  FJsonResultObject = TJsonResultObject::Create(json::Value(deleted));
  return true;
}

bool TEddosierDocumentProcessor::SaveDocument(TWebMethodEmpIdInputData* InputData,
                                              web::TMethodType MethodType) {
  auto& input = *InputAs<TEddosierDocumentPutInputData>(InputData);
  TEddosierDocument& document = *input.FEddosierDocument;
  // A new document must not name an existing one; the path's document id of
  // a PUT is not read: the document's own id decides what is saved.
  if (MethodType == web::TMethodType::mtPost && document.FId != input.FEddosierDocumentId) {
    throw rtl::Exception("Невалиден идентификатор на документ!");
  }
  CheckDocumentEmployee(document.FEmpId, input.FEmpId);
  // Only an empty number is filled in, so a document that already has one keeps it and takes
  // nothing from the series. This follows the id check, so a POST refused there asks for no
  // number.
  if (document.FDocumentNo.empty()) {
    document.FDocumentNo = NextDocumentNo(input);
  }
  // The client receives the whole input, including the number just written into its document.
  const int32_t id = GetWebMethodsClient(input.FDbConfigId)->SaveEddosierDocument(&input);
  FJsonResultObject = TJsonResultObject::Create(std::to_string(id), true);
  if (MethodType == web::TMethodType::mtPut) FResponseCode = 201;
  return true;
}

std::string TEddosierDocumentProcessor::NextDocumentNo(
    const TEddosierDocumentPutInputData& InputData) {
  std::shared_ptr<IDataSnapServerMethodsHubWeb> hub = GetServerMethodsClient(InputData, true);
  // The series runs per unit, so the employee's unit has to be known before a number can be
  // requested.
  const int32_t unit_id = hub->GetOthersDataSnap()->GetUnit(InputData.FEmpId, false);
  const std::unique_ptr<TSerialNumData> serial =
      hub->GetOthersDataSnap()->GetSerial(kEddosierDocumentSerialId, unit_id, true, 0);
  // Without a number the document would be saved unnumbered: refuse it.
  if (!serial) throw EKavetWebMethodException("GetSerial returned null");
  return serial->FStrValue;
}

}  // namespace kavet
