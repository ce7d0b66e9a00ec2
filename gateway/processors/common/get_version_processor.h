#pragma once
// GET /version: the application server's version and the gateway's own.

#include "gateway/processor_base/generic_web_request_processor.h"

namespace kavet {

using TGetVersionProcessorBase =
    TGenericWebRequestProcessor<TWebMethodInputData, TWebMethodInputData, TWebMethodInputData,
                                TWebMethodInputData>;

class TGetVersionProcessor : public TGetVersionProcessorBase {
  RTL_CLASS(TGetVersionProcessor, TGetVersionProcessorBase)

 public:
  using TGetVersionProcessorBase::TGetVersionProcessorBase;

  bool ProcessGetRequest(TWebMethodInputData* InputData) override;

  // {"kavetsuitever": "<server>","kavetRESTver": "<gateway>"}, spaced as the
  // portal expects it; the texts are escaped as JSON strings.
  static std::string VersionText(const std::string& ServerVersion,
                                 const std::string& GatewayVersion);
};

}  // namespace kavet
