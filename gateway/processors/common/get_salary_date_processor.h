/*
 * Declares a handler that overrides only GET on the generic processor base, with the common input
 * type in all four request slots because the request has no input type of its own.
 */
#pragma once
// GET /salarydate: the application server's salary date as "yyyy-MM-dd".

#include "gateway/processor_base/generic_web_request_processor.h"

namespace kavet {

using TGetSalaryDateProcessorBase =
    TGenericWebRequestProcessor<TWebMethodInputData, TWebMethodInputData, TWebMethodInputData,
                                TWebMethodInputData>;

class TGetSalaryDateProcessor : public TGetSalaryDateProcessorBase {
  RTL_CLASS(TGetSalaryDateProcessor, TGetSalaryDateProcessorBase)

 public:
  using TGetSalaryDateProcessorBase::TGetSalaryDateProcessorBase;

  bool ProcessGetRequest(TWebMethodInputData* InputData) override;
};

}  // namespace kavet
