#pragma once
// The bytes of an answer on the wire: the status line, the action's headers,
// its content type when it set one, the connection's fate, and the body framed
// by Content-Length. Nothing is added that the action did not ask for: no
// Date, no Server, no default content type.

#include <string>

#include "platform/web/web_response.h"

namespace web {

struct TAnswerFraming {
  // An answer to HEAD: the length of the body it would have, but no body.
  bool HeadRequest = false;
  // Whether the connection stays open after this answer.
  bool KeepAlive = true;
  // The request's version: an HTTP/1.0 client is told of keep-alive.
  int RequestVersion = 11;
};

std::string WriteHttpResponse(const TWebResponse& response, const TAnswerFraming& framing);

// An answer made by the server itself (a refused request): the status alone,
// an empty body, and the connection closed.
std::string WriteBareHttpResponse(int status);

// "HTTP/1.1 100 Continue", sent before the body of a request that asks for it.
const std::string& ContinueInterimResponse();

}  // namespace web
