/*
 * Fetches a document by its signing request and saves a batch of signed documents. The batch goes
 * through one client, document by document, and the answer lists one result for each in the order
 * received.
 */
#include "gateway/processors/documents/eddosier_document_by_request_processor.h"

#include "appserver_client/server_methods/kavet_web_methods_intf.h"
#include "web_model/efile/eddosier_multi_sign_document.h"

namespace kavet {

bool TGetPutEddosierDocumentByRequestProcessor::ProcessGetRequest(
    TGetEddosierDocumentByRequestInputData* InputData) {
  FJsonResultObject = TJsonResultObject::Create(
      GetWebMethodsClient(InputData->FDbConfigId)->GetEddosierDocumentByRequestId(InputData), true);
  return true;
}

bool TGetPutEddosierDocumentByRequestProcessor::ProcessPutRequest(
    TEddosierMultiSignDocumentPutInputData* InputData) {
  std::shared_ptr<IKavetWebMethods> client = GetWebMethodsClient(InputData->FDbConfigId);
  json::Value results = json::Value::NewArray();
  for (const auto& document : InputData->FDocuments) {
    // The database the checks chose, not the one the parser copied.
    document->FDbId = InputData->FDbId;
    TEddosierMultiSignDocument result;
    // Failure is the starting value, so a throw or an id below 1 leaves it in place.
    result.FSignStatus = efdmssFailure;
    try {
      result.FDocumentId = client->SaveEddosierDocument(document.get());
      if (result.FDocumentId > 0) result.FSignStatus = edmssSucess;
    } catch (const std::exception& e) {
      // A throw skips the assignment in the try block, so the id is taken from the request
      // instead.
      result.FDocumentId = document->FEddosierDocumentId;
      LogMessage(rtl::Format("SaveEddosierDocument exception: %s", e.what()));
    }
    results.Add(result.ToJson());
  }
  FJsonResultObject = TJsonResultObject::Create(std::move(results));
  return true;
}

}  // namespace kavet
