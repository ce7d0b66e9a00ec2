#pragma once
// The request lock: input building, parsing, processing and rendering run
// here for the whole process, one request at a time in the order they came.
// This file holds its machinery (turns, hand-offs, the stop and its counts);
// what a request does in the section is the request handler's
// (kavet_web_request_handler.cpp).
//
// The lock is a serial executor (serial_executor.h): a request that finds it
// taken is queued with its answer deferred (web::TWebResponse::Defer), and
// the thread goes back to other requests; the thread holding the lock runs
// the queued requests in their turn. Who does what (docs/architecture.md
// follows one request through it, step by step):
// - One of the HTTP server's I/O threads (web::OnIoThread) never holds the
//   lock, so nothing that may wait or take long (a server call, a large
//   body's parse) ever runs there: it queues the request when the lock is
//   taken, and hands it to a worker when it is free (EnterFromIoThread).
// - A worker that takes the lock runs the request; when others wait by
//   then, it hands its answer to a worker that is idle at that moment and
//   goes on with the queue; when none is idle (one worker, or all busy) it
//   writes the answer itself first, so that no answer waits behind other
//   requests' server calls (AnswerThenRunQueue).
// - A caller that needs the answer on return waits for its turn instead.
// Nothing on these roads raises: a failure of a request's own steps is
// answered 500 by the web module (logged); a request that cannot be handed
// to a worker is answered 500 too; one for which no memory is left to
// queue it is dropped with its connection (logged), never the process. The
// lock always goes on to the next request, and only the thread that
// finishes an answer touches its response.
//
// A request whose client leaves while it waits long (kLongWait) is dropped
// without a server call, and its connection closed and its memory freed
// then, not at its turn (TWebDeferral::WatchForDeparture); one whose client
// only shut its sending side while its wait is short is served, since the
// client may still read (RFC 9112 9.6).
// At a stop the section is closed (Stop): the requests waiting for it are
// answered 503 without a server call, and their connections closed; the
// one that runs gets a grace period before its server call is cut.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

#include "gateway/request_handler/serial_executor.h"
#include "platform/web/web_deferral.h"
#include "platform/web/web_response.h"

namespace kavet {

// The answer of a request that the section will not run: the service stops.
inline constexpr const char* kServiceStoppingMessage = "The service is stopping!";

// A request as the section runs it.
class TSectionRequest {
 public:
  virtual ~TSectionRequest() = default;

  // In the section: the input and its parse, which never wait. False when
  // the answer is made already (the input refused, or a failure kept for
  // Answer); true when the processor is to run.
  virtual bool ParseLocked() noexcept = 0;
  // In the section: the processor, which may wait for the application
  // server, and the envelope's text.
  virtual void ProcessLocked() noexcept = 0;
  // Out of the section: the response, the counter and the log line. Raises
  // a failure of the section (the web module then answers 500).
  virtual void Answer(web::TWebResponse& Response) = 0;
  // The answer of a request whose turn never comes: the service stops. It
  // closes the connection ("Connection: close").
  virtual void AnswerStopping(web::TWebResponse& Response) = 0;
  // The log line of a request dropped because its client has gone.
  virtual void LogAbandoned() noexcept = 0;

  void RunLocked() noexcept {
    if (ParseLocked()) ProcessLocked();
  }
};

class TRequestSection final : private web::TDepartureJudge {
 public:
  using TRequest = std::shared_ptr<TSectionRequest>;
  using TClock = std::chrono::steady_clock;

  // A request waits long once it has waited this long for its turn, or
  // once the turn ahead of it has run this long (a server call that
  // hangs): a client that shuts its sending side then is let go, its
  // request dropped, though a half-closed client could still read. A
  // shorter wait is served: a client that sends its request and shuts its
  // sending side is answered as a request that waits for nothing would be.
  static constexpr std::chrono::milliseconds kLongWait{250};
  // So is a wait behind this many queued requests: under a flood of
  // clients that ask and close at once, more than the section can serve,
  // their requests are dropped as they close rather than each holding a
  // connection for a quarter of a second.
  static constexpr size_t kLongQueue = 64;

  // Runs the request now, or queues it with its answer deferred; the
  // outcome is in Response, now or when the answer is finished. Raises
  // only while Response is still the caller's (no answer deferred).
  void Enter(TRequest Request, web::TWebResponse& Response);

  // Runs Work in the section and returns when it has run, raising what it
  // raised: the caller waits for its turn.
  void RunAndWait(const std::function<void()>& Work);

  // Closes the section, once no new connection comes: the requests waiting
  // for it, and those that come later, are answered 503 "The service is
  // stopping!" without a server call; the one that holds it gets Grace to
  // end, then CutRunning is called (it shuts the running call's server
  // connection) and it gets AfterCut more. True when no request holds the
  // section by then.
  bool Stop(std::chrono::milliseconds Grace, const std::function<void()>& CutRunning,
            std::chrono::milliseconds AfterCut);
  // Opens it again, for a service started anew.
  void Reopen();

  // Since the process started: requests answered 503 at a stop, and queued
  // requests dropped because their client had gone (withdrawn when it
  // left, or found gone at their turn).
  size_t CancelledCount() const { return cancelled_.load(std::memory_order_relaxed); }
  size_t AbandonedCount() const { return abandoned_.load(std::memory_order_relaxed); }

 private:
  using TTicket = TSerialExecutor::TTicket;
  using THold = TSerialExecutor::THold;
  using TTurn = TSerialExecutor::TTurn;

  // A request on its way to its turn, with its answer left open; its
  // client is watched from Since, under Ticket.
  struct TWaiting {
    TRequest Request;
    web::TWebDeferral Deferral;
    TTicket Ticket = 0;
    TClock::time_point Since;
  };

  // Sets the watch on the request's client.
  TWaiting Watched(TRequest Request, web::TWebDeferral Deferral);
  // The request comes from an I/O thread, which never takes the section.
  void EnterFromIoThread(TWaiting Waiting) noexcept;
  // On a thread that may take the section: the request runs here if the
  // section is free, or waits in the queue.
  void WaitForTurn(TWaiting Waiting) noexcept;
  void Queue(TRequest Request, web::TWebResponse& Response);
  // The job of a queued request.
  TSerialExecutor::TJob QueuedTurn(TWaiting Waiting);
  // Queues the request when the section is taken; nothing when there was
  // no memory to queue it (the request is dropped with its connection).
  std::optional<TSerialExecutor::TPostIfTaken> QueueIfTaken(TWaiting& Waiting) noexcept;
  // After QueueIfTaken: true when the request was queued (or dropped), or
  // answered as the section stops; false when the section was free.
  bool QueuedOrCancelled(std::optional<TSerialExecutor::TPostIfTaken> Posted,
                         TWaiting& Waiting) noexcept;
  // A queued request's turn, on the thread that holds the section; its
  // cancellation at a stop; or its withdrawal when its client left.
  void RunTurn(TWaiting Waiting, TTurn Turn) noexcept;
  // The request of the thread that has just taken the section.
  void RunOwnTurn(THold Hold, TWaiting Waiting) noexcept;
  // Ends the watch as the request's turn comes: false when its client has
  // gone, or shut its sending side after a long wait.
  bool ClientStays(TWaiting& Waiting) noexcept;
  // A request dropped, unrun, because its client has gone.
  void Abandon(const TRequest& Request) noexcept;
  // The holder's request is done: gives the section up and finishes the
  // answer here when nobody waits; otherwise the answer goes out first
  // (from an idle worker, or from here) and this thread runs the queue.
  void AnswerThenRunQueue(THold Hold, TRequest Request, web::TWebDeferral Deferral) noexcept;
  // Runs the queue as its holder and gives the section up; a failure that
  // escapes a job is logged.
  void RunQueue(THold Hold) noexcept;

  // The departure of a waiting request's client (web::TDepartureJudge).
  web::TDepartureVerdict Judge(web::TClientPresence Presence,
                               TClock::duration Waited) const noexcept override;
  void Withdraw(uint64_t Ticket) noexcept override;

  TSerialExecutor executor_;
  std::atomic<size_t> abandoned_{0};
  std::atomic<size_t> cancelled_{0};
};

// The process's one request section.
TRequestSection& GetRequestSection();

}  // namespace kavet
