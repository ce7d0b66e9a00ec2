#pragma once
// The web module of the gateway: the default route, then the route table,
// each route handing its request to the request handler with the arguments of
// the request's method, and the exception handler of the whole road.

#include <string>

#include "platform/web/web_module.h"
#include "platform/web/web_request.h"
#include "platform/web/web_response.h"

namespace kavet {

struct TRoute;

class TWebModuleMain : public web::TWebModule {
 public:
  // The default route ("/", any method) first, then every route in table
  // order. The module keeps no state of its own: one instance serves all
  // requests at once.
  TWebModuleMain();

  // Unmatched requests and the path "/": 400 "Bad Request!".
  static void DefaultHandlerAction(const web::TWebModule& Sender, const web::TWebRequest& Request,
                                   web::TWebResponse& Response, bool& Handled);
  // Status 400 with the error envelope {"code":1,"message":"Bad Request!"},
  // no content type; neither timed nor logged.
  static void ReturnBadRequest(web::TWebResponse& Response);
  // Receives "*Exception in thread %u: %s" for an exception that left a
  // route (the web layer answers it with a bare 500) and logs it.
  static void WebModuleException(const std::string& Line);

 private:
  static void RouteHandlerAction(const TRoute& Route, const web::TWebRequest& Request,
                                 web::TWebResponse& Response);
};

}  // namespace kavet
