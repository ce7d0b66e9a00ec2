#pragma once
// Two questions about the electronic file, one server call each: the
// documents waiting for the employee's signature, and whether a user has an
// electronic file.

#include "gateway/processor_base/generic_web_request_processor.h"
#include "web_model/input_data/document_input_data.h"
#include "web_model/input_data/employee_input_data.h"

namespace kavet {

using TGetEDocsToSignProcessorBase = TEmployeeProcessorBase<TEDocsToSignInputData>;

// GET /employees/*/edocstosign: the server's list as it comes.
class TGetEDocsToSignProcessor : public TGetEDocsToSignProcessorBase {
  RTL_CLASS(TGetEDocsToSignProcessor, TGetEDocsToSignProcessorBase)

 public:
  using TGetEDocsToSignProcessorBase::TGetEDocsToSignProcessorBase;
  bool ProcessGetRequest(TEDocsToSignInputData* InputData) override;
};

using TGetUserHasEDossierProcessorBase =
    TGenericWebRequestProcessor<TGetUserHasEDossierInputData, TWebMethodInputData,
                                TWebMethodInputData, TWebMethodInputData>;

// GET /userHasEDossier: true or false. A failed question is logged and
// answered with the base's error envelope.
class TGetUserHasEDossierProcessor : public TGetUserHasEDossierProcessorBase {
  RTL_CLASS(TGetUserHasEDossierProcessor, TGetUserHasEDossierProcessorBase)

 public:
  using TGetUserHasEDossierProcessorBase::TGetUserHasEDossierProcessorBase;
  bool ProcessGetRequest(TGetUserHasEDossierInputData* InputData) override;
};

}  // namespace kavet
