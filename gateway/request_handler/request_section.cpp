#include "gateway/request_handler/request_section.h"

#include <algorithm>
#include <exception>
#include <future>
#include <optional>
#include <utility>

#include "core/shared/shared_types.h"
#include "gateway/log/web_log_manager.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/web/web_module.h"

namespace kavet {

namespace {

using TRequest = TRequestSection::TRequest;

// The answer as a finishing step. The step owns the request and frees it as
// soon as the answer is made, before the answer is sent.
web::TWebFinishProc AnswerOf(TRequest Request) {
  return [Request = std::move(Request)](web::TWebResponse& Response) mutable {
    const TRequest request = std::move(Request);
    request->Answer(Response);
  };
}

web::TWebFinishProc StoppingAnswerOf(TRequest Request) {
  return [Request = std::move(Request)](web::TWebResponse& Response) mutable {
    const TRequest request = std::move(Request);
    request->AnswerStopping(Response);
  };
}

// A request that no worker would take: answered as a failure (the web
// module answers 500 and logs it).
web::TWebFinishProc NotHandedOn() {
  return [](web::TWebResponse&) {
    throw rtl::Exception("TRequestSection: the request could not be handed to a worker");
  };
}

void LogFailure(const char* Where, const char* What) noexcept {
  try {
    GetWebLogManager()->AddLog(
        rtl::Format("*Exception in thread %u: %s: %s", web::CurrentThreadId(), Where, What));
  } catch (...) {
    // Logging never fails a request.
  }
}

}  // namespace

TRequestSection& GetRequestSection() {
  static TRequestSection section;
  return section;
}

void TRequestSection::Enter(TRequest Request, web::TWebResponse& Response) {
  if (web::OnIoThread()) {
    if (web::TWebDeferral deferral = Response.Defer()) {
      EnterFromIoThread(Watched(std::move(Request), std::move(deferral)));
      return;
    }
  }
  THold hold = executor_.TryAcquire();
  if (!hold) {
    Queue(std::move(Request), Response);
    return;
  }
  Request->RunLocked();
  THold rest = executor_.ReleaseIfIdle(std::move(hold));
  if (!rest) {
    Request->Answer(Response);
    return;
  }
  // Requests came in meanwhile: this thread runs them in their turn, after
  // its own answer.
  if (web::TWebDeferral deferral = Response.Defer()) {
    AnswerThenRunQueue(std::move(rest), std::move(Request), std::move(deferral));
    return;
  }
  RunQueue(std::move(rest));
  Request->Answer(Response);
}

TRequestSection::TWaiting TRequestSection::Watched(TRequest Request, web::TWebDeferral Deferral) {
  TWaiting waiting{std::move(Request), std::move(Deferral), executor_.NewTicket(), TClock::now()};
  waiting.Deferral.WatchForDeparture(*this, waiting.Ticket, waiting.Since);
  return waiting;
}

std::optional<TSerialExecutor::TPostIfTaken> TRequestSection::QueueIfTaken(
    TWaiting& Waiting) noexcept {
  try {
    return executor_.PostIfTaken(Waiting.Ticket, [&] { return QueuedTurn(std::move(Waiting)); });
  } catch (...) {
    // No memory for the queue's entry: the request (moved into the job
    // that could not be queued) is gone, and its connection closes
    // without an answer; the process goes on.
    abandoned_.fetch_add(1, std::memory_order_relaxed);
    LogFailure("TRequestSection.Queue", "no memory to queue a request; its connection is closed");
    return std::nullopt;
  }
}

bool TRequestSection::QueuedOrCancelled(std::optional<TSerialExecutor::TPostIfTaken> Posted,
                                        TWaiting& Waiting) noexcept {
  if (!Posted) return true;
  switch (*Posted) {
    case TSerialExecutor::TPostIfTaken::Queued:
      return true;
    case TSerialExecutor::TPostIfTaken::Closed:
      RunTurn(std::move(Waiting), TTurn::Cancelled);
      return true;
    case TSerialExecutor::TPostIfTaken::Free:
      break;
  }
  return false;
}

void TRequestSection::EnterFromIoThread(TWaiting Waiting) noexcept {
  // Taken: the request joins the queue, and the holder runs it in its turn.
  // The connection's departure is seen on this same thread, after this.
  if (QueuedOrCancelled(QueueIfTaken(Waiting), Waiting)) return;
  // Free: a worker runs it, taking the section if it is still free then.
  web::TWebDeferral deferral = std::move(Waiting.Deferral);
  std::move(deferral).ContinueOnWorker(
      [this, waiting = std::move(Waiting)](web::TWebDeferral Deferral) mutable noexcept {
        waiting.Deferral = std::move(Deferral);
        WaitForTurn(std::move(waiting));
      },
      NotHandedOn());
}

void TRequestSection::WaitForTurn(TWaiting Waiting) noexcept {
  for (;;) {
    if (THold hold = executor_.TryAcquire()) {
      RunOwnTurn(std::move(hold), std::move(Waiting));
      return;
    }
    // Queued under the watch's lock, so that a departure either comes
    // first (the request is dropped here, never queued) or finds it queued.
    std::optional<TSerialExecutor::TPostIfTaken> posted;
    auto queue = [&] { posted = QueueIfTaken(Waiting); };
    const bool watched = Waiting.Deferral.PostUnlessDropped(queue);
    if (!watched) {
      Abandon(Waiting.Request);
      return;
    }
    // Free again (given up meanwhile): this thread takes it.
    if (QueuedOrCancelled(posted, Waiting)) return;
  }
}

void TRequestSection::RunOwnTurn(THold Hold, TWaiting Waiting) noexcept {
  if (!ClientStays(Waiting)) {
    Abandon(Waiting.Request);
    if (THold rest = executor_.ReleaseIfIdle(std::move(Hold))) RunQueue(std::move(rest));
    return;
  }
  Waiting.Request->RunLocked();
  AnswerThenRunQueue(std::move(Hold), std::move(Waiting.Request), std::move(Waiting.Deferral));
}

void TRequestSection::Queue(TRequest Request, web::TWebResponse& Response) {
  web::TWebDeferral deferral = Response.Defer();
  if (!deferral) {
    RunAndWait([&Request] { Request->RunLocked(); });
    Request->Answer(Response);
    return;
  }
  // This thread goes back to the other requests; the request runs in its
  // turn on the thread that holds the section, or is dropped when its
  // client leaves first.
  WaitForTurn(Watched(std::move(Request), std::move(deferral)));
}

TSerialExecutor::TJob TRequestSection::QueuedTurn(TWaiting Waiting) {
  return [this, waiting = std::move(Waiting)](TTurn Turn) mutable noexcept {
    RunTurn(std::move(waiting), Turn);
  };
}

void TRequestSection::RunTurn(TWaiting Waiting, TTurn Turn) noexcept {
  if (Turn == TTurn::Withdrawn || !ClientStays(Waiting)) {
    Abandon(Waiting.Request);
    return;
  }
  // More turns follow this one's answer: no watch for the next request.
  const web::TMoreWorkHere queue_next;
  if (Turn == TTurn::Cancelled) {
    // Sent from here: the server stops next and takes no more work.
    cancelled_.fetch_add(1, std::memory_order_relaxed);
    std::move(Waiting.Deferral).FinishHere(StoppingAnswerOf(std::move(Waiting.Request)));
    return;
  }
  Waiting.Request->RunLocked();
  std::move(Waiting.Deferral).FinishOnIdleWorkerOrHere(AnswerOf(std::move(Waiting.Request)));
}

bool TRequestSection::ClientStays(TWaiting& Waiting) noexcept {
  const web::TClientPresence presence = Waiting.Deferral.ClaimClient();
  if (presence == web::TClientPresence::Present) return true;
  // At its turn only its own wait counts: whatever waits now is behind it.
  return presence != web::TClientPresence::Gone && TClock::now() - Waiting.Since < kLongWait;
}

web::TDepartureVerdict TRequestSection::Judge(web::TClientPresence Presence,
                                              TClock::duration Waited) const noexcept {
  if (Presence == web::TClientPresence::Gone) return {};
  // A long queue is a long wait to come.
  if (executor_.Queued() >= kLongQueue) return {};
  const TClock::duration ahead = executor_.RunningFor();
  const TClock::duration longest = std::max(Waited, ahead);
  if (longest >= kLongWait) return {};
  // Kept: asked again when the wait, or the turn ahead, becomes long.
  const auto rest = std::chrono::ceil<std::chrono::milliseconds>(kLongWait - longest);
  return {false, std::max(rest, std::chrono::milliseconds(1))};
}

void TRequestSection::Withdraw(uint64_t Ticket) noexcept { executor_.Withdraw(Ticket); }

void TRequestSection::Abandon(const TRequest& Request) noexcept {
  // Nobody is left to read the answer: no server call is made for it, and
  // the connection closes with the deferral.
  abandoned_.fetch_add(1, std::memory_order_relaxed);
  Request->LogAbandoned();
}

void TRequestSection::AnswerThenRunQueue(THold Hold, TRequest Request,
                                         web::TWebDeferral Deferral) noexcept {
  THold rest = executor_.ReleaseIfIdle(std::move(Hold));
  if (!rest) {
    std::move(Deferral).FinishHere(AnswerOf(std::move(Request)));
    return;
  }
  // Others wait: the answer goes to an idle worker (or out from here when
  // none is) while this thread runs them in their turn.
  {
    const web::TMoreWorkHere queue_next;
    std::move(Deferral).FinishOnIdleWorkerOrHere(AnswerOf(std::move(Request)));
  }
  RunQueue(std::move(rest));
}

void TRequestSection::RunQueue(THold Hold) noexcept {
  try {
    executor_.RunQueued(std::move(Hold));
  } catch (const std::exception& e) {
    LogFailure("TRequestSection.RunQueue", e.what());
  } catch (...) {
    LogFailure("TRequestSection.RunQueue", "Unknown exception");
  }
}

void TRequestSection::RunAndWait(const std::function<void()>& Work) {
  if (THold hold = executor_.TryAcquire()) {
    std::exception_ptr failure;
    try {
      Work();
    } catch (...) {
      failure = std::current_exception();
    }
    if (THold rest = executor_.ReleaseIfIdle(std::move(hold))) RunQueue(std::move(rest));
    if (failure) std::rethrow_exception(failure);
    return;
  }
  std::promise<void> done;
  executor_.Post([&Work, &done](TTurn Turn) {
    try {
      if (Turn != TTurn::Run) {
        throw EKavetWebMethodException(kServiceStoppingMessage);
      }
      Work();
      done.set_value();
    } catch (...) {
      done.set_exception(std::current_exception());
    }
  });
  done.get_future().get();
}

bool TRequestSection::Stop(std::chrono::milliseconds Grace, const std::function<void()>& CutRunning,
                           std::chrono::milliseconds AfterCut) {
  executor_.Close();
  if (executor_.WaitIdle(std::chrono::steady_clock::now() + Grace)) return true;
  CutRunning();
  return executor_.WaitIdle(std::chrono::steady_clock::now() + AfterCut);
}

void TRequestSection::Reopen() { executor_.Reopen(); }

}  // namespace kavet
