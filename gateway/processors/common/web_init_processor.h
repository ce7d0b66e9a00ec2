#pragma once
// POST /init: prepares a database for the calling application. A portal
// application initialises the portal database on the server (once per
// connection; a repeated call gets the server's date and a warning), any
// other application receives the server's initialisation data. The database
// password of that data is never sent: any caller may ask for /init.

#include <memory>

#include "gateway/processor_base/web_request_processor_base.h"
#include "web_model/return_data/web_method_return_data.h"

namespace kavet {

class TWebInitProcessor : public TWebRequestProcessorBase {
  RTL_CLASS(TWebInitProcessor, TWebRequestProcessorBase)

 public:
  using TWebRequestProcessorBase::TWebRequestProcessorBase;

  bool ProcessRequest(TWebMethodBaseInputData* InputData, web::TMethodType MethodType,
                      const std::string& EntityType, const std::string& EntityType2) override;

 private:
  std::unique_ptr<TWebInitReturnData> InitPortalClient(IDataSnapServerMethodsHubWeb& Hub,
                                                       const TWebMethodInputData& InputData);
};

}  // namespace kavet
