#pragma once
// The base of every request processor, as far as the request handler and the
// processor factory meet it: the route's options, the status code the
// processor asks for, the envelope it hands over, and the one operation that
// runs a request. The shared checks and the application-server access of the
// processors are built on top of this.

#include <memory>
#include <string>

#include "core/shared/web_log_manager_intf.h"
#include "gateway/processor_base/handle_request_options.h"
#include "platform/rtl/class_ref.h"
#include "platform/web/web_request.h"
#include "web_model/envelope/json_result_object.h"
#include "web_model/input_data/web_method_input_data.h"

namespace kavet {

// The gateway's entry to the application server (its operations arrive with
// the application-server client).
class IKavetServerClient;

class TWebRequestProcessorBase {
  RTL_ROOT_CLASS(TWebRequestProcessorBase)

 public:
  TWebRequestProcessorBase(THandleRequestOptions AOptions,
                           std::shared_ptr<IKavetServerClient> AServerClient,
                           std::shared_ptr<IWebLogManager> AWebLogManager);
  virtual ~TWebRequestProcessorBase();

  TWebRequestProcessorBase(const TWebRequestProcessorBase&) = delete;
  TWebRequestProcessorBase& operator=(const TWebRequestProcessorBase&) = delete;

  // Runs the request; true when it succeeded. On a normal return the
  // processor holds an envelope (success or error) for the handler.
  virtual bool ProcessRequest(TWebMethodBaseInputData* InputData, web::TMethodType MethodType,
                              const std::string& EntityType, const std::string& EntityType2) = 0;

  // Hands the envelope over to the caller and leaves the processor without
  // one (nullptr when it holds none).
  std::unique_ptr<TJsonResultObject> ExtractJsonResult();

  std::shared_ptr<IKavetServerClient> FServerClient;
  std::shared_ptr<IWebLogManager> FWebLogManager;
  // The HTTP status the processor asks for; 0 leaves the choice to the handler.
  int FResponseCode = 0;
  std::unique_ptr<TJsonResultObject> FJsonResultObject;
  // The route's options for the request method.
  THandleRequestOptions FOptions;
};

// Routes and the processor factory name processors by their class.
using TWebRequestProcessorClass = rtl::TClassRef<TWebRequestProcessorBase>;

}  // namespace kavet
