#pragma once
// The response an action fills. Nothing is sent that the action did not set:
// the status defaults to 200, and without a content type the answer goes out
// with no Content-Type header at all.

#include <string>
#include <string_view>

#include "platform/web/name_value.h"

namespace web {

struct TWebResponse {
  int StatusCode = 200;
  // Empty: no Content-Type header.
  std::string ContentType;
  // The body as text (UTF-8), sent as it stands.
  std::string Content;
  // Extra headers. The server frames the body itself, so Content-Length and
  // Transfer-Encoding given here are not sent.
  TNameValueList CustomHeaders;

  // Replaces a header of that name (compared without regard to case) or adds it.
  void SetCustomHeader(std::string_view name, std::string value);
};

}  // namespace web
