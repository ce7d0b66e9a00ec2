#pragma once
// The road from a complete request read off a connection to the bytes of its
// answer: the request becomes a TWebRequest, runs through the module's action
// table, and the TWebResponse is written back exactly as the action left it.

#include <functional>
#include <string>

#include "platform/web/http_request_reader.h"
#include "platform/web/web_module.h"
#include "platform/web/worker_pool.h"

namespace web {

struct THttpAnswer {
  std::string Bytes;
  // Whether the connection may serve another request after this answer.
  bool KeepAlive = true;
};

// Takes the answer's bytes to the connection.
using THttpDeliverProc = std::function<void(THttpAnswer Answer)>;

// Runs on a worker thread of `workers`; never throws. The answer goes to
// Deliver exactly once: before this returns, or, when an action deferred it
// (TWebResponse::Defer), later on one of `workers` once it is finished;
// never when the pool stopped meanwhile (Deliver is then dropped). TRACE and
// CONNECT are answered 405 without reaching the module.
void ServeHttpRequest(const TWebModule& module, TParsedRequest request,
                      const std::string& remote_addr, bool keep_alive_allowed, TWorkerPool& workers,
                      THttpDeliverProc deliver) noexcept;

// The same for a caller that needs the answer on return: no action can
// defer it.
THttpAnswer ServeHttpRequest(const TWebModule& module, TParsedRequest request,
                             const std::string& remote_addr, bool keep_alive_allowed) noexcept;

}  // namespace web
