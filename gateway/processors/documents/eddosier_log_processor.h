#pragma once
// GET and POST /employees/*/edlog: the audit log of the employee's
// electronic file. A posted entry must name the path's employee; a save the
// server refuses ends in an error envelope.

#include "gateway/processor_base/generic_web_request_processor.h"
#include "web_model/input_data/document_input_data.h"

namespace kavet {

using TEddosierLogProcessorBase = TEmployeeProcessorBase<TWebMethodEmpIdInputData>;

class TEddosierLogProcessor : public TEddosierLogProcessorBase {
  RTL_CLASS(TEddosierLogProcessor, TEddosierLogProcessorBase)

 public:
  using TEddosierLogProcessorBase::TEddosierLogProcessorBase;

  bool ProcessGetRequest(TWebMethodEmpIdInputData* InputData) override;
  bool ProcessPostRequest(TWebMethodEmpIdInputData* InputData) override;
};

}  // namespace kavet
