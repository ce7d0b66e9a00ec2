#pragma once
// The web module: an ordered action table that the HTTP server hands every
// request to. Matching follows the table order and the first match wins; a
// request that no action matches goes to the default action. An exception
// that escapes an action never reaches the server: it is logged and the
// client gets a bare 500.

#include <functional>
#include <string>
#include <vector>

#include "platform/web/path_pattern.h"
#include "platform/web/web_request.h"
#include "platform/web/web_response.h"

namespace web {

class TWebModule;

// `Handled` comes in true; an action that leaves it false passes the request
// on to the next matching action. An action that defers its answer
// (TWebResponse::Defer) has handled the request.
using TWebActionEvent = std::function<void(const TWebModule& Sender, const TWebRequest& Request,
                                           TWebResponse& Response, bool& Handled)>;

// Receives the module's log lines (the exception line); called from the
// server's workers, many at a time.
using TWebLogProc = std::function<void(const std::string& Line)>;

// Gives the answer to a request the web layer refuses before any action sees
// it (a body in a charset the system cannot read), in the module's own form.
using TWebRefusalProc =
    std::function<void(int StatusCode, const std::string& Message, TWebResponse& Response)>;

struct TWebActionItem {
  std::string Name;
  // Matched against the path info as a whole (see path_pattern.h).
  std::string PathInfo;
  // mtAny serves every request method.
  TMethodType MethodType = TMethodType::mtAny;
  // The action that answers requests no action matches.
  bool Default = false;
  TWebActionEvent OnAction;
  // PathInfo folded for matching; TWebModule::AddAction fills it.
  TFoldedText FoldedPathInfo = {};

  bool Matches(const TWebRequest& Request) const;
};

class TWebModule {
 public:
  virtual ~TWebModule() = default;

  // Appends to the table. The table must be complete before the module
  // serves: dispatching only reads it, from many threads at once.
  void AddAction(TWebActionItem Action);
  const std::vector<TWebActionItem>& Actions() const { return actions_; }

  // Set, like the table, before the module serves.
  void SetLogProc(TWebLogProc LogProc) { log_proc_ = std::move(LogProc); }
  void SetRefusalProc(TWebRefusalProc RefusalProc) { refusal_proc_ = std::move(RefusalProc); }

  // Runs the request through the table. Returns false when no action handled
  // it. Never throws: an exception from an action is logged as
  // "*Exception in thread <id>: <message>" and the response becomes status
  // 500 without content, content type or headers.
  // A request whose body's charset is unknown is refused with 400 instead,
  // through the refusal procedure (without one: the bare status).
  bool DispatchRequest(const TWebRequest& Request, TWebResponse& Response) const noexcept;
  // The rest of an answer an action deferred (TWebResponse::Defer), with the
  // same handling of an exception as an action's.
  void FinishResponse(const TWebFinishProc& Finish, TWebResponse& Response) const noexcept;

 private:
  bool RunActions(const TWebRequest& Request, TWebResponse& Response) const;
  void HandleException(const char* message, TWebResponse& Response) const noexcept;

  std::vector<TWebActionItem> actions_;
  TWebLogProc log_proc_;
  TWebRefusalProc refusal_proc_;
};

// The id of the calling thread, as the log lines print it.
unsigned CurrentThreadId() noexcept;

}  // namespace web
