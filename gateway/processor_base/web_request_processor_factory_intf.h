#pragma once
// The processor factory as the request handler and the service host see it:
// it makes a new processor of a route's class, wired to the process-wide
// services it was given. The web module is handed its factory when it is
// made, so a program chooses its processors (the real ones, or those of a
// test) without a process-wide definition.

#include <memory>

#include "core/log/web_log_manager_intf.h"
#include "gateway/processor_base/handle_request_options.h"
#include "gateway/processor_base/web_request_processor_base.h"

namespace kavet {

class IWebRequestProcessorFactory {
 public:
  virtual ~IWebRequestProcessorFactory() = default;

  // A new processor of that class, owned by the caller. Raises
  // EKavetWebMethodException for a nil class or one the factory does not know.
  virtual std::unique_ptr<TWebRequestProcessorBase> CreateProcessor(
      const TWebRequestProcessorClass& ProcessorClass, THandleRequestOptions Options) = 0;
  // Replace the services handed to every processor made afterwards.
  virtual void SetServerClient(std::shared_ptr<IKavetServerClient> ServerClient) = 0;
  virtual void SetWebLogManager(std::shared_ptr<IWebLogManager> WebLogManager) = 0;
};

}  // namespace kavet
