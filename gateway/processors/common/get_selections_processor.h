#pragma once
// GET /selections, /selections/*, /selections/*/employees: the list of
// selections, one selection, and the employees a selection picks today.

#include "gateway/processor_base/generic_web_request_processor.h"
#include "web_model/input_data/portal_input_data.h"

namespace kavet {

using TGetSelectionsProcessorBase =
    TGenericWebRequestProcessor<TWebMethodInputData, TWebMethodInputData, TWebMethodInputData,
                                TWebMethodInputData>;

class TGetSelectionsProcessor : public TGetSelectionsProcessorBase {
  RTL_CLASS(TGetSelectionsProcessor, TGetSelectionsProcessorBase)

 public:
  using TGetSelectionsProcessorBase::TGetSelectionsProcessorBase;
  bool ProcessGetRequest(TWebMethodInputData* InputData) override;
  static const std::vector<TDatasetToJsonMapper>& FieldMappings();
};

}  // namespace kavet
