#pragma once
// The web module of the gateway: the default route, then the route table,
// each route handing its request to the request handler with the arguments of
// the request's method, and the exception handler of the whole road.

#include <memory>
#include <string>

#include "gateway/processor_base/web_request_processor_factory_intf.h"
#include "platform/web/web_module.h"
#include "platform/web/web_request.h"
#include "platform/web/web_response.h"

namespace kavet {

struct TRoute;

class TWebModuleMain : public web::TWebModule {
 public:
  // The default route ("/", any method) first, then every route in table
  // order, each creating its processors with ProcessorFactory (never nil).
  // The module keeps no request state: one instance serves all requests at
  // once.
  explicit TWebModuleMain(std::shared_ptr<IWebRequestProcessorFactory> ProcessorFactory);

  // Unmatched requests and the path "/": 400 "Bad Request!".
  static void DefaultHandlerAction(const web::TWebModule& Sender, const web::TWebRequest& Request,
                                   web::TWebResponse& Response, bool& Handled);
  // Status 400 with the error envelope {"code":1,"message":"Bad Request!"},
  // no content type; neither timed nor logged.
  static void ReturnBadRequest(web::TWebResponse& Response);
  // A request the web layer refuses before any route sees it (a body in a
  // charset it cannot read): the error envelope with error type 1, no
  // content type; neither timed nor logged.
  static void ReturnRefusal(int StatusCode, const std::string& Message,
                            web::TWebResponse& Response);
  // Receives "*Exception in thread %u: %s" for an exception that left a
  // route (the web layer answers it with a bare 500) and logs it.
  static void WebModuleException(const std::string& Line);

 private:
  static void RouteHandlerAction(const TRoute& Route, IWebRequestProcessorFactory& ProcessorFactory,
                                 const web::TWebRequest& Request, web::TWebResponse& Response);
};

}  // namespace kavet
