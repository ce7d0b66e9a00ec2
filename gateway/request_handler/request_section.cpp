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
  if (web::OnIoThread()) {
    if (web::TWebDeferral deferral = Response.Defer()) {
      EnterFromIoThread(std::move(Request), std::move(deferral));
      return;
    }
  }
  if (!executor_.TryAcquire()) {
    Queue(std::move(Request), Response);
    return;
  }
  // This thread holds the section from here.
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

void TRequestSection::EnterFromIoThread(TRequest Request, web::TWebDeferral Deferral) noexcept {
  // Watched from here: a client that leaves is let go whether its request
  // waits in the queue or for a worker.
  const TTicket ticket = WatchedTicket(Deferral);
  // Taken: the request joins the queue, and the holder runs it in its turn.
  if (executor_.PostIfTaken(ticket,
                            [&] { return QueuedTurn(std::move(Request), std::move(Deferral)); })) {
    return;
  }
  // Free: a worker runs it, taking the section if it is still free then.
  std::move(Deferral).ContinueOnWorker(
      [this, ticket, Request = std::move(Request)](web::TWebDeferral Deferral) mutable noexcept {
        EnterOnWorker(ticket, std::move(Request), std::move(Deferral));
      },
      NotHandedOn());
}

void TRequestSection::EnterOnWorker(TTicket Ticket, TRequest Request,
                                    web::TWebDeferral Deferral) noexcept {
  if (!executor_.TryAcquire()) {
    executor_.Post(Ticket, QueuedTurn(std::move(Request), std::move(Deferral)));
    return;
  }
  // This worker holds the section from here.
  if (!Deferral.ClaimClient()) {
    Abandon(Request);
    if (!executor_.ReleaseIfIdle()) RunQueue();
    return;
  }
  Request->RunLocked();
  AnswerThenRunQueue(std::move(Request), std::move(Deferral));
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
  const TTicket ticket = WatchedTicket(deferral);
  executor_.Post(ticket, QueuedTurn(std::move(Request), std::move(deferral)));
}

TSerialExecutor::TTicket TRequestSection::WatchedTicket(web::TWebDeferral& Deferral) {
  const TTicket ticket = executor_.NewTicket();
  Deferral.WatchForDeparture([this, ticket] { executor_.Withdraw(ticket); });
  return ticket;
}

TSerialExecutor::TJob TRequestSection::QueuedTurn(TRequest Request, web::TWebDeferral Deferral) {
  return [this, Request = std::move(Request),
          Deferral = std::move(Deferral)](TSerialExecutor::TTurn Turn) mutable noexcept {
    RunTurn(std::move(Request), std::move(Deferral), Turn);
  };
}

void TRequestSection::RunTurn(TRequest Request, web::TWebDeferral Deferral,
                              TSerialExecutor::TTurn Turn) noexcept {
  if (Turn == TSerialExecutor::TTurn::Withdrawn || !Deferral.ClaimClient()) {
    Abandon(Request);
    return;
  }
  // More turns follow this one's answer: no watch for the next request.
  const web::TMoreWorkHere queue_next;
  if (Turn == TSerialExecutor::TTurn::Cancelled) {
    // Sent from here: the server stops next and takes no more work.
    cancelled_.fetch_add(1, std::memory_order_relaxed);
    std::move(Deferral).FinishHere(StoppingAnswerOf(std::move(Request)));
    return;
  }
  Request->RunLocked();
  std::move(Deferral).FinishOnIdleWorkerOrHere(AnswerOf(std::move(Request)));
}

void TRequestSection::Abandon(const TRequest& Request) noexcept {
  // Nobody is left to read the answer: no server call is made for it, and
  // the connection closes with the deferral.
  abandoned_.fetch_add(1, std::memory_order_relaxed);
  Request->LogAbandoned();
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
