#pragma once
// The road from a complete request read off a connection to the bytes of its
// answer: the request becomes a TWebRequest, runs through the module's action
// table, and the TWebResponse is written back exactly as the action left it.

#include <string>

#include "platform/web/http_request_reader.h"
#include "platform/web/web_module.h"

namespace web {

struct THttpAnswer {
  std::string Bytes;
  // Whether the connection may serve another request after this answer.
  bool KeepAlive = true;
};

// Runs on a worker thread; never throws. TRACE and CONNECT are answered 405
// without reaching the module.
THttpAnswer ServeHttpRequest(const TWebModule& module, TParsedRequest request,
                             const std::string& remote_addr, bool keep_alive_allowed) noexcept;

}  // namespace web
