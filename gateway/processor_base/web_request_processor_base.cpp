#include "gateway/processor_base/web_request_processor_base.h"

#include <utility>

namespace kavet {

TWebRequestProcessorBase::TWebRequestProcessorBase(
    THandleRequestOptions AOptions, std::shared_ptr<IKavetServerClient> AServerClient,
    std::shared_ptr<IWebLogManager> AWebLogManager)
    : FServerClient(std::move(AServerClient)),
      FWebLogManager(std::move(AWebLogManager)),
      FOptions(AOptions) {}

TWebRequestProcessorBase::~TWebRequestProcessorBase() = default;

std::unique_ptr<TJsonResultObject> TWebRequestProcessorBase::ExtractJsonResult() {
  return std::move(FJsonResultObject);
}

}  // namespace kavet
