#pragma once
// /emails and /emails/*: the e-mail messages of the portal: the list, one
// message, saving (PUT changes one, POST adds one) and deleting. A message
// without subject, body or recipients is refused before it reaches the
// server.

#include "gateway/processor_base/generic_web_request_processor.h"
#include "web_model/input_data/portal_input_data.h"

namespace kavet {

using TEmailMessageProcessorBase =
    TGenericWebRequestProcessor<TWebMethodInputData, TSaveEmailMessageInputData,
                                TSaveEmailMessageInputData, TGetDeleteEmailMessageInputData>;

class TEmailMessageProcessor : public TEmailMessageProcessorBase {
  RTL_CLASS(TEmailMessageProcessor, TEmailMessageProcessorBase)

 public:
  using TEmailMessageProcessorBase::TEmailMessageProcessorBase;

  bool ProcessGetRequest(TWebMethodInputData* InputData) override;
  bool ProcessPutRequest(TSaveEmailMessageInputData* InputData) override;
  bool ProcessPostRequest(TSaveEmailMessageInputData* InputData) override;
  bool ProcessDeleteRequest(TGetDeleteEmailMessageInputData* InputData) override;

 private:
  bool SaveMessage(TSaveEmailMessageInputData& InputData, bool Put);
  bool ValidMessage(const std::string& EntityData);
};

}  // namespace kavet
