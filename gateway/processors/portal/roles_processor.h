#pragma once
// GET /roles: the user roles the portal offers. The input names no
// database, so the roles always come from the first configured one.

#include "gateway/processor_base/web_request_processor_base.h"

namespace kavet {

class TRolesProcessor : public TWebRequestProcessorBase {
  RTL_CLASS(TRolesProcessor, TWebRequestProcessorBase)

 public:
  using TWebRequestProcessorBase::TWebRequestProcessorBase;

  // A failure of the server call is logged and answered as an invalid
  // request with its text; a method other than GET with an empty text.
  bool ProcessRequest(TWebMethodBaseInputData* InputData, web::TMethodType MethodType,
                      const std::string& EntityType, const std::string& EntityType2) override;
};

}  // namespace kavet
