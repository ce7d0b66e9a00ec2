#pragma once
// GET /dbaliases: the configured databases in the order of their ids, each
// with the configured authentication mode. Needs no application server.

#include "gateway/processor_base/web_request_processor_base.h"

namespace kavet {

class TDbAliasesProcessor : public TWebRequestProcessorBase {
  RTL_CLASS(TDbAliasesProcessor, TWebRequestProcessorBase)

 public:
  using TWebRequestProcessorBase::TWebRequestProcessorBase;

  bool ProcessRequest(TWebMethodBaseInputData* InputData, web::TMethodType MethodType,
                      const std::string& EntityType, const std::string& EntityType2) override;
};

}  // namespace kavet
