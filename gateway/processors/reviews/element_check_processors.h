#pragma once
// The two checks of a review element: whether it may still be edited, and
// whether an element of a type and name exists.

#include "gateway/processor_base/generic_web_request_processor.h"
#include "web_model/input_data/performance_input_data.h"

namespace kavet {

using TCheckElementProcessorBase =
    TGenericWebRequestProcessor<TElementWebInputData, TWebMethodInputData, TWebMethodInputData,
                                TWebMethodInputData>;

// GET /iselementeditable: true or false. An id of 0 or -1 names no element
// and is refused without a server call; a failed call is an error envelope
// without a message (the reason goes to the log).
class TCheckElementProcessor : public TCheckElementProcessorBase {
  RTL_CLASS(TCheckElementProcessor, TCheckElementProcessorBase)

 public:
  using TCheckElementProcessorBase::TCheckElementProcessorBase;
  bool ProcessGetRequest(TElementWebInputData* InputData) override;
};

// GET /elementexist: the server's answer as a JSON number. The checks are
// those of the input's own database, which the call then uses.
class TElementExistProcessor : public TWebRequestProcessorBase {
  RTL_CLASS(TElementExistProcessor, TWebRequestProcessorBase)

 public:
  using TWebRequestProcessorBase::TWebRequestProcessorBase;

  bool ProcessRequest(TWebMethodBaseInputData* InputData, web::TMethodType MethodType,
                      const std::string& EntityType, const std::string& EntityType2) override;
};

}  // namespace kavet
