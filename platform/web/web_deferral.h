#pragma once
// An answer that an action finishes later, or on another thread. The server
// lets a response wait when it can (TWebResponse::Defer): the action then
// returns at once, the thread goes back to the other requests, and the
// answer is sent when the deferral is finished. The connection reads no
// further meanwhile, so pipelined requests are still answered in order.

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

namespace web {

struct TWebResponse;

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
  // Runs Job on one of the server's workers, where it may wait (for another
  // server, say); false, with Job dropped, when the server stops. May raise.
  virtual bool RunOnWorker(std::function<void()> Job) = 0;
  // True once the client has closed or reset its connection: nobody is
  // left to read the answer.
  virtual bool ClientGone() const { return false; }

  bool Deferred() const { return deferred_; }

 protected:
  // On the action's thread, when the action defers the answer.
  virtual void OnDeferred() {}

 private:
  friend struct TWebResponse;
  bool deferred_ = false;
};

// What an action holds while its answer waits: finish it exactly once, from
// any thread. An empty deferral means that the caller needs the answer on
// return. One dropped unfinished closes the connection without an answer.
// Nothing here raises: an answer always has a way out.
class TWebDeferral {
 public:
  TWebDeferral() = default;
  explicit TWebDeferral(std::shared_ptr<TWebPendingAnswer> Pending)
      : pending_(std::move(Pending)) {}

  explicit operator bool() const { return pending_ != nullptr; }
  // Finishes the answer on this thread.
  void FinishHere(TWebFinishProc Finish) noexcept { Take()->FinishHere(std::move(Finish)); }
  // Finishes it on a worker that is free now, so that this thread goes on
  // at once; here when no worker is free (the answer then waits for
  // nothing but this thread, never behind the work this thread goes on
  // with), or when handing it over fails.
  void FinishElsewhere(TWebFinishProc Finish) noexcept {
    const std::shared_ptr<TWebPendingAnswer> pending = Take();
    try {
      if (pending->FinishOnIdleWorker(Finish)) return;
    } catch (...) {
      // Finish stays ours: it is finished here.
    }
    pending->FinishHere(std::move(Finish));
  }
  // Runs Job on a worker; false when the server stops or the job could not
  // be handed over (the job is then dropped; the deferral stays open).
  bool RunOnWorker(std::function<void()> Job) const noexcept {
    try {
      return pending_->RunOnWorker(std::move(Job));
    } catch (...) {
      return false;
    }
  }
  bool ClientGone() const { return pending_->ClientGone(); }

 private:
  std::shared_ptr<TWebPendingAnswer> Take() noexcept { return std::move(pending_); }

  std::shared_ptr<TWebPendingAnswer> pending_;
};

// Requests with a body up to this size may be served on the I/O thread
// that read them; a larger body is decoded and parsed on a worker only, so
// that the other connections of that thread never wait for it.
constexpr size_t kIoThreadBodyBytes = 16 * 1024;

// Whether the calling thread is one of the HTTP server's I/O threads. They
// run a small request's action themselves, so that an answer made at once
// needs no other thread; an action there must not wait, and hands what may
// wait to a worker (RunOnWorker) with its answer deferred.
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
