#pragma once
// An answer that an action finishes later, or on another thread. The server
// lets a response wait when it can (TWebResponse::Defer): the action then
// returns at once, the thread goes back to the other requests, and the
// answer is sent when the deferral is finished. The connection reads no
// further meanwhile, so pipelined requests are still answered in order.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "platform/rtl/unique_function.h"
#include "platform/web/worker_job.h"

namespace web {

struct TWebResponse;

// Where a waiting request's client stands, as the server sees it.
enum class TClientPresence {
  Present,
  // It shut its sending side: it closed, or only half-closed and still
  // reads (a FIN cannot tell which). Its request is complete all the same.
  SendingSideClosed,
  // It reset or hung up, or the server has let it go already: nobody
  // reads an answer.
  Gone,
};

// What becomes of a waiting request whose client shut its sending side.
struct TDepartureVerdict {
  bool Drop = true;
  // When kept: the server asks again after this long, if it still waits.
  std::chrono::milliseconds AskAgainIn{0};
};

// The module's side of a request that waits for its turn while the server
// watches its client (TWebDeferral::WatchForDeparture).
class TDepartureJudge {
 public:
  // Whether the request of a client in Presence, which has waited Waited,
  // is dropped now or kept. Called on one of the server's I/O threads,
  // under the connection's lock: it decides and changes nothing.
  virtual TDepartureVerdict Judge(TClientPresence Presence,
                                  std::chrono::steady_clock::duration Waited) const noexcept = 0;
  // The request under Ticket is dropped: it is taken out of wherever it
  // waits and freed, without a word to the client. Must not wait.
  virtual void Withdraw(uint64_t Ticket) noexcept = 0;

 protected:
  ~TDepartureJudge() = default;
};

// A procedure borrowed for the length of one call: neither copied nor
// allocated, so handing it over cannot fail.
class TBorrowedProc {
 public:
  template <class F>
  TBorrowedProc(F& Proc) noexcept  // NOLINT(google-explicit-constructor)
      : target_(&Proc), call_([](void* target) { (*static_cast<F*>(target))(); }) {}
  void operator()() const { call_(target_); }

 private:
  void* target_;
  void (*call_)(void*);
};

// Fills the response of a deferred answer; may raise, like an action.
using TWebFinishProc = std::function<void(TWebResponse& Response)>;

// The server's side of a request being served: it keeps the request and its
// response alive until the answer is sent.
class TWebPendingAnswer {
 public:
  virtual ~TWebPendingAnswer() = default;

  // Called once the action has deferred the answer. Runs Finish on the
  // calling thread, with the module's handling of an exception (the
  // "*Exception in thread" line and a bare 500), and sends the answer as
  // far as the socket takes it without waiting.
  virtual void FinishHere(TWebFinishProc Finish) noexcept = 0;
  // Takes Finish and runs it as FinishHere does on one of the server's
  // workers that is free at once; false, with Finish left to the caller,
  // when none is, or when the server stops. May raise, leaving Finish to
  // the caller as well.
  virtual bool FinishOnIdleWorker(TWebFinishProc& Finish) = 0;
  // Queues Job for one of the server's workers, where it may wait (for
  // another server, say); false, with Job dropped, when the server stops.
  // May raise.
  virtual bool RunOnWorker(TWorkerJob Job) = 0;
  // While the answer waits for its turn (since Since): when the client
  // shuts its sending side, resets or hangs up before ClaimClient, the
  // server asks Judge on one of its I/O threads (again later when the
  // verdict says so); a request dropped is withdrawn under Ticket and the
  // connection closed.
  virtual void WatchForDeparture(TDepartureJudge& Judge, uint64_t Ticket,
                                 std::chrono::steady_clock::time_point Since) noexcept {
    (void)Judge;
    (void)Ticket;
    (void)Since;
  }
  // Runs Post under the watch's lock unless the client has been let go
  // already (false then): a request queued so is always found by its
  // client's departure. Post must not wait nor take the watch's lock.
  virtual bool PostUnlessDropped(TBorrowedProc Post) noexcept {
    Post();
    return true;
  }
  // Ends the watch as the answer's turn comes, and says where the client
  // stands: Gone when the server has let it go (the answer is dropped),
  // otherwise as its socket says now. The answer is the caller's to finish
  // or drop.
  virtual TClientPresence ClaimClient() noexcept { return TClientPresence::Present; }

  bool Deferred() const { return deferred_; }

 protected:
  // On the action's thread, when the action defers the answer.
  virtual void OnDeferred() {}

 private:
  friend struct TWebResponse;
  bool deferred_ = false;
};

// What an action holds while its answer waits. It is moved, never copied,
// and each way of finishing it takes it (`std::move(deferral).FinishHere`),
// so an answer is finished once, by whoever holds it then, from any thread.
// An empty deferral means that the caller needs the answer on return. One
// dropped unfinished closes the connection without an answer. Nothing here
// raises: an answer always has a way out.
class TWebDeferral {
 public:
  TWebDeferral() = default;
  explicit TWebDeferral(std::shared_ptr<TWebPendingAnswer> Pending)
      : pending_(std::move(Pending)) {}
  TWebDeferral(TWebDeferral&&) noexcept = default;
  TWebDeferral& operator=(TWebDeferral&&) noexcept = default;
  TWebDeferral(const TWebDeferral&) = delete;
  TWebDeferral& operator=(const TWebDeferral&) = delete;

  explicit operator bool() const { return pending_ != nullptr; }

  // Finishes the answer on this thread.
  void FinishHere(TWebFinishProc Finish) && noexcept { Take()->FinishHere(std::move(Finish)); }
  // Finishes it on a worker that is free now, so that this thread goes on
  // at once; here when no worker is free (the answer then waits for
  // nothing but this thread, never behind the work this thread goes on
  // with), or when handing it over fails.
  void FinishOnIdleWorkerOrHere(TWebFinishProc Finish) && noexcept {
    const std::shared_ptr<TWebPendingAnswer> pending = Take();
    try {
      if (pending->FinishOnIdleWorker(Finish)) return;
    } catch (...) {
      // Finish stays ours: it is finished here.
    }
    pending->FinishHere(std::move(Finish));
  }
  // Hands the answer to a worker, where Job runs with it and may wait (for
  // another server, say) before it finishes it. True when a worker took
  // it; false when none would (the server stops, or the hand-over failed):
  // Job is dropped and the answer is finished here with IfNotTaken.
  bool ContinueOnWorker(rtl::TUniqueFunction<void(TWebDeferral)> Job,
                        TWebFinishProc IfNotTaken) && noexcept {
    const std::shared_ptr<TWebPendingAnswer> pending = Take();
    try {
      // The job's share of the answer is dropped with it when no worker
      // takes it.
      TWorkerJob run = [answer = pending, job = std::move(Job)]() mutable {
        job(TWebDeferral(std::move(answer)));
      };
      if (pending->RunOnWorker(std::move(run))) return true;
    } catch (...) {
      // The job could not be made or handed over: finished here.
    }
    pending->FinishHere(std::move(IfNotTaken));
    return false;
  }

  // See TWebPendingAnswer: the client's departure while the answer waits,
  // and the end of that watch when its turn comes.
  void WatchForDeparture(TDepartureJudge& Judge, uint64_t Ticket,
                         std::chrono::steady_clock::time_point Since) noexcept {
    pending_->WatchForDeparture(Judge, Ticket, Since);
  }
  bool PostUnlessDropped(TBorrowedProc Post) noexcept { return pending_->PostUnlessDropped(Post); }
  TClientPresence ClaimClient() noexcept { return pending_->ClaimClient(); }

 private:
  std::shared_ptr<TWebPendingAnswer> Take() noexcept { return std::move(pending_); }

  std::shared_ptr<TWebPendingAnswer> pending_;
};

// Whether the calling thread is one of the HTTP server's I/O threads. They
// run every request's action themselves, so that an answer made at once
// needs no other thread; an action there must not wait, nor read a large
// body (TWebRequest::Content decodes it when first asked), and hands that
// work to a worker (ContinueOnWorker) with its answer deferred.
bool OnIoThread() noexcept;
// Marks the calling thread as an I/O thread, for as long as it lives.
void MarkIoThread() noexcept;

// While one lives, the calling thread has other requests to run next (it
// holds a lock they wait for): an answer it finishes does not keep it
// watching that answer's connection for the client's next request.
class TMoreWorkHere {
 public:
  TMoreWorkHere() noexcept;
  ~TMoreWorkHere();
  TMoreWorkHere(const TMoreWorkHere&) = delete;
  TMoreWorkHere& operator=(const TMoreWorkHere&) = delete;

  static bool Active() noexcept;
};

}  // namespace web
