#pragma once
// An answer that an action finishes later, or on another thread. The server
// lets a response wait when it can (TWebResponse::Defer): the action then
// returns at once, the thread goes back to the other requests, and the
// answer is sent when the deferral is finished. The connection reads no
// further meanwhile, so pipelined requests are still answered in order.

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

  // Called once the action has deferred the answer: runs Finish on one of
  // the server's workers, with the module's handling of an exception (the
  // "*Exception in thread" line and a bare 500), and sends the response.
  // When the server has stopped meanwhile, Finish never runs and the
  // connection closes without an answer.
  virtual void Finish(TWebFinishProc Finish) = 0;
  // The same on the calling thread, which sends the answer as far as the
  // socket takes it without waiting; for a thread that may run the module.
  virtual void FinishHere(TWebFinishProc Finish) = 0;
  // Runs Job on one of the server's workers, where it may wait (for another
  // server, say); false, with Job dropped, when the server is stopping.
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
class TWebDeferral {
 public:
  TWebDeferral() = default;
  explicit TWebDeferral(std::shared_ptr<TWebPendingAnswer> Pending)
      : pending_(std::move(Pending)) {}

  explicit operator bool() const { return pending_ != nullptr; }
  void Finish(TWebFinishProc Finish) { Take()->Finish(std::move(Finish)); }
  void FinishHere(TWebFinishProc Finish) { Take()->FinishHere(std::move(Finish)); }
  bool RunOnWorker(std::function<void()> Job) const {
    return pending_->RunOnWorker(std::move(Job));
  }
  bool ClientGone() const { return pending_->ClientGone(); }

 private:
  std::shared_ptr<TWebPendingAnswer> Take() { return std::move(pending_); }

  std::shared_ptr<TWebPendingAnswer> pending_;
};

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
