#pragma once
// POST /login: signs a user in. Portal applications (the portal and the
// performance-review application) log in through the portal methods of
// the server, after the portal database is initialised; the others through
// the web-module methods. A refused login answers 401.

#include "gateway/processor_base/generic_web_request_processor.h"
#include "web_model/input_data/portal_input_data.h"

namespace kavet {

using TWebLoginProcessorBase = TGenericWebRequestProcessor<TWebMethodInputData, TWebMethodInputData,
                                                           TWebLoginInputData, TWebMethodInputData>;

class TWebLoginProcessor : public TWebLoginProcessorBase {
  RTL_CLASS(TWebLoginProcessor, TWebLoginProcessorBase)

 public:
  using TWebLoginProcessorBase::TWebLoginProcessorBase;

  bool ProcessPostRequest(TWebLoginInputData* InputData) override;

 private:
  // Status 401 and the login's error type, then the exception the generic
  // base answers with.
  [[noreturn]] void RefuseLogin(const std::string& Message);
};

}  // namespace kavet
