#pragma once
// GET and PUT /edoc: a document by the id of its signing request, and the
// signing of several documents in one request. Each document of a
// multi-sign is saved on its own: one that fails is reported with sign
// status 2 and its own id, and the others go on.

#include "gateway/processor_base/generic_web_request_processor.h"
#include "web_model/input_data/document_input_data.h"

namespace kavet {

using TGetPutEddosierDocumentByRequestProcessorBase =
    TGenericWebRequestProcessor<TGetEddosierDocumentByRequestInputData,
                                TEddosierMultiSignDocumentPutInputData, TWebMethodInputData,
                                TWebMethodInputData>;

class TGetPutEddosierDocumentByRequestProcessor
    : public TGetPutEddosierDocumentByRequestProcessorBase {
  RTL_CLASS(TGetPutEddosierDocumentByRequestProcessor,
            TGetPutEddosierDocumentByRequestProcessorBase)

 public:
  using TGetPutEddosierDocumentByRequestProcessorBase::
      TGetPutEddosierDocumentByRequestProcessorBase;

  bool ProcessGetRequest(TGetEddosierDocumentByRequestInputData* InputData) override;
  bool ProcessPutRequest(TEddosierMultiSignDocumentPutInputData* InputData) override;
};

}  // namespace kavet
