#pragma once
// An answer that an action finishes later, on another thread. The server
// lets a response wait when it can (TWebResponse::Defer): the action then
// returns at once, the worker goes back to the other requests, and the
// answer is sent when the deferral is finished. The connection reads no
// further meanwhile, so pipelined requests are still answered in order.

#include <functional>
#include <memory>
#include <utility>

namespace web {

struct TWebResponse;

// Fills the response of a deferred answer; may raise, like an action.
using TWebFinishProc = std::function<void(TWebResponse& Response)>;

// The server's side of an answer that may wait: it keeps the request and
// its response alive until the answer is sent.
class TWebPendingAnswer {
 public:
  virtual ~TWebPendingAnswer() = default;

  // Called once the action has deferred the answer: runs Finish where the
  // server runs its module, with the module's handling of an exception (the
  // "*Exception in thread" line and a bare 500), and sends the response.
  // When the server has stopped meanwhile, Finish never runs and the
  // connection closes without an answer.
  virtual void Finish(TWebFinishProc Finish) = 0;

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
// return.
class TWebDeferral {
 public:
  TWebDeferral() = default;
  explicit TWebDeferral(std::shared_ptr<TWebPendingAnswer> Pending)
      : pending_(std::move(Pending)) {}

  explicit operator bool() const { return pending_ != nullptr; }
  void Finish(TWebFinishProc Finish) {
    const std::shared_ptr<TWebPendingAnswer> pending = std::move(pending_);
    pending->Finish(std::move(Finish));
  }

 private:
  std::shared_ptr<TWebPendingAnswer> pending_;
};

}  // namespace web
