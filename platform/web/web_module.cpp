/*
 * Runs a request through the action table and turns an escaping exception into an answer.
 * DispatchRequest first refuses a body in an unknown charset, then RunActions offers the request
 * to matching actions in table order until one handles it, with the default action as the last
 * resort. Exceptions from there and from deferred answers end in HandleException. Dispatching
 * takes no lock, so the table and the procedures must be set beforehand.
 */
#include "platform/web/web_module.h"

#include <unistd.h>

#include <exception>

#include "platform/rtl/format.h"
#include "platform/web/path_pattern.h"

namespace web {

unsigned CurrentThreadId() noexcept {
  // Asked for every request line: the system is asked once a thread.
  thread_local const unsigned id = static_cast<unsigned>(::gettid());
  return id;
}

bool TWebActionItem::Matches(const TWebRequest& Request) const {
  if (MethodType != TMethodType::mtAny && MethodType != Request.MethodType()) return false;
  // An item that did not come through AddAction has no folded pattern, so its pattern is folded
  // anew for this call.
  if (FoldedPathInfo.empty() && !PathInfo.empty()) {
    return MatchFoldedPattern(FoldForMatching(PathInfo), Request.FoldedPathInfo());
  }
  return MatchFoldedPattern(FoldedPathInfo, Request.FoldedPathInfo());
}

void TWebModule::AddAction(TWebActionItem Action) {
  Action.FoldedPathInfo = FoldForMatching(Action.PathInfo);
  actions_.push_back(std::move(Action));
}

bool TWebModule::DispatchRequest(const TWebRequest& Request,
                                 TWebResponse& Response) const noexcept {
  try {
    // An empty body passes whatever its charset, as there is nothing to decode.
    if (!Request.CharsetKnown() && !Request.RawContent().empty()) {
      Response = TWebResponse{};
      Response.StatusCode = 400;
      if (refusal_proc_) {
        refusal_proc_(400, rtl::Format("Unsupported charset \"%s\"!", Request.ContentCharset()),
                      Response);
      }
      return true;
    }
    return RunActions(Request, Response);
  } catch (const std::exception& e) {
    HandleException(e.what(), Response);
  } catch (...) {
    HandleException("Unknown exception", Response);
  }
  // The exception has been answered with a 500, so the request counts as handled.
  return true;
}

void TWebModule::FinishResponse(const TWebFinishProc& Finish,
                                TWebResponse& Response) const noexcept {
  try {
    Finish(Response);
  } catch (const std::exception& e) {
    HandleException(e.what(), Response);
  } catch (...) {
    HandleException("Unknown exception", Response);
  }
}

bool TWebModule::RunActions(const TWebRequest& Request, TWebResponse& Response) const {
  const TWebActionItem* default_action = nullptr;
  bool default_ran = false;
  for (const auto& action : actions_) {
    // Noted before matching, since the default action may also match by its own path; only the
    // first one marked counts.
    if (action.Default && default_action == nullptr) default_action = &action;
    if (!action.OnAction || !action.Matches(Request)) continue;
    bool handled = true;
    action.OnAction(*this, Request, Response, handled);
    if (handled) return true;
    // A default action that matched and declined is not asked a second time after the loop.
    default_ran = default_ran || &action == default_action;
  }
  if (default_action != nullptr && default_action->OnAction && !default_ran) {
    bool handled = true;
    default_action->OnAction(*this, Request, Response, handled);
    return handled;
  }
  return false;
}

void TWebModule::HandleException(const char* message, TWebResponse& Response) const noexcept {
  // Discards what the action had already filled in, so no half-made answer goes out with the 500.
  Response = TWebResponse{};
  Response.StatusCode = 500;
  if (!log_proc_) return;
  try {
    log_proc_(rtl::Format("*Exception in thread %u: %s", CurrentThreadId(), message));
  } catch (...) {
    // Logging never fails a request.
  }
}

}  // namespace web
