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
  // This thread holds the section from here.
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
    AnswerThenRunQueue(std::move(Request), std::move(deferral));
    return;
  }
  RunQueue();
  Request->Answer(Response);
}

void TRequestSection::EnterOnIoThread(TRequest Request, web::TWebResponse& Response) {
  // A small input and its parse are made here, and a refused input is
  // answered at once; the processor may wait for the server, and a large
  // body takes long to read, so the rest runs on a worker, which the
  // section is handed to, held.
  const bool parse_here = Request->BodyBytes() <= web::kIoThreadBodyBytes;
  if (parse_here && !Request->ParseLocked()) {
    if (executor_.ReleaseIfIdle()) {
      Request->Answer(Response);
      return;
    }
    // Requests came in meanwhile: this answer goes out first, then this
    // thread runs them as far as the next server call.
    Response.Defer().FinishHere(AnswerOf(std::move(Request)));
  } else if (HandToWorker(std::move(Request), Response.Defer(), !parse_here)) {
    return;  // the worker holds the section now
  }
  if (!executor_.ReleaseIfIdle()) RunQueue();
}

void TRequestSection::Queue(TRequest Request, web::TWebResponse& Response) {
  web::TWebDeferral deferral = Response.Defer();
  if (!deferral) {
    RunAndWait([&Request] { Request->RunLocked(); });
    Request->Answer(Response);
    return;
  }
  // This thread goes back to the other requests; the request runs in its
  // turn on the thread that holds the section. If its client leaves first,
  // it is withdrawn then (the watch is set before the request can be taken
  // from the queue, so that its turn always ends the watch).
  const TSerialExecutor::TTicket ticket = executor_.NewTicket();
  deferral.WatchForDeparture([this, ticket] { executor_.Withdraw(ticket); });
  executor_.Post(ticket, [this, Request = std::move(Request), Deferral = std::move(deferral)](
                             TSerialExecutor::TTurn Turn) mutable noexcept {
    return RunTurn(std::move(Request), std::move(Deferral), Turn);
  });
}

TRequestSection::THeld TRequestSection::RunTurn(TRequest Request, web::TWebDeferral Deferral,
                                                TSerialExecutor::TTurn Turn) noexcept {
  if (Turn == TSerialExecutor::TTurn::Withdrawn || !Deferral.ClaimClient()) {
    // Nobody is left to read the answer: no server call is made for it, and
    // the connection closes with the deferral.
    abandoned_.fetch_add(1, std::memory_order_relaxed);
    Request->LogAbandoned();
    return THeld::Here;
  }
  // More turns follow this one's answer: no watch for the next request.
  const web::TMoreWorkHere queue_next;
  if (Turn == TSerialExecutor::TTurn::Cancelled) {
    // Sent from here: the server stops next and takes no more work.
    cancelled_.fetch_add(1, std::memory_order_relaxed);
    std::move(Deferral).FinishHere(StoppingAnswerOf(std::move(Request)));
    return THeld::Here;
  }
  if (!web::OnIoThread()) {
    Request->RunLocked();
    std::move(Deferral).FinishOnIdleWorkerOrHere(AnswerOf(std::move(Request)));
    return THeld::Here;
  }
  // An I/O thread runs the queue as far as the next server call, or the
  // next large body: a refused input is answered here; the rest of a
  // request goes to a worker with the section, held, and the rest of the
  // queue.
  const bool parse_here = Request->BodyBytes() <= web::kIoThreadBodyBytes;
  if (parse_here && !Request->ParseLocked()) {
    std::move(Deferral).FinishHere(AnswerOf(std::move(Request)));
    return THeld::Here;
  }
  return HandToWorker(std::move(Request), std::move(Deferral), !parse_here) ? THeld::HandedOn
                                                                            : THeld::Here;
}

bool TRequestSection::HandToWorker(TRequest Request, web::TWebDeferral Deferral,
                                   bool ParseThere) noexcept {
  // A request that no worker takes (the server stops, or the hand-over
  // failed) cannot run here, where nothing may wait: it is answered as a
  // failure.
  return std::move(Deferral).ContinueOnWorker(
      [this, Request = std::move(Request),
       ParseThere](web::TWebDeferral Deferral) mutable noexcept {
        // This worker holds the section now.
        if (ParseThere) {
          Request->RunLocked();
        } else {
          Request->ProcessLocked();
        }
        AnswerThenRunQueue(std::move(Request), std::move(Deferral));
      },
      NotHandedOn());
}

void TRequestSection::AnswerThenRunQueue(TRequest Request, web::TWebDeferral Deferral) noexcept {
  if (executor_.ReleaseIfIdle()) {
    std::move(Deferral).FinishHere(AnswerOf(std::move(Request)));
    return;
  }
  // Others wait: the answer goes to an idle worker (or out from here when
  // none is) while this thread runs them in their turn.
  {
    const web::TMoreWorkHere queue_next;
    std::move(Deferral).FinishOnIdleWorkerOrHere(AnswerOf(std::move(Request)));
  }
  RunQueue();
}

void TRequestSection::RunQueue() noexcept {
  try {
    executor_.RunQueued();
  } catch (const std::exception& e) {
    LogFailure("TRequestSection.RunQueue", e.what());
  } catch (...) {
    LogFailure("TRequestSection.RunQueue", "Unknown exception");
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
    if (!executor_.ReleaseIfIdle()) RunQueue();
    if (failure) std::rethrow_exception(failure);
    return;
  }
  std::promise<void> done;
  executor_.Post([&Work, &done](TSerialExecutor::TTurn Turn) {
    try {
      if (Turn != TSerialExecutor::TTurn::Run) {
        throw EKavetWebMethodException(kServiceStoppingMessage);
      }
      Work();
      done.set_value();
    } catch (...) {
      done.set_exception(std::current_exception());
    }
    return THeld::Here;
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
