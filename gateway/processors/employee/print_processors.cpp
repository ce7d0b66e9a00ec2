/*
 * Forwards two kinds of print request to the application server and returns each answer as a
 * single JSON string: the document's bytes encoded as Base64, or the server's text unchanged.
 */
#include "gateway/processors/employee/print_processors.h"

#include <iterator>

#include "appserver_client/server_methods/server_methods_hub.h"
#include "core/helpers/base64.h"

namespace kavet {

bool TPrintEmpAbsProcessor::ProcessPostRequest(TPostPrintEmpAbsInputData* InputData) {
  if (!ValidateAppId(InputData)) return false;
  // Exactly these two ids are refused before the server is asked; any other value goes on to the
  // print call.
  if (InputData->FTemplateId == 0 || InputData->FTemplateId == -1) {
    // Said, so that the refusal does not go out as "no error" without text.
    return SetError("Invalid template id", TWebResponseError::wreInvalidRequest);
  }
  TPrintEmpAbsInputData request;
  request.FAbsId = InputData->FAbsId;
  request.FTemplateId = InputData->FTemplateId;
  // Success is reported through this output argument, separately from the returned stream, and
  // both are tested below.
  bool printed = false;
  const TMemoryStreamPtr document = GetServerMethodsClient(*InputData, true)
                                        ->GetWebPortalDataSnap()
                                        ->PrintEmpAbs(&request, printed);
  // A printout reported without its bytes is no printout either.
  if (!printed || !document) {
    FErrorMessage = "Не е получен генериран pdf";
    return false;
  }
  // The named copy keeps the bytes alive while the span points at them. The length comes from
  // size(), so zero bytes inside the document do not cut it short.
  const std::string bytes = document->str();
  FJsonResultObject = TJsonResultObject::Create(json::Value(EncodeBase64(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))));
  return true;
}

bool TPostPrintPresentForm76Processor::ProcessPostRequest(TPrintPresentForm76InputData* InputData) {
  // A named local, since the call takes the wrapper's address.
  const TIntegerArrayWrapper employees(InputData->FEmpIds);
  const std::string text =
      GetServerMethodsClient(*InputData, true)
          ->GetWebPortalDataSnap()
          ->GetPrintPresentForm76(&employees, InputData->FTemplateId, InputData->FManagerName,
                                  InputData->FAtMonth, InputData->FCompanyName);
  FJsonResultObject = TJsonResultObject::Create(json::Value(text));
  return true;
}

}  // namespace kavet
