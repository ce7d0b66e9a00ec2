#pragma once
// GET, DELETE /employees/*/docs/* and GET, PUT, POST /employees/*/docs: the
// employee's document store. A save checks that the document belongs to the
// path's employee; a PUT answers 201, a POST the portal's own status.

#include "gateway/processor_base/generic_web_request_processor.h"
#include "web_model/input_data/document_input_data.h"

namespace kavet {

using TEmployeeDocumentProcessorBase = TEmployeeProcessorBase<TWebMethodEmpIdInputData>;

class TEmployeeDocumentProcessor : public TEmployeeDocumentProcessorBase {
  RTL_CLASS(TEmployeeDocumentProcessor, TEmployeeDocumentProcessorBase)

 public:
  using TEmployeeDocumentProcessorBase::TEmployeeDocumentProcessorBase;

  bool ProcessGetRequest(TWebMethodEmpIdInputData* InputData) override;
  bool ProcessPutRequest(TWebMethodEmpIdInputData* InputData) override;
  bool ProcessPostRequest(TWebMethodEmpIdInputData* InputData) override;
  bool ProcessDeleteRequest(TWebMethodEmpIdInputData* InputData) override;

 private:
  bool SaveDocument(TWebMethodEmpIdInputData* InputData, web::TMethodType MethodType);
};

}  // namespace kavet
