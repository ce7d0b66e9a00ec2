#include "platform/web/http_bridge.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/rtl/unicode.h"
#include "platform/web/http_response_writer.h"
#include "platform/web/memory_return.h"

namespace web {

namespace {

// Methods that would have a server echo or tunnel what it is sent.
bool IsRefusedMethod(const std::string& method) { return method == "TRACE" || method == "CONNECT"; }

THttpAnswer Status(int status, const TAnswerFraming& framing) {
  TWebResponse response;
  response.StatusCode = status;
  return {WriteHttpResponse(response, framing), framing.KeepAlive};
}

// A failure on the road ends the connection after a bare 500.
THttpAnswer ServerError(TAnswerFraming framing) noexcept {
  framing.KeepAlive = false;
  try {
    return Status(500, framing);
  } catch (...) {
    return {WriteBareHttpResponse(500), false};
  }
}

// An action may end the connection after its answer ("Connection: close").
bool AsksToClose(const TWebResponse& response) {
  for (const auto& header : response.CustomHeaders) {
    if (rtl::SameTextAscii(header.Name, "Connection") && rtl::SameTextAscii(header.Value, "close"))
      return true;
  }
  return false;
}

THttpAnswer Answer(const TWebResponse& response, TAnswerFraming framing) noexcept {
  try {
    if (framing.KeepAlive && AsksToClose(response)) framing.KeepAlive = false;
    return {WriteHttpResponse(response, framing), framing.KeepAlive};
  } catch (...) {
    return ServerError(framing);
  }
}

TAnswerFraming FramingOf(const TParsedRequest& request, bool keep_alive_allowed) {
  TAnswerFraming framing;
  framing.HeadRequest = request.Method == "HEAD";
  framing.KeepAlive = keep_alive_allowed && request.KeepAlive;
  framing.RequestVersion = request.Version;
  return framing;
}

TWebRequest WebRequestOf(TParsedRequest& request, const std::string& remote_addr) {
  return TWebRequest(std::move(request.Method), request.Target, std::move(request.Headers),
                     std::move(request.Body), remote_addr);
}

// A request with its response, alive until the answer is delivered: on
// return from the module, or after a deferred answer is finished.
class TPendingHttpAnswer final : public TWebPendingAnswer,
                                 public std::enable_shared_from_this<TPendingHttpAnswer> {
 public:
  TPendingHttpAnswer(const TWebModule& module, TWebRequest request, TAnswerFraming framing,
                     TWorkerPool& workers, std::shared_ptr<THttpAnswerSink> sink)
      : Request(std::move(request)),
        module_(module),
        framing_(framing),
        workers_(workers),
        sink_(std::move(sink)) {}

  void Deliver() noexcept { sink_->Deliver(Answer(Response, framing_)); }

  // A large request's memory goes back to the system once the last of it
  // is freed, here: the answer may be finished on another thread after the
  // connection has gone on to its next request.
  ~TPendingHttpAnswer() override {
    if (Request.BodyBytesHeld() >= kReturnMemoryAfterBodyBytes) {
      ReturnFreeMemory();
    }
  }

  void FinishHere(TWebFinishProc finish) noexcept override {
    {
      // What the action kept for the answer goes before the request.
      const TWebFinishProc run = std::move(finish);
      module_.FinishResponse(run, Response);
    }
    Deliver();
  }

  bool FinishOnIdleWorker(TWebFinishProc& finish) override {
    // Kept here rather than in the job, so that it stays the caller's when
    // the job cannot be queued.
    finish_ = std::move(finish);
    try {
      TWorkerJob job = [self = shared_from_this()] { self->FinishHere(std::move(self->finish_)); };
      if (later_.PostToIdle(job)) return true;
    } catch (...) {
      finish = std::move(finish_);
      throw;
    }
    finish = std::move(finish_);
    return false;
  }

  // Only once deferred: the pool's shutdown waits for the answer.
  bool RunOnWorker(TWorkerJob job) override { return later_.Post(std::move(job)); }

  void WatchForDeparture(TDepartureJudge& judge, uint64_t ticket,
                         std::chrono::steady_clock::time_point since) noexcept override {
    sink_->WatchForDeparture(judge, ticket, since);
  }
  bool PostUnlessDropped(TBorrowedProc post) noexcept override {
    return sink_->PostUnlessDropped(post);
  }
  TClientPresence ClaimClient() noexcept override { return sink_->ClaimClient(); }

  // First, so that it goes last: the pool's shutdown waits for it, and the
  // connection that the sink holds is freed before.
  TWorkerPool::TLaterPost later_;
  TWebRequest Request;
  TWebResponse Response;

 protected:
  void OnDeferred() override { later_ = workers_.PostLater(); }

 private:
  const TWebModule& module_;
  TAnswerFraming framing_;
  TWorkerPool& workers_;
  std::shared_ptr<THttpAnswerSink> sink_;
  // A finishing step on its way to an idle worker.
  TWebFinishProc finish_;
};

}  // namespace

void ServeHttpRequest(const TWebModule& module, TParsedRequest request,
                      const std::string& remote_addr, bool keep_alive_allowed, TWorkerPool& workers,
                      std::shared_ptr<THttpAnswerSink> sink) noexcept {
  const TAnswerFraming framing = FramingOf(request, keep_alive_allowed);
  std::shared_ptr<TPendingHttpAnswer> pending;
  try {
    if (IsRefusedMethod(request.Method)) {
      sink->Deliver(Status(405, framing));
      return;
    }
    pending = std::make_shared<TPendingHttpAnswer>(module, WebRequestOf(request, remote_addr),
                                                   framing, workers, sink);
  } catch (...) {
    sink->Deliver(ServerError(framing));
    return;
  }
  pending->Response.Pending = pending;
  if (!module.DispatchRequest(pending->Request, pending->Response)) {
    pending->Response = TWebResponse{};
    pending->Response.StatusCode = 404;
  }
  if (!pending->Deferred()) pending->Deliver();
}

THttpAnswer ServeHttpRequest(const TWebModule& module, TParsedRequest request,
                             const std::string& remote_addr, bool keep_alive_allowed) noexcept {
  const TAnswerFraming framing = FramingOf(request, keep_alive_allowed);
  try {
    if (IsRefusedMethod(request.Method)) return Status(405, framing);
    const TWebRequest web_request = WebRequestOf(request, remote_addr);
    TWebResponse response;
    if (!module.DispatchRequest(web_request, response)) return Status(404, framing);
    return Answer(response, framing);
  } catch (...) {
    return ServerError(framing);
  }
}

}  // namespace web
