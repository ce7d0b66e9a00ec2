#pragma once
// One request method of a route: everything the route hands the request
// handler for a request of that method, as one object.

#include <string>

#include "gateway/counters/rest_service_performance_counters.h"
#include "gateway/processor_base/handle_request_options.h"
#include "gateway/processor_base/web_request_processor_base.h"
#include "platform/web/web_request.h"
#include "web_model/input_data/web_method_input_data.h"

namespace kavet {

struct TRouteMethod {
  web::TMethodType MethodType = web::TMethodType::mtAny;
  TWebMethodBaseInputDataClass InputDataClass;
  TWebRequestProcessorClass ProcessorClass;
  THandleRequestOptions Options;
  TRestServicePerformanceCounters Counter = {};
  // Entity class names handed on to the processor; empty when the route
  // names none.
  std::string EntityType;
  std::string EntityType2;
};

}  // namespace kavet
