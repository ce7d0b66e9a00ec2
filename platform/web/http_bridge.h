#pragma once
// The road from a complete request read off a connection to the bytes of its
// answer: the request becomes a TWebRequest, runs through the module's action
// table, and the TWebResponse is written back exactly as the action left it.

#include <functional>
#include <memory>
#include <string>

#include "platform/web/http_request_reader.h"
#include "platform/web/web_deferral.h"
#include "platform/web/web_module.h"
#include "platform/web/worker_pool.h"

namespace web {

struct THttpAnswer {
  std::string Bytes;
  // Whether the connection may serve another request after this answer.
  bool KeepAlive = true;
};

// The connection a request came on, as the road to its answer sees it.
class THttpAnswerSink {
 public:
  virtual ~THttpAnswerSink() = default;
  // Takes the answer's bytes to the connection, on the thread that
  // finished the answer.
  virtual void Deliver(THttpAnswer Answer) = 0;
  // As TWebPendingAnswer::WatchForDeparture, PostUnlessDropped and
  // ClaimClient.
  virtual void WatchForDeparture(TDepartureJudge& Judge, uint64_t Ticket,
                                 std::chrono::steady_clock::time_point Since) noexcept = 0;
  virtual bool PostUnlessDropped(TBorrowedProc Post) noexcept = 0;
  virtual TClientPresence ClaimClient() noexcept = 0;
};

// Runs the module on the calling thread (an I/O thread: web::OnIoThread, or
// a worker of `workers`); never throws. The answer
// goes to the sink exactly once: before this returns, or, when an action
// deferred it (TWebResponse::Defer), later on the thread that finishes it;
// never when the pool stopped meanwhile (the sink is then let go). TRACE
// and CONNECT are answered 405 without reaching the module.
void ServeHttpRequest(const TWebModule& module, TParsedRequest request,
                      const std::string& remote_addr, bool keep_alive_allowed, TWorkerPool& workers,
                      std::shared_ptr<THttpAnswerSink> sink) noexcept;

// The same for a caller that needs the answer on return: no action can
// defer it.
THttpAnswer ServeHttpRequest(const TWebModule& module, TParsedRequest request,
                             const std::string& remote_addr, bool keep_alive_allowed) noexcept;

}  // namespace web
