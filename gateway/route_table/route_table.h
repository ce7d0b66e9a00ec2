#pragma once
// The gateway's REST interface: every route with its path pattern, its method
// type and, for each request method it serves, what it hands the request
// handler. Routes are matched in table order and the first match wins, so a
// longer pattern is listed before a shorter one that would also match it
// ("*" matches "/" too).

#include <string>
#include <vector>

#include "gateway/request_handler/route_method.h"
#include "platform/web/web_request.h"

namespace kavet {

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
