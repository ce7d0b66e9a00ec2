#include "gateway/processors/reviews/element_check_processors.h"

#include "appserver_client/server_methods/server_methods_hub.h"

namespace kavet {

bool TCheckElementProcessor::ProcessGetRequest(TElementWebInputData* InputData) {
  if (InputData->FId == 0 || InputData->FId == -1) return false;
  try {
    const bool editable = GetWebMethodsClient(InputData->FDbConfigId)->IsElementEditable(InputData);
    FJsonResultObject = TJsonResultObject::Create(editable ? "true" : "false", true);
    return true;
  } catch (const std::exception& e) {
    if (FErrorType == TWebResponseError::wreNone) FErrorType = TWebResponseError::wreInvalidRequest;
    LogMessage(e.what());
    return false;
  }
}

bool TElementExistProcessor::ProcessRequest(TWebMethodBaseInputData* InputData,
                                            web::TMethodType MethodType, const std::string&,
                                            const std::string&) {
  if (MethodType != web::TMethodType::mtGet) return false;
  // The input's class, application and database, then the connection of the
  // input's own database, which the call below uses: checking another
  // database's connection instead would leave this one unconnected on a
  // fresh or reconnecting gateway, and the call would fail.
  if (!ValidateInputData(InputData)) return false;
  auto* input = static_cast<TWebMethodInputData*>(InputData);
  try {
    auto* element = dynamic_cast<TElementExistInputData*>(input);
    if (element == nullptr) {
      throw rtl::EArgumentException(
          rtl::Format("%s: InputData must be TElementExistInputData!", ClassName()));
    }
    const int32_t found =
        GetServerMethodsClient(*input, true)->GetPerformanceReview()->ElementExist(element);
    FJsonResultObject = TJsonResultObject::Create(std::to_string(found), true);
    return true;
  } catch (const std::exception& e) {
    // The handler would otherwise answer 500 without a word: the client gets
    // the logged reason.
    const std::string message =
        rtl::Format("TElementExistProcessor.ProcessRequest exception: %s", e.what());
    LogMessage(message);
    return SetError(message, TWebResponseError::wreInvalidRequest);
  }
}

}  // namespace kavet
