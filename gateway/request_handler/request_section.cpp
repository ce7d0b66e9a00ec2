#include "gateway/request_handler/request_section.h"

#include <exception>
#include <future>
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
  if (!executor_.TryAcquire()) {
    Queue(std::move(Request), Response);
    return;
  }
  if (web::OnIoThread() && !Response.Pending.expired()) {
    EnterOnIoThread(std::move(Request), Response);
    return;
  }
  Request->RunLocked();
  if (executor_.ReleaseIfIdle()) {
    Request->Answer(Response);
    return;
  }
  // Requests came in meanwhile: this thread runs them in their turn, after
  // its own answer.
  if (web::TWebDeferral deferral = Response.Defer()) {
    Leave(std::move(Request), std::move(deferral));
    return;
  }
  RunQueued();
  Request->Answer(Response);
}

void TRequestSection::EnterOnIoThread(TRequest Request, web::TWebResponse& Response) {
  // The input and its parse are made here, and a refused input is answered
  // at once; the processor may wait for the server, so it runs on a worker,
  // which the section is handed to, held.
  if (!Request->ParseLocked()) {
    if (executor_.ReleaseIfIdle()) {
      Request->Answer(Response);
      return;
    }
    // Requests came in meanwhile: this answer goes out first, then this
    // thread runs them as far as the next server call.
    web::TWebDeferral deferral = Response.Defer();
    deferral.FinishHere(AnswerOf(std::move(Request)));
  } else {
    web::TWebDeferral deferral = Response.Defer();
    if (HandToWorker(Request, deferral, false)) return;
  }
  if (!executor_.ReleaseIfIdle()) RunQueued();
}

void TRequestSection::Queue(TRequest Request, web::TWebResponse& Response) {
  web::TWebDeferral deferral = Response.Defer();
  if (!deferral) {
    RunAndWait([&Request] { Request->RunLocked(); });
    Request->Answer(Response);
    return;
  }
  // This thread goes back to the other requests; the request runs in its
  // turn on the thread that holds the section.
  executor_.Post(
      [this, Request = std::move(Request), deferral](TSerialExecutor::TTurn Turn) mutable noexcept {
        RunTurn(std::move(Request), std::move(deferral), Turn);
      });
}

void TRequestSection::RunTurn(TRequest Request, web::TWebDeferral Deferral,
                              TSerialExecutor::TTurn Turn) noexcept {
  // More turns follow this one's answer: no watch for the next request.
  const web::TMoreWorkHere queue_next;
  if (Turn == TSerialExecutor::TTurn::Cancelled) {
    // Sent from here: the server stops next and takes no more work.
    cancelled_.fetch_add(1, std::memory_order_relaxed);
    Deferral.FinishHere(StoppingAnswerOf(std::move(Request)));
    return;
  }
  if (Deferral.ClientGone()) {
    // Nobody is left to read the answer: no server call is made for it,
    // and the connection closes with the deferral.
    abandoned_.fetch_add(1, std::memory_order_relaxed);
    Request->LogAbandoned();
    return;
  }
  if (!web::OnIoThread()) {
    Request->RunLocked();
    Deferral.FinishElsewhere(AnswerOf(std::move(Request)));
    return;
  }
  // An I/O thread runs the queue as far as the next server call, or the
  // next large body: a refused input is answered here; the rest of a
  // request goes to a worker with the section, held, and the rest of the
  // queue.
  const bool parse_here = Request->BodyBytes() <= web::kIoThreadBodyBytes;
  if (parse_here && !Request->ParseLocked()) {
    Deferral.FinishHere(AnswerOf(std::move(Request)));
    return;
  }
  if (HandToWorker(Request, Deferral, !parse_here)) TSerialExecutor::HandedOn();
}

bool TRequestSection::HandToWorker(const TRequest& Request, const web::TWebDeferral& Deferral,
                                   bool ParseThere) noexcept {
  bool handed = false;
  try {
    handed = Deferral.RunOnWorker([this, Request, Deferral, ParseThere]() mutable noexcept {
      if (ParseThere) {
        Request->RunLocked();
      } else {
        Request->ProcessLocked();
      }
      Leave(std::move(Request), std::move(Deferral));
    });
  } catch (...) {
    // The job could not be made: answered below.
  }
  if (handed) return true;
  // No worker takes it (the server stops, or the hand-over failed): the
  // request cannot run here, where nothing may wait.
  web::TWebDeferral deferral = Deferral;
  deferral.FinishHere(NotHandedOn());
  return false;
}

void TRequestSection::Leave(TRequest Request, web::TWebDeferral Deferral) noexcept {
  if (executor_.ReleaseIfIdle()) {
    Deferral.FinishHere(AnswerOf(std::move(Request)));
    return;
  }
  // Others wait: the answer goes to an idle worker (or out from here when
  // none is) while this thread runs them in their turn.
  {
    const web::TMoreWorkHere queue_next;
    Deferral.FinishElsewhere(AnswerOf(std::move(Request)));
  }
  RunQueued();
}

void TRequestSection::RunQueued() noexcept {
  try {
    executor_.RunQueued();
  } catch (const std::exception& e) {
    LogFailure("TRequestSection.RunQueued", e.what());
  } catch (...) {
    LogFailure("TRequestSection.RunQueued", "Unknown exception");
  }
}

void TRequestSection::RunAndWait(const std::function<void()>& Work) {
  if (executor_.TryAcquire()) {
    std::exception_ptr failure;
    try {
      Work();
    } catch (...) {
      failure = std::current_exception();
    }
    if (!executor_.ReleaseIfIdle()) RunQueued();
    if (failure) std::rethrow_exception(failure);
    return;
  }
  std::promise<void> done;
  executor_.Post([&Work, &done](TSerialExecutor::TTurn Turn) {
    try {
      if (Turn == TSerialExecutor::TTurn::Cancelled) {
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
