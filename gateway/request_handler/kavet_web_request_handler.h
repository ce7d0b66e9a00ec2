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
// The lock, and who runs which step on which thread, is the request
// section's (request_section.h): this file holds what a request does in it.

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

  // One request from the lock on (the handler's own).
  struct TLockedRequest;

 private:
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
