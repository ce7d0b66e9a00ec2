#pragma once
// PUT /signingstatus/*: the cloud-signing service reports a signature's
// state. The state always goes to the first configured database, whatever
// the request names. The service is answered with success in any case (data
// true when the update went through, false when it failed); a failure is
// logged so that it is not lost.

#include "gateway/processor_base/web_request_processor_base.h"

namespace kavet {

class TEdossierCloudSigningProcessor : public TWebRequestProcessorBase {
  RTL_CLASS(TEdossierCloudSigningProcessor, TWebRequestProcessorBase)

 public:
  using TWebRequestProcessorBase::TWebRequestProcessorBase;

  bool ProcessRequest(TWebMethodBaseInputData* InputData, web::TMethodType MethodType,
                      const std::string& EntityType, const std::string& EntityType2) override;
};

}  // namespace kavet
