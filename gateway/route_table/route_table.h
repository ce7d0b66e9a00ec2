#pragma once
// The gateway's REST interface: every route with its path pattern, its method
// type and, for each request method it serves, what it hands the request
// handler. Routes are matched in table order and the first match wins, so a
// longer pattern is listed before a shorter one that would also match it
// ("*" matches "/" too).

#include <string>
#include <vector>

#include "gateway/counters/rest_service_performance_counters.h"
#include "gateway/processor_base/handle_request_options.h"
#include "gateway/processor_base/web_request_processor_base.h"
#include "platform/web/web_request.h"
#include "web_model/input_data/web_method_input_data.h"

namespace kavet {

// One request method of a route and the arguments of its request handling.
struct TRouteMethod {
  TRouteMethod(web::TMethodType AMethodType, TWebMethodBaseInputDataClass AInputDataClass,
               TWebRequestProcessorClass AProcessorClass, THandleRequestOptions AOptions,
               TRestServicePerformanceCounters ACounter, std::string AEntityType = {},
               std::string AEntityType2 = {});

  web::TMethodType MethodType;
  TWebMethodBaseInputDataClass InputDataClass;
  TWebRequestProcessorClass ProcessorClass;
  THandleRequestOptions Options;
  TRestServicePerformanceCounters Counter;
  std::string EntityType;
  std::string EntityType2;
};

struct TRoute {
  std::string PathPattern;
  // mtAny: the route is tried for every request method and answers those
  // it does not serve with the bad-request answer.
  web::TMethodType MethodType;
  std::vector<TRouteMethod> Methods;

  // The row of that request method, or nullptr.
  const TRouteMethod* FindMethod(web::TMethodType RequestMethod) const;
};

// The routes in matching order (the default route is not among them).
const std::vector<TRoute>& GetRouteTable();

}  // namespace kavet
