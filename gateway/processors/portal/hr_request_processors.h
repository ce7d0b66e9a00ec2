#pragma once
// The employees' HR requests: GET /hrrequests lists them, /hrrequests/*
// reads, saves and deletes one. A request the server does not find, or a
// save the server answers with no id, is 404.

#include "gateway/processors/portal/portal_call_processors.h"

namespace kavet {

using TGetEmpHRRequestsProcessorBase = TPortalProcessorBase<TGetEmpHRRequestsInputData>;

class TGetEmpHRRequestsProcessor : public TGetEmpHRRequestsProcessorBase {
  RTL_CLASS(TGetEmpHRRequestsProcessor, TGetEmpHRRequestsProcessorBase)

 public:
  using TGetEmpHRRequestsProcessorBase::TGetEmpHRRequestsProcessorBase;
  static const std::vector<TDatasetToJsonMapper>& FieldMappings();
  bool ProcessGetRequest(TGetEmpHRRequestsInputData* InputData) override;
};

using TEmpHRRequestProcessorBase =
    TGenericWebRequestProcessor<TGetDelEmpHRRequestInputData, TPutPostEmpHRRequestInputData,
                                TPutPostEmpHRRequestInputData, TGetDelEmpHRRequestInputData>;

class TEmpHRRequestProcessor : public TEmpHRRequestProcessorBase {
  RTL_CLASS(TEmpHRRequestProcessor, TEmpHRRequestProcessorBase)

 public:
  using TEmpHRRequestProcessorBase::TEmpHRRequestProcessorBase;
  bool ProcessGetRequest(TGetDelEmpHRRequestInputData* InputData) override;
  bool ProcessPutRequest(TPutPostEmpHRRequestInputData* InputData) override;
  bool ProcessPostRequest(TPutPostEmpHRRequestInputData* InputData) override;
  bool ProcessDeleteRequest(TGetDelEmpHRRequestInputData* InputData) override;

 private:
  bool SaveRequest(TPutPostEmpHRRequestInputData* InputData);
};

}  // namespace kavet
