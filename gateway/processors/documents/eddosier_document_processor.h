#pragma once
// GET, PUT, DELETE /employees/*/edocs/* and GET, POST /employees/*/edocs:
// the documents of the employee's electronic file. The routes bring the
// narrower input classes; the operations tell them apart. A save checks that
// the document belongs to the path's employee (and, for a new document, that
// it carries no id of its own) and numbers a document that has no number.

#include "gateway/processor_base/generic_web_request_processor.h"
#include "web_model/input_data/document_input_data.h"

namespace kavet {

using TEddosierDocumentProcessorBase = TEmployeeProcessorBase<TWebMethodEmpIdInputData>;

class TEddosierDocumentProcessor : public TEddosierDocumentProcessorBase {
  RTL_CLASS(TEddosierDocumentProcessor, TEddosierDocumentProcessorBase)

 public:
  using TEddosierDocumentProcessorBase::TEddosierDocumentProcessorBase;

  bool ProcessGetRequest(TWebMethodEmpIdInputData* InputData) override;
  // 201 with the saved document's id.
  bool ProcessPutRequest(TWebMethodEmpIdInputData* InputData) override;
  // The portal's own status (200) with the new document's id.
  bool ProcessPostRequest(TWebMethodEmpIdInputData* InputData) override;
  bool ProcessDeleteRequest(TWebMethodEmpIdInputData* InputData) override;

 private:
  bool SaveDocument(TWebMethodEmpIdInputData* InputData, web::TMethodType MethodType);
  // The next number of the employee unit's document series.
  std::string NextDocumentNo(const TEddosierDocumentPutInputData& InputData);
};

}  // namespace kavet
