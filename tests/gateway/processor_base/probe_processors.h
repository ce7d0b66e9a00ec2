#pragma once
// Processors written for the tests of the bases, in the way real processors
// are written, with each method's operation given by the test: they run the
// bases' checks and error handling against a real client object and the
// simulator.

#include <functional>
#include <memory>
#include <string>

#include "gateway/processor_base/generic_web_request_processor.h"
#include "tests/support/recording_log.h"

namespace kavet::testing_support {

// An operation of a probe: it receives the processor and the input.
template <class TSelf>
using TProbeOperation = std::function<bool(TSelf& Self, TWebMethodInputData* Input)>;

// GET takes TWebMethodInputData, PUT the employee input (PUT is never
// overridden), POST and DELETE TWebMethodInputData.
using TProbeBase = TGenericWebRequestProcessor<TWebMethodInputData, TWebMethodEmpIdInputData,
                                               TWebMethodInputData, TWebMethodInputData>;

class TProbeProcessor : public TProbeBase {
  RTL_CLASS(TProbeProcessor, TProbeBase)

 public:
  using TProbeBase::TProbeBase;

  TProbeOperation<TProbeProcessor> OnGet;
  TProbeOperation<TProbeProcessor> OnPost;
  std::function<void()> OnBefore;

  bool ProcessGetRequest(TWebMethodInputData* Input) override {
    if (OnGet) return OnGet(*this, Input);
    FJsonResultObject = TJsonResultObject::Create(json::Value("ok"));
    return true;
  }
  bool ProcessPostRequest(TWebMethodInputData* Input) override { return OnPost(*this, Input); }
  void BeforeProcessRequest(TWebMethodBaseInputData*, web::TMethodType, const std::string&,
                            const std::string&) override {
    if (OnBefore) OnBefore();
  }
};

using TProbeEmployeeBase = TEmployeeProcessorBase<TWebMethodEmpIdInputData>;

class TProbeEmployeeProcessor : public TProbeEmployeeBase {
  RTL_CLASS(TProbeEmployeeProcessor, TProbeEmployeeBase)

 public:
  using TProbeEmployeeBase::TProbeEmployeeBase;

  bool ProcessGetRequest(TWebMethodEmpIdInputData* Input) override {
    FJsonResultObject = TJsonResultObject::Create(json::Value(Input->FEmpId));
    return true;
  }
};

}  // namespace kavet::testing_support
