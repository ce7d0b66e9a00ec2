#include "platform/web/http_bridge.h"

#include <utility>

#include "platform/web/http_response_writer.h"

namespace web {

namespace {

// Methods that would have a server echo or tunnel what it is sent.
bool IsRefusedMethod(const std::string& method) { return method == "TRACE" || method == "CONNECT"; }

THttpAnswer Answer(const TWebResponse& response, const TAnswerFraming& framing) {
  return {WriteHttpResponse(response, framing), framing.KeepAlive};
}

THttpAnswer Status(int status, const TAnswerFraming& framing) {
  TWebResponse response;
  response.StatusCode = status;
  return Answer(response, framing);
}

}  // namespace

THttpAnswer ServeHttpRequest(const TWebModule& module, TParsedRequest request,
                             const std::string& remote_addr, bool keep_alive_allowed) noexcept {
  TAnswerFraming framing;
  framing.HeadRequest = request.Method == "HEAD";
  framing.KeepAlive = keep_alive_allowed && request.KeepAlive;
  framing.RequestVersion = request.Version;
  try {
    if (IsRefusedMethod(request.Method)) return Status(405, framing);
    TWebRequest web_request(std::move(request.Method), request.Target, std::move(request.Headers),
                            std::move(request.Body), remote_addr);
    TWebResponse response;
    if (!module.DispatchRequest(web_request, response)) return Status(404, framing);
    return Answer(response, framing);
  } catch (...) {
    framing.KeepAlive = false;
    try {
      return Status(500, framing);
    } catch (...) {
      return {WriteBareHttpResponse(500), false};
    }
  }
}

}  // namespace web
