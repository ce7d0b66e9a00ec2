#pragma once
// The response an action fills. Nothing is sent that the action did not set:
// the status defaults to 200, and without a content type the answer goes out
// with no Content-Type header at all.

#include <memory>
#include <string>
#include <string_view>

#include "platform/web/name_value.h"
#include "platform/web/web_deferral.h"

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

  // Leaves the answer open, to be finished later on another thread (see
  // web_deferral.h), when the server lets this response wait; an empty
  // deferral when the caller needs the answer on return. The action treats
  // the request as handled and returns at once, touching neither the
  // request's response nor raising after it.
  TWebDeferral Defer();

  // Set by the server when the answer may wait; no part of the answer.
  std::weak_ptr<TWebPendingAnswer> Pending;
};

}  // namespace web
