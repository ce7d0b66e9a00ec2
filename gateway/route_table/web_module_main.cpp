/*
 * Turns the route table into actions of the web module. The constructor registers the default
 * action and one closure for each table row, which binds that row and a share of the processor
 * factory. A matched request goes through RouteHandlerAction, which looks up the row's entry for
 * the request method and passes it on to TKavetWebRequestHandler. Bad requests and refusals are
 * both answered through ReturnErrorResponse, so they share one error shape. The handlers are
 * static and work only from their arguments.
 */
#include "gateway/route_table/web_module_main.h"

#include "gateway/log/web_log_manager.h"
#include "gateway/request_handler/kavet_web_request_handler.h"
#include "gateway/route_table/route_table.h"
#include "platform/rtl/exceptions.h"
#include "web_model/envelope/web_response_error.h"

namespace kavet {

TWebModuleMain::TWebModuleMain(std::shared_ptr<IWebRequestProcessorFactory> ProcessorFactory) {
  // Tested here because the route closures dereference the factory without a check of their own; a
  // null one would otherwise show only when a request arrives.
  if (!ProcessorFactory) {
    throw rtl::EArgumentNilException("TWebModuleMain: no processor factory");
  }
  AddAction({"DefaultHandlerAction", "/", web::TMethodType::mtAny, true, &DefaultHandlerAction});
  for (const TRoute& route : GetRouteTable()) {
    // The table lives as long as the process, so the action may hold on to
    // it; every action holds a share of the factory.
    AddAction({route.PathPattern, route.PathPattern, route.MethodType, false,
               [&route, ProcessorFactory](const web::TWebModule&, const web::TWebRequest& Request,
                                          web::TWebResponse& Response, bool&) {
                 RouteHandlerAction(route, *ProcessorFactory, Request, Response);
               }});
  }
  SetLogProc(&WebModuleException);
  SetRefusalProc(&ReturnRefusal);
}

void TWebModuleMain::DefaultHandlerAction(const web::TWebModule&, const web::TWebRequest&,
                                          web::TWebResponse& Response, bool&) {
  ReturnBadRequest(Response);
}

void TWebModuleMain::ReturnBadRequest(web::TWebResponse& Response) {
  TKavetWebRequestHandler::ReturnErrorResponse(Response, 400, "Bad Request!",
                                               TWebResponseError::wreInvalidRequest);
}

// Status and message vary with the refusal, but the error type in the envelope stays the one
// ReturnBadRequest uses.
void TWebModuleMain::ReturnRefusal(int StatusCode, const std::string& Message,
                                   web::TWebResponse& Response) {
  TKavetWebRequestHandler::ReturnErrorResponse(Response, StatusCode, Message,
                                               TWebResponseError::wreInvalidRequest);
}

void TWebModuleMain::WebModuleException(const std::string& Line) {
  GetWebLogManager()->AddLog(Line);
}

void TWebModuleMain::RouteHandlerAction(const TRoute& Route,
                                        IWebRequestProcessorFactory& ProcessorFactory,
                                        const web::TWebRequest& Request,
                                        web::TWebResponse& Response) {
  const TRouteMethod* method = Route.FindMethod(Request.MethodType());
  // FindMethod gives nullptr for a method the row does not list, so this test must come before
  // *method is used below.
  if (method == nullptr) {
    ReturnBadRequest(Response);
    return;
  }
  TKavetWebRequestHandler::HandleRequest(Request, *method, ProcessorFactory, Response);
}

}  // namespace kavet
