#pragma once
// GET /globalcalendar: the company's calendar of one month, one object per
// day.

#include "gateway/processor_base/generic_web_request_processor.h"
#include "web_model/input_data/portal_input_data.h"

namespace kavet {

using TGetGlobalCalendarProcessorBase =
    TGenericWebRequestProcessor<TGetGlobalCalendarInputData, TWebMethodInputData,
                                TWebMethodInputData, TWebMethodInputData>;

class TGetGlobalCalendarProcessor : public TGetGlobalCalendarProcessorBase {
  RTL_CLASS(TGetGlobalCalendarProcessor, TGetGlobalCalendarProcessorBase)

 public:
  using TGetGlobalCalendarProcessorBase::TGetGlobalCalendarProcessorBase;
  bool ProcessGetRequest(TGetGlobalCalendarInputData* InputData) override;
};

}  // namespace kavet
