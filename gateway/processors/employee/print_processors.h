#pragma once
// The two printouts: a leave request's document as PDF bytes, and the
// form-76 sheets of a group of employees.

#include "gateway/processor_base/generic_web_request_processor.h"
#include "web_model/input_data/portal_input_data.h"

namespace kavet {

using TPrintEmpAbsProcessorBase =
    TGenericWebRequestProcessor<TWebMethodInputData, TWebMethodInputData, TPostPrintEmpAbsInputData,
                                TWebMethodInputData>;

// POST /printemployeeabsence: the document as Base64 text.
class TPrintEmpAbsProcessor : public TPrintEmpAbsProcessorBase {
  RTL_CLASS(TPrintEmpAbsProcessor, TPrintEmpAbsProcessorBase)

 public:
  using TPrintEmpAbsProcessorBase::TPrintEmpAbsProcessorBase;
  bool ProcessPostRequest(TPostPrintEmpAbsInputData* InputData) override;
};

using TPostPrintPresentForm76ProcessorBase =
    TGenericWebRequestProcessor<TWebMethodEmpIdInputData, TWebMethodEmpIdInputData,
                                TPrintPresentForm76InputData, TWebMethodEmpIdInputData>;

// POST /printpresentform76: the server's text as a JSON string.
class TPostPrintPresentForm76Processor : public TPostPrintPresentForm76ProcessorBase {
  RTL_CLASS(TPostPrintPresentForm76Processor, TPostPrintPresentForm76ProcessorBase)

 public:
  using TPostPrintPresentForm76ProcessorBase::TPostPrintPresentForm76ProcessorBase;
  bool ProcessPostRequest(TPrintPresentForm76InputData* InputData) override;
};

}  // namespace kavet
