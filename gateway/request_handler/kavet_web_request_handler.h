#pragma once
// The one place where HTTP meets the processors. Every route hands its
// request here with the row of the request's method (input-data class,
// processor class, options, counter and entity type names) and the processor
// factory the web module was given; the handler turns the request into typed
// input data, runs the processor under the process-wide request lock, writes
// the envelope into the response, counts the request's time and logs it.
//
// The road, in order: path ids (a missing one is answered 404 at once), the
// parser and the processor from their factories, then under the lock the
// input JSON (headers, body or query), the parse, the processor and the
// envelope's text; then the response, the counter and the log line. An
// exception on the road frees everything, releases the lock and leaves to
// the web module, which answers 500.
//
// The lock is a serial executor (serial_executor.h): the steps before it
// run on the thread the request came on. A request that finds the lock
// taken is queued with its answer deferred (web::TWebResponse::Defer), and
// the thread goes back to other requests; the thread holding the lock runs
// it in its turn, and another worker sends its answer. On one of the HTTP server's I/O
// threads (web::OnIoThread) only the input and its parse run: a refused
// input is answered there at once, and the processor, which may wait for
// the application server, runs on a worker that the lock is handed to. A
// caller that needs the answer on return waits for its turn instead.
//
// At a stop the lock is closed (StopSection): the requests waiting for it
// are answered 503 without a server call, and the one that runs gets a
// grace period before its server call is cut. A queued request whose
// client has gone when its turn comes is dropped without a server call.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "gateway/processor_base/handle_request_options.h"
#include "gateway/processor_base/web_request_processor_base.h"
#include "gateway/processor_base/web_request_processor_factory_intf.h"
#include "gateway/request_handler/route_method.h"
#include "platform/json/json_value.h"
#include "platform/web/web_request.h"
#include "platform/web/web_response.h"
#include "web_model/envelope/web_response_error.h"
#include "web_model/input_data/web_method_input_data.h"
#include "web_model/parsers/web_method_input_data_parser.h"

namespace kavet {

struct TKavetWebRequestHandler {
  // Runs one request of a route with the row of its method; the processor
  // comes from ProcessorFactory. The outcome is in Response.
  static void HandleRequest(const web::TWebRequest& Request, const TRouteMethod& Route,
                            IWebRequestProcessorFactory& ProcessorFactory,
                            web::TWebResponse& Response);

  // Status and error envelope as content; no content type.
  static void ReturnErrorResponse(web::TWebResponse& Response, int StatusCode,
                                  const std::string& ErrorMessage, TWebResponseError ErrorType);

  // Under the request lock (waiting for its turn): input, parse, processing
  // and the envelope's text. Raises when the processor hands over no
  // envelope.
  static void ProcessRequestLocked(const web::TWebRequest& Request,
                                   TWebMethodBaseInputDataParser* Parser,
                                   TWebRequestProcessorBase& Processor,
                                   const std::string& PrimaryId, const std::string& SecondaryId,
                                   const std::string& EntityType, const std::string& EntityType2,
                                   std::string& ResponseText, std::string& RequestText);

  // Builds the input JSON, adds the path ids and runs the parser; false with
  // the error message when the request is not acceptable.
  static bool ParseInputData(const web::TWebRequest& Request, TWebMethodBaseInputDataParser* Parser,
                             bool ParamsInBody, const std::string& PrimaryId,
                             const std::string& SecondaryId, std::string& ErrorMessage,
                             std::string& RequestText);

  // The body or query fields as a JSON object with "appId" (and "dbAlias")
  // appended from the headers; nothing with an error message otherwise.
  static std::optional<json::Value> GetInputJson(const web::TWebRequest& Request, bool ParamsInBody,
                                                 std::string& ErrorMessage,
                                                 std::string& RequestText);

  // The body as a JSON object; nothing when the content type is not
  // "application/json" or the body is not a JSON object.
  static std::optional<json::Value> ParseJsonBody(const web::TWebRequest& Request,
                                                  std::string& ErrorMessage);

  // The query fields as string members, in query-string order. Never fails.
  static json::Value QueryFieldsToJson(const web::TWebRequest& Request, std::string& ErrorMessage);

  // The text logged for the request: the input JSON as compact text with
  // non-ASCII characters as they are, or the body as text without one.
  static std::string GetRequestText(const web::TWebRequest& Request, const json::Value* InputJson);

  // Closes the request lock at a stop, once no new connection comes: the
  // requests waiting for it, and those that come later, are answered 503
  // "The service is stopping!" without a server call; the one that holds it
  // gets Grace to end, then CutRunning is called (it shuts the running
  // call's server connection) and it gets AfterCut more. True when no
  // request holds the lock by then.
  static bool StopSection(std::chrono::milliseconds Grace, const std::function<void()>& CutRunning,
                          std::chrono::milliseconds AfterCut);
  // Opens it again, for a service started anew.
  static void OpenSection();
  // Since the process started: requests answered 503 at a stop, and queued
  // requests dropped because their client had gone.
  static size_t CancelledCount();
  static size_t AbandonedCount();

  // One request from the lock on (the handler's own).
  struct TLockedRequest;

 private:
  // Runs the request's section now, or queues it: see the top of the file.
  static void EnterSection(std::shared_ptr<TLockedRequest> Locked, web::TWebResponse& Response);
  // The lock taken on an I/O thread: the parse here, the processor on a worker.
  static void EnterSectionOnIoThread(std::shared_ptr<TLockedRequest> Locked,
                                     web::TWebResponse& Response);
  // The lock is taken: the request waits for its turn.
  static void QueueForSection(std::shared_ptr<TLockedRequest> Locked, web::TWebResponse& Response);
  // The section's two steps: the input and its parse (false, with the 400
  // envelope's text, when the input is refused), then the processor and
  // the envelope's text.
  static bool ParseInSection(const web::TWebRequest& Request, TWebMethodBaseInputDataParser* Parser,
                             TWebRequestProcessorBase& Processor, const std::string& PrimaryId,
                             const std::string& SecondaryId, std::string& ResponseText,
                             std::string& RequestText);
  static void RunProcessorInSection(const web::TWebRequest& Request,
                                    TWebMethodBaseInputDataParser* Parser,
                                    TWebRequestProcessorBase& Processor,
                                    const std::string& EntityType, const std::string& EntityType2,
                                    std::string& ResponseText);
  // ProcessRequestLocked's work, on the thread that holds the lock.
  static void ProcessInSection(const web::TWebRequest& Request,
                               TWebMethodBaseInputDataParser* Parser,
                               TWebRequestProcessorBase& Processor, const std::string& PrimaryId,
                               const std::string& SecondaryId, const std::string& EntityType,
                               const std::string& EntityType2, std::string& ResponseText,
                               std::string& RequestText);
};

}  // namespace kavet
