#include "gateway/request_handler/kavet_web_request_handler.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "core/shared/shared_types.h"
#include "gateway/counters/rest_service_perf_data.h"
#include "gateway/log/request_excerpt.h"
#include "gateway/log/web_log_manager.h"
#include "gateway/request_handler/serial_executor.h"
#include "platform/json/json_parser.h"
#include "platform/rtl/format.h"
#include "platform/rtl/unicode.h"
#include "platform/web/web_module.h"
#include "web_model/envelope/json_result_object.h"
#include "web_model/input_data/input_data_exceptions.h"
#include "web_model/parser_factory/web_method_input_data_parser_factory.h"

namespace kavet {

namespace {

// The request lock: input building, parsing, processing and rendering run
// here for the whole process, one request at a time in the order they came.
// A request that finds it taken waits in its queue without holding a
// thread; the thread that holds it runs the queued requests in turn.
TSerialExecutor g_request_section;

// Every piece between the "/", empty ones included (also after a closing "/").
std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  for (size_t slash = path.find('/'); slash != std::string_view::npos;
       slash = path.find('/', start)) {
    pieces.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  pieces.push_back(path.substr(start));
  return pieces;
}

int64_t ElapsedMilliseconds(std::chrono::steady_clock::time_point started) {
  const std::chrono::duration<double, std::milli> elapsed =
      std::chrono::steady_clock::now() - started;
  return std::llround(elapsed.count());
}

TWebLogRequest LogRequestOf(const web::TWebRequest& Request) {
  return {Request.RemoteAddr(), Request.UserAgent(), Request.Method(), Request.PathInfo()};
}

// Requests dropped from the queue because their client had gone, and
// requests answered 503 because the service stopped before their turn.
std::atomic<size_t> g_abandoned{0};
std::atomic<size_t> g_cancelled{0};

constexpr const char* kStoppingMessage = "The service is stopping!";

// Runs Work in the request section and returns when it has run, raising
// what it raised. The caller waits for its turn: for callers that need the
// outcome on return.
void RunInSectionAndWait(const std::function<void()>& Work) {
  if (g_request_section.TryAcquire()) {
    std::exception_ptr failure;
    try {
      Work();
    } catch (...) {
      failure = std::current_exception();
    }
    if (!g_request_section.ReleaseIfIdle()) g_request_section.RunQueued();
    if (failure) std::rethrow_exception(failure);
    return;
  }
  std::promise<void> done;
  g_request_section.Post([&Work, &done](TSerialExecutor::TTurn Turn) {
    try {
      if (Turn == TSerialExecutor::TTurn::Cancelled) {
        throw EKavetWebMethodException(kStoppingMessage);
      }
      Work();
      done.set_value();
    } catch (...) {
      done.set_exception(std::current_exception());
    }
  });
  done.get_future().get();
}

}  // namespace

// One request from the lock on: what the section makes of it, and the
// answer, the counter and the log line after it.
struct TKavetWebRequestHandler::TLockedRequest {
  // The timing starts here.
  TLockedRequest(const web::TWebRequest& Request, const TRouteMethod& Route)
      : Request(Request), Route(Route), Started(std::chrono::steady_clock::now()) {}

  const web::TWebRequest& Request;
  const TRouteMethod& Route;
  const std::chrono::steady_clock::time_point Started;
  std::unique_ptr<TWebMethodBaseInputDataParser> Parser;
  std::unique_ptr<TWebRequestProcessorBase> Processor;
  std::string PrimaryId;
  std::string SecondaryId;
  std::string ResponseText;
  std::string RequestText;
  // What escaped the section, raised again by Answer.
  std::exception_ptr Failure;

  // In the request section, the input and its parse, which never wait:
  // false when the answer is made already (the input refused, or a
  // failure), true when the processor is to run. Never raises.
  bool ParseLocked() noexcept {
    try {
      return ParseInSection(Request, Parser.get(), *Processor, PrimaryId, SecondaryId, ResponseText,
                            RequestText);
    } catch (...) {
      Failure = std::current_exception();
      return false;
    }
  }

  // In the request section, the processor, which may call the server, and
  // the envelope's text. Never raises.
  void ProcessLocked() noexcept {
    try {
      RunProcessorInSection(Request, Parser.get(), *Processor, Route.EntityType, Route.EntityType2,
                            ResponseText);
    } catch (...) {
      Failure = std::current_exception();
    }
  }

  void RunLocked() noexcept {
    if (ParseLocked()) ProcessLocked();
  }

  // Out of the section: the response, the counter and the log line.
  void Answer(web::TWebResponse& Response) {
    if (Failure) std::rethrow_exception(Failure);
    Response.Content = std::move(ResponseText);
    Response.ContentType = "application/json";
    if (Processor->FResponseCode > 0) {
      Response.StatusCode = Processor->FResponseCode;
    }

    const int64_t elapsed = ElapsedMilliseconds(Started);
    GetRestServicePerfData()
        .GetPerfDataAccumulator(Route.Counter)
        .AddValue(static_cast<double>(elapsed));
    LogLine(RequestText, elapsed);
  }

  // The answer of a request whose turn never came: the service stops.
  void AnswerStopping(web::TWebResponse& Response) {
    ReturnErrorResponse(Response, 503, kStoppingMessage, TWebResponseError::wreConnectToDb);
    Response.ContentType = "application/json";
    LogLine("Not run: the service is stopping", ElapsedMilliseconds(Started));
  }

  void LogLine(const std::string& Text, int64_t Elapsed) const {
    GetWebLogManager()->LogRequest(
        LogRequestOf(Request),
        rtl::Format("%s [Time=%d ms, ThreadId=%u]", Text, Elapsed, web::CurrentThreadId()));
  }
};

namespace {

using TLocked = std::shared_ptr<TKavetWebRequestHandler::TLockedRequest>;

// The answer as a finishing step. The step owns the request's section state
// and frees it as soon as the answer is made, before the answer is sent.
web::TWebFinishProc AnswerOf(TLocked Locked) {
  return [Locked = std::move(Locked)](web::TWebResponse& Response) mutable {
    const TLocked locked = std::move(Locked);
    locked->Answer(Response);
  };
}

// Where the holder of the section ends, on a thread that may wait, with its
// own answer deferred: when nothing waits, the answer goes out from here;
// otherwise another worker sends it (and frees what the request held, its
// body too) while this thread runs the requests queued meanwhile, so that
// no write stands in the serial section.
void LeaveSection(TLocked Locked, web::TWebDeferral Deferral) {
  if (g_request_section.ReleaseIfIdle()) {
    Deferral.FinishHere(AnswerOf(std::move(Locked)));
    return;
  }
  Deferral.Finish(AnswerOf(std::move(Locked)));
  g_request_section.RunQueued();
}

// The processor of a request whose input is parsed, on a worker, with the
// section held; false when the server stops and takes no more work (the
// request then goes without an answer).
bool HandToWorker(TLocked Locked, const web::TWebDeferral& Deferral) {
  return Deferral.RunOnWorker([Locked = std::move(Locked), Deferral]() mutable {
    Locked->ProcessLocked();
    LeaveSection(std::move(Locked), std::move(Deferral));
  });
}

// A queued request's turn, on the thread that holds the section.
void RunTurn(TLocked Locked, web::TWebDeferral Deferral, TSerialExecutor::TTurn Turn) {
  // More turns follow this one's answer: no watch for the next request.
  const web::TMoreWorkHere queue_next;
  if (Turn == TSerialExecutor::TTurn::Cancelled) {
    // Sent from here: the server stops next and takes no more work.
    g_cancelled.fetch_add(1, std::memory_order_relaxed);
    Deferral.FinishHere([Locked = std::move(Locked)](web::TWebResponse& Response) mutable {
      const TLocked locked = std::move(Locked);
      locked->AnswerStopping(Response);
    });
    return;
  }
  if (Deferral.ClientGone()) {
    // Nobody is left to read the answer: no server call is made for it,
    // and the connection closes with the deferral.
    g_abandoned.fetch_add(1, std::memory_order_relaxed);
    Locked->LogLine("Not run: the client has gone", ElapsedMilliseconds(Locked->Started));
    return;
  }
  if (!web::OnIoThread()) {
    Locked->RunLocked();
    // Sent by another worker while this one goes on with the queue.
    Deferral.Finish(AnswerOf(std::move(Locked)));
    return;
  }
  // An I/O thread runs the queue as far as the next server call: a refused
  // input is answered here; a processor goes to a worker with the section,
  // held, and the rest of the queue.
  if (!Locked->ParseLocked()) {
    Deferral.FinishHere(AnswerOf(std::move(Locked)));
    return;
  }
  if (HandToWorker(std::move(Locked), Deferral)) TSerialExecutor::HandedOn();
}

}  // namespace

void TKavetWebRequestHandler::HandleRequest(const web::TWebRequest& Request,
                                            const TRouteMethod& Route,
                                            IWebRequestProcessorFactory& ProcessorFactory,
                                            web::TWebResponse& Response) {
  const THandleRequestOptions Options = Route.Options;
  std::string primary_id;
  std::string secondary_id;
  if (Options.Contains(hroIdInPath)) {
    const auto pieces = SplitPath(Request.PathInfo());
    if (Options.Contains(hasPrimaryId) && pieces.size() > 2) {
      primary_id = pieces[2];
    }
    if (Options.Contains(hasSecondaryId) && pieces.size() > 4) {
      primary_id = pieces[2];
      secondary_id = pieces[4];
    }
    if ((Options.Contains(hasPrimaryId) || Options.Contains(hasSecondaryId)) &&
        primary_id.empty()) {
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
  locked->Parser =
      GetWebMethodInputDataParserFactory().CreateObject(Request.MethodType(), Route.InputDataClass);
  locked->Processor = ProcessorFactory.CreateProcessor(Route.ProcessorClass, Options);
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
    locked->Answer(Response);
    return;
  }
  EnterSection(std::move(locked), Response);
}

void TKavetWebRequestHandler::EnterSection(std::shared_ptr<TLockedRequest> Locked,
                                           web::TWebResponse& Response) {
  if (!g_request_section.TryAcquire()) {
    QueueForSection(std::move(Locked), Response);
    return;
  }
  if (web::OnIoThread()) {
    EnterSectionOnIoThread(std::move(Locked), Response);
    return;
  }
  Locked->RunLocked();
  if (g_request_section.ReleaseIfIdle()) {
    Locked->Answer(Response);
    return;
  }
  // Requests came in meanwhile: this thread runs them in their turn, after
  // its own answer.
  if (web::TWebDeferral deferral = Response.Defer()) {
    LeaveSection(std::move(Locked), std::move(deferral));
    return;
  }
  g_request_section.RunQueued();
  Locked->Answer(Response);
}

void TKavetWebRequestHandler::EnterSectionOnIoThread(std::shared_ptr<TLockedRequest> Locked,
                                                     web::TWebResponse& Response) {
  // The input and its parse are made here, and a refused input is answered
  // at once; the processor may wait for the server, so it runs on a worker,
  // which the section is handed to, held.
  web::TWebDeferral deferral;
  if (!Locked->ParseLocked()) {
    if (g_request_section.ReleaseIfIdle()) {
      Locked->Answer(Response);
      return;
    }
    // Requests came in meanwhile: this answer goes out first, then this
    // thread runs them as far as the next server call.
    deferral = Response.Defer();
    deferral.FinishHere(AnswerOf(std::move(Locked)));
  } else {
    deferral = Response.Defer();
    if (HandToWorker(std::move(Locked), deferral)) return;
    // The server stops: the request goes without an answer.
  }
  if (!g_request_section.ReleaseIfIdle()) g_request_section.RunQueued();
}

void TKavetWebRequestHandler::QueueForSection(std::shared_ptr<TLockedRequest> Locked,
                                              web::TWebResponse& Response) {
  web::TWebDeferral deferral = Response.Defer();
  if (!deferral) {
    RunInSectionAndWait([&Locked] { Locked->RunLocked(); });
    Locked->Answer(Response);
    return;
  }
  // This thread goes back to the other requests; the request runs in its
  // turn on the thread that holds the section; another worker sends its answer.
  auto turn = [Locked = std::move(Locked), deferral](TSerialExecutor::TTurn Turn) mutable {
    RunTurn(std::move(Locked), std::move(deferral), Turn);
  };
  g_request_section.Post(std::move(turn));
}

bool TKavetWebRequestHandler::StopSection(std::chrono::milliseconds Grace,
                                          const std::function<void()>& CutRunning,
                                          std::chrono::milliseconds AfterCut) {
  g_request_section.Close();
  if (g_request_section.WaitIdle(std::chrono::steady_clock::now() + Grace)) return true;
  CutRunning();
  return g_request_section.WaitIdle(std::chrono::steady_clock::now() + AfterCut);
}

void TKavetWebRequestHandler::OpenSection() { g_request_section.Reopen(); }

size_t TKavetWebRequestHandler::CancelledCount() {
  return g_cancelled.load(std::memory_order_relaxed);
}

size_t TKavetWebRequestHandler::AbandonedCount() {
  return g_abandoned.load(std::memory_order_relaxed);
}

void TKavetWebRequestHandler::ReturnErrorResponse(web::TWebResponse& Response, int StatusCode,
                                                  const std::string& ErrorMessage,
                                                  TWebResponseError ErrorType) {
  const TJsonResultObject envelope(ErrorMessage, ErrorType);
  Response.StatusCode = StatusCode;
  Response.Content = envelope.GetJsonString();
}

void TKavetWebRequestHandler::ProcessRequestLocked(
    const web::TWebRequest& Request, TWebMethodBaseInputDataParser* Parser,
    TWebRequestProcessorBase& Processor, const std::string& PrimaryId,
    const std::string& SecondaryId, const std::string& EntityType, const std::string& EntityType2,
    std::string& ResponseText, std::string& RequestText) {
  RunInSectionAndWait([&] {
    ProcessInSection(Request, Parser, Processor, PrimaryId, SecondaryId, EntityType, EntityType2,
                     ResponseText, RequestText);
  });
}

void TKavetWebRequestHandler::ProcessInSection(
    const web::TWebRequest& Request, TWebMethodBaseInputDataParser* Parser,
    TWebRequestProcessorBase& Processor, const std::string& PrimaryId,
    const std::string& SecondaryId, const std::string& EntityType, const std::string& EntityType2,
    std::string& ResponseText, std::string& RequestText) {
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
  if (ParseInputData(Request, Parser, Processor.FOptions.Contains(hroParamsInBody), PrimaryId,
                     SecondaryId, error_message, RequestText)) {
    return true;
  }
  ResponseText = TJsonResultObject::Create(error_message, TWebResponseError::wreInvalidRequest)
                     ->GetJsonString();
  Processor.FResponseCode = 400;
  return false;
}

void TKavetWebRequestHandler::RunProcessorInSection(const web::TWebRequest& Request,
                                                    TWebMethodBaseInputDataParser* Parser,
                                                    TWebRequestProcessorBase& Processor,
                                                    const std::string& EntityType,
                                                    const std::string& EntityType2,
                                                    std::string& ResponseText) {
  const bool processed =
      Processor.ProcessRequest(&Parser->InputData(), Request.MethodType(), EntityType, EntityType2);
  // Freed before the section goes on to the next request.
  const std::unique_ptr<TJsonResultObject> envelope = Processor.ExtractJsonResult();
  if (!envelope) {
    throw EKavetWebMethodException(
        rtl::Format("TKavetWebRequestHandler.ProcessRequestLocked: %s returned no result!",
                    Processor.ClassName()));
  }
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
  std::optional<json::Value> input_json =
      GetInputJson(Request, ParamsInBody, ErrorMessage, RequestText);
  if (!input_json) {
    return false;
  }
  if (Parser == nullptr) {
    ErrorMessage = "InputData must be assigned !";
    return false;
  }
  if (!PrimaryId.empty()) {
    input_json->AddPair("restId", PrimaryId);
  }
  if (!SecondaryId.empty()) {
    input_json->AddPair("restId2", SecondaryId);
  }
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
    if (!db_alias.empty() && input_json->GetValue("dbAlias") == nullptr) {
      input_json->AddPair("dbAlias", db_alias);
    }
  }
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
  if (!body || !body->IsObject()) {
    ErrorMessage.clear();
    return std::nullopt;
  }
  return body;
}

json::Value TKavetWebRequestHandler::QueryFieldsToJson(const web::TWebRequest& Request,
                                                       std::string& ErrorMessage) {
  json::Value fields = json::Value::NewObject();
  for (const auto& field : Request.QueryFields()) {
    fields.AddPair(field.Name, field.Value);
  }
  ErrorMessage.clear();
  return fields;
}

std::string TKavetWebRequestHandler::GetRequestText(const web::TWebRequest& Request,
                                                    const json::Value* InputJson) {
  if (InputJson != nullptr) return InputJson->ToString();
  return UnreadBodyText(Request.GetFieldByName("Content-Type"), Request.RawContent().size());
}

}  // namespace kavet
