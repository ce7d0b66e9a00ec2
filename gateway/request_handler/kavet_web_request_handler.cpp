/*
 * Takes a request from its route to its answer. HandleRequest reads the path ids, builds parser
 * and processor and packs them into a TLockedRequest, which the request section then drives:
 * ParseLocked, ProcessLocked when the input was accepted, and one of the closing methods that
 * answer or log. The steps share their results through that object's ResponseText and RequestText
 * and through the processor's FResponseCode. Exceptions inside the two locked steps are stored and
 * raised again by Answer. ProcessRequestLocked runs the same two steps for a caller that waits for
 * them.
 */
#include "gateway/request_handler/kavet_web_request_handler.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <exception>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "core/shared/shared_types.h"
#include "gateway/counters/rest_service_perf_data.h"
#include "gateway/log/request_excerpt.h"
#include "gateway/log/web_log_manager.h"
#include "gateway/request_handler/request_section.h"
#include "platform/json/json_parser.h"
#include "platform/rtl/format.h"
#include "platform/rtl/unicode.h"
#include "platform/web/web_module.h"
#include "web_model/envelope/json_result_object.h"
#include "web_model/input_data/input_data_exceptions.h"
#include "web_model/parser_factory/web_method_input_data_parser_factory.h"

namespace kavet {

namespace {

// Every piece between the "/", empty ones included (also after a closing "/").
std::vector<std::string_view> SplitPath(std::string_view path) {
  // The pieces are views into the given path, so its text must outlive them. For example,
  // "/forms/12/" gives "", "forms", "12" and "": the piece before the first slash is empty, which
  // shifts the indexes by one.
  std::vector<std::string_view> pieces;
  size_t start = 0;
  for (size_t slash = path.find('/'); slash != std::string_view::npos;
       slash = path.find('/', start)) {
    pieces.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  // What follows the last slash, or the whole path when it has none, so the result holds at least
  // one piece.
  pieces.push_back(path.substr(start));
  return pieces;
}

// The steady clock does not jump when the system time is set, so the result is never negative.
// Rounding is to the nearest millisecond: 0.4 gives 0 and 1.5 gives 2.
int64_t ElapsedMilliseconds(std::chrono::steady_clock::time_point started) {
  const std::chrono::duration<double, std::milli> elapsed =
      std::chrono::steady_clock::now() - started;
  return std::llround(elapsed.count());
}

TWebLogRequest LogRequestOf(const web::TWebRequest& Request) {
  return {Request.RemoteAddr(), Request.UserAgent(), Request.Method(), Request.PathInfo()};
}

}  // namespace

// One request from the lock on: what the section makes of it, and the
// answer, the counter and the log line after it.
struct TKavetWebRequestHandler::TLockedRequest final : TSectionRequest {
  // The timing starts here.
  TLockedRequest(const web::TWebRequest& Request, const TRouteMethod& Route)
      : Request(Request), Route(Route), Started(std::chrono::steady_clock::now()) {}

  // Request and route are held by reference: both must stay alive until the last step or log line
  // of this object is done.
  const web::TWebRequest& Request;
  const TRouteMethod& Route;
  // Set in the constructor, before parser and processor are created, so the measured time includes
  // the wait for the lock.
  const std::chrono::steady_clock::time_point Started;
  std::unique_ptr<TWebMethodBaseInputDataParser> Parser;
  std::unique_ptr<TWebRequestProcessorBase> Processor;
  std::string PrimaryId;
  std::string SecondaryId;
  std::string ResponseText;
  // Filled during the parse and used only for the log line; it stays empty when the request has no
  // "appId".
  std::string RequestText;
  // What escaped the section, raised again by Answer.
  std::exception_ptr Failure;

  // Nothing may be thrown out of this step, so an exception is kept in Failure. False stands for a
  // refused input as well as for an exception; Answer tells them apart by Failure.
  bool ParseLocked() noexcept override {
    try {
      return ParseInSection(Request, Parser.get(), *Processor, PrimaryId, SecondaryId, ResponseText,
                            RequestText);
    } catch (...) {
      Failure = std::current_exception();
      return false;
    }
  }

  // As in ParseLocked, an exception waits in Failure until Answer, so that the request's own
  // caller gets it.
  void ProcessLocked() noexcept override {
    try {
      RunProcessorInSection(Request, Parser.get(), *Processor, Route.EntityType, Route.EntityType2,
                            ResponseText);
    } catch (...) {
      Failure = std::current_exception();
    }
  }

  void Answer(web::TWebResponse& Response) override {
    // Comes first, so a failed request leaves the response untouched here and adds neither a
    // counter value nor a log line.
    if (Failure) std::rethrow_exception(Failure);
    Response.Content = std::move(ResponseText);
    Response.ContentType = "application/json";
    // A code of 0 means that nobody chose one; the response then keeps the status it already has.
    if (Processor->FResponseCode > 0) {
      Response.StatusCode = Processor->FResponseCode;
    }

    // Measured once, so that the counter and the log line show the same time.
    const int64_t elapsed = ElapsedMilliseconds(Started);
    GetRestServicePerfData()
        .GetPerfDataAccumulator(Route.Counter)
        .AddValue(static_cast<double>(elapsed));
    LogLine(RequestText, elapsed);
  }

  // Unlike Answer, this adds nothing to the route's counter, as the processor did not run.
  // ReturnErrorResponse sets no content type, so it is set here.
  void AnswerStopping(web::TWebResponse& Response) override {
    ReturnErrorResponse(Response, 503, kServiceStoppingMessage, TWebResponseError::wreConnectToDb);
    Response.ContentType = "application/json";
    // The client asks again elsewhere, not here while the service stops.
    Response.SetCustomHeader("Connection", "close");
    LogLine("Not run: the service is stopping", ElapsedMilliseconds(Started));
  }

  void LogAbandoned() noexcept override {
    try {
      LogLine("Not run: the client has gone", ElapsedMilliseconds(Started));
    } catch (...) {
      // Logging never fails a request.
    }
  }

  // The text is followed by time and thread, for example {"appId":"x"} [Time=12 ms, ThreadId=3].
  // The thread is the one that writes the line.
  void LogLine(const std::string& Text, int64_t Elapsed) const {
    GetWebLogManager()->LogRequest(
        LogRequestOf(Request),
        rtl::Format("%s [Time=%d ms, ThreadId=%u]", Text, Elapsed, web::CurrentThreadId()));
  }
};

void TKavetWebRequestHandler::HandleRequest(const web::TWebRequest& Request,
                                            const TRouteMethod& Route,
                                            IWebRequestProcessorFactory& ProcessorFactory,
                                            web::TWebResponse& Response) {
  const THandleRequestOptions Options = Route.Options;
  std::string primary_id;
  std::string secondary_id;
  if (Options.Contains(hroIdInPath)) {
    const auto pieces = SplitPath(Request.PathInfo());
    // In "/forms/12/category/3" the pieces are "", "forms", "12", "category" and "3", so the ids
    // stand at 2 and 4.
    if (Options.Contains(hasPrimaryId) && pieces.size() > 2) {
      primary_id = pieces[2];
    }
    // A route that declares only the secondary id still gets both, since the second has no meaning
    // without the first.
    if (Options.Contains(hasSecondaryId) && pieces.size() > 4) {
      primary_id = pieces[2];
      secondary_id = pieces[4];
    }
    // An id can be missing because the path is too short or because its piece is empty, as in
    // "/forms//category/3"; both leave the string empty. The primary id is tested first, so it is
    // the one reported when both are missing.
    if ((Options.Contains(hasPrimaryId) || Options.Contains(hasSecondaryId)) &&
        primary_id.empty()) {
      // Answered before a TLockedRequest exists, hence without a counter value or a log line.
      ReturnErrorResponse(Response, 404, "Невалиден идентификатор PrimaryId!",
                          TWebResponseError::wreInvalidIdInPath);
      return;
    }
    if (Options.Contains(hasSecondaryId) && secondary_id.empty()) {
      ReturnErrorResponse(Response, 404, "Невалиден идентификатор SecondaryId!",
                          TWebResponseError::wreInvalidIdInPath);
      return;
    }
  }

  auto locked = std::make_shared<TLockedRequest>(Request, Route);
  // The parser depends on the HTTP method as well as on the input class. A null parser is not
  // refused here but in ParseInputData, as an invalid request.
  locked->Parser =
      GetWebMethodInputDataParserFactory().CreateObject(Request.MethodType(), Route.InputDataClass);
  locked->Processor = ProcessorFactory.CreateProcessor(Route.ProcessorClass, Options);
  // Tested before any step runs, because the steps dereference the processor for its options and
  // its response code.
  if (!locked->Processor) {
    throw EKavetWebMethodException(
        rtl::Format("TKavetWebRequestHandler.HandleRequest: no processor of type \"%s\"",
                    Route.ProcessorClass.ClassName()));
  }
  locked->PrimaryId = std::move(primary_id);
  locked->SecondaryId = std::move(secondary_id);
  if (Request.GetFieldByName("appId").empty()) {
    // Refused before any input is built (GetInputJson): that reads only the
    // request's headers, nothing the lock guards, so the refusal is made
    // and answered here at once, counted and logged as under the lock.
    locked->ParseLocked();
    // The refused parse has left the envelope's text in ResponseText and 400 in the processor, and
    // Answer copies both into the response.
    locked->Answer(Response);
    return;
  }
  // Ownership passes to the section here, so locked must not be used after this call.
  GetRequestSection().Enter(std::move(locked), Response);
}

void TKavetWebRequestHandler::ReturnErrorResponse(web::TWebResponse& Response, int StatusCode,
                                                  const std::string& ErrorMessage,
                                                  TWebResponseError ErrorType) {
  // The envelope only lives long enough to be written as text; the response keeps no link to it.
  const TJsonResultObject envelope(ErrorMessage, ErrorType);
  Response.StatusCode = StatusCode;
  Response.Content = envelope.GetJsonString();
}

void TKavetWebRequestHandler::ProcessRequestLocked(
    const web::TWebRequest& Request, TWebMethodBaseInputDataParser* Parser,
    TWebRequestProcessorBase& Processor, const std::string& PrimaryId,
    const std::string& SecondaryId, const std::string& EntityType, const std::string& EntityType2,
    std::string& ResponseText, std::string& RequestText) {
  // The lambda captures the caller's arguments by reference, which holds only because the call
  // waits until the work is done.
  GetRequestSection().RunAndWait([&] {
    ProcessInSection(Request, Parser, Processor, PrimaryId, SecondaryId, EntityType, EntityType2,
                     ResponseText, RequestText);
  });
}

void TKavetWebRequestHandler::ProcessInSection(
    const web::TWebRequest& Request, TWebMethodBaseInputDataParser* Parser,
    TWebRequestProcessorBase& Processor, const std::string& PrimaryId,
    const std::string& SecondaryId, const std::string& EntityType, const std::string& EntityType2,
    std::string& ResponseText, std::string& RequestText) {
  // A refused input skips the processor; its 400 envelope is already in ResponseText.
  if (ParseInSection(Request, Parser, Processor, PrimaryId, SecondaryId, ResponseText,
                     RequestText)) {
    RunProcessorInSection(Request, Parser, Processor, EntityType, EntityType2, ResponseText);
  }
}

bool TKavetWebRequestHandler::ParseInSection(const web::TWebRequest& Request,
                                             TWebMethodBaseInputDataParser* Parser,
                                             TWebRequestProcessorBase& Processor,
                                             const std::string& PrimaryId,
                                             const std::string& SecondaryId,
                                             std::string& ResponseText, std::string& RequestText) {
  std::string error_message;
  // Whether the parameters come from the body or the query is read from the processor's own
  // options, which it was given when it was created.
  if (ParseInputData(Request, Parser, Processor.FOptions.Contains(hroParamsInBody), PrimaryId,
                     SecondaryId, error_message, RequestText)) {
    return true;
  }
  ResponseText = TJsonResultObject::Create(error_message, TWebResponseError::wreInvalidRequest)
                     ->GetJsonString();
  // The code is stored in the processor although it never ran, because Answer takes the status
  // from there.
  Processor.FResponseCode = 400;
  return false;
}

void TKavetWebRequestHandler::RunProcessorInSection(const web::TWebRequest& Request,
                                                    TWebMethodBaseInputDataParser* Parser,
                                                    TWebRequestProcessorBase& Processor,
                                                    const std::string& EntityType,
                                                    const std::string& EntityType2,
                                                    std::string& ResponseText) {
  // Requires a parse that succeeded: this is what rules out a null Parser and fills the input data
  // the processor gets.
  const bool processed =
      Processor.ProcessRequest(&Parser->InputData(), Request.MethodType(), EntityType, EntityType2);
  // Freed before the section goes on to the next request.
  const std::unique_ptr<TJsonResultObject> envelope = Processor.ExtractJsonResult();
  // A processor must leave an envelope even when it returns false; without one there is nothing to
  // answer, so this is raised as a failure.
  if (!envelope) {
    throw EKavetWebMethodException(
        rtl::Format("TKavetWebRequestHandler.ProcessRequestLocked: %s returned no result!",
                    Processor.ClassName()));
  }
  // A false result or an unsuccessful envelope is enough for 400, but a code the processor chose
  // itself stays: 404 with false remains 404, while 0 with false becomes 400.
  if ((!processed || !envelope->Successfull()) && Processor.FResponseCode == 0) {
    Processor.FResponseCode = 400;
  }
  ResponseText = envelope->GetJsonString();
}

bool TKavetWebRequestHandler::ParseInputData(const web::TWebRequest& Request,
                                             TWebMethodBaseInputDataParser* Parser,
                                             bool ParamsInBody, const std::string& PrimaryId,
                                             const std::string& SecondaryId,
                                             std::string& ErrorMessage, std::string& RequestText) {
  // Runs before the parser is tested, so that RequestText is ready for the log even when the
  // request is refused below.
  std::optional<json::Value> input_json =
      GetInputJson(Request, ParamsInBody, ErrorMessage, RequestText);
  if (!input_json) {
    return false;
  }
  if (Parser == nullptr) {
    ErrorMessage = "InputData must be assigned !";
    return false;
  }
  // The path ids are added after RequestText was made, so the logged JSON does not show them.
  if (!PrimaryId.empty()) {
    input_json->AddPair("restId", PrimaryId);
  }
  if (!SecondaryId.empty()) {
    input_json->AddPair("restId2", SecondaryId);
  }
  // Only the parse exception becomes a refusal; other exceptions pass through and count as
  // failures.
  try {
    if (!Parser->Parse(&*input_json, Request.MethodType())) {
      ErrorMessage = "Invalid parameters !";
      return false;
    }
  } catch (const EWebInputDataParseException& e) {
    // Input the client sent that a parser cannot read is the client's
    // fault, answered like a refused input rather than as a server failure.
    ErrorMessage = e.Message();
    return false;
  }
  return true;
}

std::optional<json::Value> TKavetWebRequestHandler::GetInputJson(const web::TWebRequest& Request,
                                                                 bool ParamsInBody,
                                                                 std::string& ErrorMessage,
                                                                 std::string& RequestText) {
  const std::string app_id = Request.GetFieldByName("appId");
  const std::string db_alias = Request.GetFieldByName("dbAlias");
  // Tested before body or query is touched. HandleRequest relies on this when it makes the refusal
  // outside the lock, so the test has to stay first.
  if (app_id.empty()) {
    ErrorMessage = "Invalid request content!";
    RequestText.clear();
    return std::nullopt;
  }

  std::optional<json::Value> input_json;
  if (ParamsInBody) {
    input_json = ParseJsonBody(Request, ErrorMessage);
  } else {
    input_json = QueryFieldsToJson(Request, ErrorMessage);
  }
  // Appended after what the client sent: the parsers read the first member
  // of a name, so the body's or query's "appId" and "dbAlias" come first.
  if (input_json) {
    input_json->AddPair("appId", app_id);
    // The header's alias only fills a gap: with "dbAlias" A in the body and B in the header, A
    // alone remains. "appId" is appended even when the client sent one.
    if (!db_alias.empty() && input_json->GetValue("dbAlias") == nullptr) {
      input_json->AddPair("dbAlias", db_alias);
    }
  }
  // Made after the additions, so the log shows the header values as well. Without input JSON the
  // null pointer selects the text for an unread body.
  RequestText = GetRequestText(Request, input_json ? &*input_json : nullptr);
  return input_json;
}

std::optional<json::Value> TKavetWebRequestHandler::ParseJsonBody(const web::TWebRequest& Request,
                                                                  std::string& ErrorMessage) {
  // The web layer keeps the charset parameter apart; any other parameter
  // stays in the content type and makes it differ.
  if (!rtl::SameTextAscii(Request.ContentType(), "application/json")) {
    ErrorMessage = "Invalid request content!";
    return std::nullopt;
  }
  std::optional<json::Value> body = json::TryParse(Request.Content());
  // Valid JSON is not enough: [1] or 5 is refused too, because the caller appends named members.
  // The message is left empty here, unlike that for a wrong content type.
  if (!body || !body->IsObject()) {
    ErrorMessage.clear();
    return std::nullopt;
  }
  return body;
}

json::Value TKavetWebRequestHandler::QueryFieldsToJson(const web::TWebRequest& Request,
                                                       std::string& ErrorMessage) {
  // Values stay strings, so "id=5" becomes "5" and converting it is left to the parser. A query
  // without fields gives an empty object, which is still accepted as input.
  json::Value fields = json::Value::NewObject();
  for (const auto& field : Request.QueryFields()) {
    fields.AddPair(field.Name, field.Value);
  }
  ErrorMessage.clear();
  return fields;
}

std::string TKavetWebRequestHandler::GetRequestText(const web::TWebRequest& Request,
                                                    const json::Value* InputJson) {
  // Without input JSON only the content type and the number of raw bytes are passed on, so the
  // body's content does not reach the log this way.
  if (InputJson != nullptr) return InputJson->ToString();
  return UnreadBodyText(Request.GetFieldByName("Content-Type"), Request.RawContent().size());
}

}  // namespace kavet
