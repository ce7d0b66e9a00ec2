/*
 * Checks how a web request becomes an input object, a processor call and a response, by calling
 * the static steps of TKavetWebRequestHandler on requests built in memory. GetInputJson gathers
 * query or body and headers into one JSON object, ParseInputData adds the path ids and runs a
 * parser, and ProcessRequestLocked passes the parsed input to a processor. HandleRequest is tested
 * as the whole path, including taking the ids from the URL. Parsers and processors are partly
 * scripted, so that refusals and exceptions can be produced at will.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "core/shared/shared_types.h"
#include "gateway/processor_base/web_request_processor_classes.h"
#include "gateway/request_handler/kavet_web_request_handler.h"
#include "platform/json/json_parser.h"
#include "platform/rtl/exceptions.h"
#include "tests/gateway/request_handler/log_capture.h"
#include "tests/gateway/request_handler/test_processors.h"
#include "web_model/input_data/employee_input_data.h"
#include "web_model/input_data/input_data_exceptions.h"
#include "web_model/parser_factory/web_method_input_data_parser_factory.h"

namespace kavet {
namespace {

using testing_support::TTestProcessor;

// The query stays in the target in its encoded form, and the request has to split and decode it:
// a=%D0%AF in a case below arrives as "Я".
web::TWebRequest MakeRequest(const std::string& method, const std::string& target,
                             web::TNameValueList headers, std::string body = {}) {
  return web::TWebRequest(method, target, std::move(headers), std::move(body), "127.0.0.1");
}

TEST(RequestHandlerInputTest, BuildsTheInputJsonFromHeadersQueryAndBody) {
  struct Case {
    const char* name;
    web::TWebRequest request;
    bool params_in_body;
    // A refusal may come with an empty error text, as for an array body, so the missing value is
    // what marks it, not the text.
    std::optional<std::string> input;  // the input JSON's text, nothing when refused
    std::string error;
    std::string request_text;
  };
  // This is 40 bytes in UTF-8 but 34 characters, since each of the six Cyrillic letters takes two
  // bytes. The "40 bytes" in the log texts below therefore shows that bytes are counted, and it
  // changes with this text.
  const std::string body = R"({"name":"Иван \"Ив\"","dbAlias":3})";
  // The body's own fields come first and keep their types, so dbAlias stays the number 3. The
  // appId header is added at the end as the string "7".
  const std::string with_body = R"({"name":"Иван \"Ив\"","dbAlias":3,"appId":"7"})";
  // The dbAlias header is 9 while the body says 3, which makes it visible which of the two was
  // taken. A null content type leaves the header out altogether.
  auto post = [&](const char* content_type, std::string content) {
    web::TNameValueList headers = {{"appId", "7"}, {"dbAlias", "9"}};
    if (content_type != nullptr) headers.push_back({"Content-Type", content_type});
    return MakeRequest("POST", "/x", headers, std::move(content));
  };
  // The header's appId is added even when the query has one, but its dbAlias only when there is
  // none yet. With appId=X and dbAlias=5 in the query and Y and 9 in the headers, the result holds
  // X, 5 and Y, and the 9 is dropped.
  const Case cases[] = {
      {"query fields in order with repeats, then appId and dbAlias",
       MakeRequest("GET", "/x?b=2&a=1&a=%D0%AF", {{"appId", "7"}, {"dbAlias", "2"}}), false,
       R"({"b":"2","a":"1","a":"Я","appId":"7","dbAlias":"2"})", "",
       R"({"b":"2","a":"1","a":"Я","appId":"7","dbAlias":"2"})"},
      {"appId and dbAlias of the query come first",
       MakeRequest("GET", "/x?appId=X&dbAlias=5", {{"appId", "Y"}, {"dbAlias", "9"}}), false,
       R"({"appId":"X","dbAlias":"5","appId":"Y"})", "",
       R"({"appId":"X","dbAlias":"5","appId":"Y"})"},
      {"header names in any case; an empty dbAlias adds nothing",
       MakeRequest("GET", "/x", {{"APPID", "7"}, {"dbalias", ""}}), false, R"({"appId":"7"})", "",
       R"({"appId":"7"})"},
      {"no appId header", MakeRequest("GET", "/x?a=1", {{"dbAlias", "1"}}), false, std::nullopt,
       "Invalid request content!", ""},
      {"empty appId header on a body route",
       MakeRequest("POST", "/x", {{"appId", ""}, {"Content-Type", "application/json"}}, body), true,
       std::nullopt, "Invalid request content!", ""},
      {"JSON body; its dbAlias beats the header", post("application/json", body), true, with_body,
       "", with_body},
      {"content type in capitals", post("APPLICATION/JSON", body), true, with_body, "", with_body},
      {"content type with a charset", post("application/json; charset=UTF-8", body), true,
       with_body, "", with_body},
      // A body not read as a JSON object is logged by its type and length.
      {"text/plain", post("text/plain", body), true, std::nullopt, "Invalid request content!",
       "[body not logged: text/plain, 40 bytes]"},
      {"another parameter", post("application/json; version=2", body), true, std::nullopt,
       "Invalid request content!", "[body not logged: application/json; version=2, 40 bytes]"},
      {"no content type", post(nullptr, body), true, std::nullopt, "Invalid request content!",
       "[body not logged: no content type, 40 bytes]"},
      {"array body", post("application/json", "[1,2]"), true, std::nullopt, "",
       "[body not logged: application/json, 5 bytes]"},
      {"body not JSON", post("application/json", "{name:1"), true, std::nullopt, "",
       "[body not logged: application/json, 7 bytes]"},
      {"null body", post("application/json", "null"), true, std::nullopt, "",
       "[body not logged: application/json, 4 bytes]"},
      {"empty body", post("application/json", ""), true, std::nullopt, "",
       "[body not logged: application/json, 0 bytes]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both texts start with a value that no case expects, so a refusal must really write its
    // error, even an empty one, and every case must write the request text.
    std::string error = "unchanged";
    std::string request_text = "unchanged";
    std::optional<json::Value> input =
        TKavetWebRequestHandler::GetInputJson(c.request, c.params_in_body, error, request_text);
    // After this check both values are present or both are absent, so *c.input can be read below.
    ASSERT_EQ(input.has_value(), c.input.has_value());
    if (input) {
      EXPECT_EQ(input->ToString(), *c.input);
    } else {
      EXPECT_EQ(error, c.error);
    }
    EXPECT_EQ(request_text, c.request_text);
  }
}

// Records the input JSON it is given; raises what it is told to.
class TRecordingParser : public TWebMethodBaseInputDataParser {
 public:
  // The base class takes ownership of a plain input object, which this parser never fills. Without
  // an argument the parser accepts whatever it is given.
  explicit TRecordingParser(std::function<bool()> Result = [] { return true; })
      : TWebMethodBaseInputDataParser(std::make_unique<TWebMethodInputData>()),
        FResult(std::move(Result)) {}
  bool Parse(const json::Value* JsonValue, web::TMethodType) override {
    // The text is stored before FResult runs, so it is there even when FResult throws.
    FSeen = JsonValue->ToString();
    return FResult();
  }
  std::string FSeen;

 private:
  std::function<bool()> FResult;
};

// One request goes through parsers that accept, return false, are missing or throw. Each refusal
// must come back as false with its own message in error, while text keeps what is to be logged.
TEST(RequestHandlerInputTest, ParseInputDataAddsThePathIdsAndReportsRefusals) {
  const auto request = MakeRequest("GET", "/x?dbAlias=1", {{"appId", "7"}});
  std::string error;
  std::string text;

  TRecordingParser recording;
  ASSERT_TRUE(
      TKavetWebRequestHandler::ParseInputData(request, &recording, false, "5", "9", error, text));
  EXPECT_EQ(recording.FSeen, R"({"dbAlias":"1","appId":"7","restId":"5","restId2":"9"})");
  // The logged text is taken before the path ids are added.
  EXPECT_EQ(text, R"({"dbAlias":"1","appId":"7"})");

  // A parser that only returns false gives no reason, so the caller gets this general message.
  TRecordingParser refusing([] { return false; });
  EXPECT_FALSE(
      TKavetWebRequestHandler::ParseInputData(request, &refusing, false, "", "", error, text));
  EXPECT_EQ(error, "Invalid parameters !");

  EXPECT_FALSE(
      TKavetWebRequestHandler::ParseInputData(request, nullptr, false, "", "", error, text));
  EXPECT_EQ(error, "InputData must be assigned !");

  // Client input a parser cannot read is a refusal with the parser's message...
  TRecordingParser unreadable([]() -> bool {
    throw EWebInputDataParseException("\"empIds\" element #0 is not an integer");
  });
  EXPECT_FALSE(
      TKavetWebRequestHandler::ParseInputData(request, &unreadable, false, "", "", error, text));
  EXPECT_EQ(error, "\"empIds\" element #0 is not an integer");

  // ...while any other exception of a parser is left to the exception path.
  TRecordingParser broken([]() -> bool { throw rtl::EInvalidCast("wrong input class"); });
  EXPECT_THROW(
      TKavetWebRequestHandler::ParseInputData(request, &broken, false, "", "", error, text),
      rtl::EInvalidCast);
}

// ParseInputData is given "17" as the path id in each call, and the targets differ in their query.
// A restId of 5 in the query wins over it, and without dbAlias the real parser refuses the
// request.
TEST(RequestHandlerInputTest, TheRealParserReadsThePathIdUnlessTheClientSentOne) {
  auto parse = [](const std::string& target) -> std::optional<int32_t> {
    const auto request = MakeRequest("GET", target, {{"appId", "7"}});
    auto parser = GetWebMethodInputDataParserFactory().CreateObject(
        web::TMethodType::mtGet, TWebMethodBaseInputDataClass::Of<TWebMethodEmpIdInputData>());
    std::string error;
    std::string text;
    if (!TKavetWebRequestHandler::ParseInputData(request, parser.get(), false, "17", "", error,
                                                 text)) {
      EXPECT_EQ(error, "Invalid parameters !");
      return std::nullopt;
    }
    // The cast to a reference throws std::bad_cast if the factory made a parser for another input
    // class, so a wrong class cannot pass unnoticed.
    const auto& input = dynamic_cast<const TWebMethodEmpIdInputData&>(parser->InputData());
    EXPECT_EQ(input.FAppId, "7");
    // The query's "1" is text and becomes an integer here, whereas appId stays text.
    EXPECT_EQ(input.FDbConfigId, 1);
    return input.FEmpId;
  };
  EXPECT_EQ(parse("/employees/17/basedata?dbAlias=1"), 17);
  EXPECT_EQ(parse("/employees/17/basedata?restId=5&dbAlias=1"), 5);
  EXPECT_EQ(parse("/employees/17/basedata"), std::nullopt);  // no dbAlias
}

TEST(RequestHandlerPathIdTest, TakesTheIdsThatTheOptionsAskFor) {
  testing_support::TLogCapture::Instance();  // no request line goes to a log file
  // The options work together: hroIdInPath allows ids to be read from the path, and the other two
  // say which ids are wanted. The cases show that P2 yields both ids, just as P12 does.
  const THandleRequestOptions P{hroIdInPath};
  const THandleRequestOptions P1{hroIdInPath, hasPrimaryId};
  const THandleRequestOptions P2{hroIdInPath, hasSecondaryId};
  const THandleRequestOptions P12{hroIdInPath, hasPrimaryId, hasSecondaryId};
  const auto emp_id = TWebMethodBaseInputDataClass::Of<TWebMethodEmpIdInputData>();
  const auto two_ids = TWebMethodBaseInputDataClass::Of<TDelEmployeeAddFieldsInputData>();
  const std::string primary_404 = "PrimaryId!";
  const std::string secondary_404 = "SecondaryId!";
  const std::string refused = "Invalid parameters !";
  struct Case {
    // An id that the options ask for but the path lacks gives 404, whether its segment is empty or
    // absent. An id that nobody asked for is simply not taken, and then it is the parser that
    // refuses, with 400.
    const char* path;
    THandleRequestOptions options;
    TWebMethodBaseInputDataClass input_class;
    int status;
    std::string answer;  // the end of the error message, or "" for success
  } cases[] = {
      {"/employees/17/basedata", P1, emp_id, 200, ""},
      // Without the primary-id element, or without the id-in-path element,
      // no id is taken and the parser misses "restId".
      {"/employees/17/basedata", P, emp_id, 400, refused},
      {"/employees/17/basedata", {hasPrimaryId}, emp_id, 400, refused},
      {"/employees//basedata", P1, emp_id, 404, primary_404},
      {"/employees/", P1, emp_id, 404, primary_404},
      {"/employees", P1, emp_id, 404, primary_404},
      {"/employees/5/addfields/9", P2, two_ids, 200, ""},
      {"/employees/5/addfields/9", P12, two_ids, 200, ""},
      {"/employees/5/addfields/", P2, two_ids, 404, secondary_404},
      {"/employees/5/addfields", P12, two_ids, 404, secondary_404},
      // The secondary id comes with its primary id, or not at all.
      {"/employees/5", P2, two_ids, 404, primary_404},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " options " + c.options.Bits().to_string());
    // Each request has appId and dbAlias, so a refusal can only come from the path ids.
    const auto request =
        MakeRequest("DELETE", std::string(c.path) + "?dbAlias=1", {{"appId", "7"}});
    web::TWebResponse response;
    // Method, processor and success code are the same in all cases; only the input class and the
    // options vary.
    const TRouteMethod route{web::TMethodType::mtDelete,
                             c.input_class,
                             processor_classes::TEmployeeAddFieldsProcessor(),
                             c.options,
                             rspcDelEmployeeAddFields,
                             "",
                             ""};
    TKavetWebRequestHandler::HandleRequest(request, route, testing_support::TestProcessorFactory(),
                                           response);
    EXPECT_EQ(response.StatusCode, c.status) << response.Content;
    // A 404 leaves the content type empty, while the 200 and 400 answers are marked as JSON.
    EXPECT_EQ(response.ContentType, c.status == 404 ? "" : "application/json");
    if (c.answer.empty()) {
      // The test processor writes the input it received into its answer, so the ids can be read
      // back as the parser stored them, as integers.
      const json::Value fields = json::Parse(response.Content).At("data").At("input").At("fields");
      EXPECT_EQ(fields.At("FEmpId").AsInt(), c.input_class == emp_id ? 17 : 5);
      if (c.input_class == two_ids) {
        EXPECT_EQ(fields.At("FAddFieldId").AsInt(), 9);
      }
    } else {
      // Only the end is compared: the message must finish with the expected text, followed by the
      // quote and the two braces that close data and the envelope.
      EXPECT_TRUE(response.Content.ends_with(c.answer + "\"}}")) << response.Content;
    }
  }
}

// Run builds a new parser and a scripted processor for each call, then goes straight to
// ProcessRequestLocked, without a route or path ids. If that call throws, the exception leaves Run
// and there is no code to return.
class RequestHandlerProcessingTest : public ::testing::Test {
 protected:
  // The status code the processor ends with, and the response text.
  static std::pair<int, std::string> Run(const web::TWebRequest& request,
                                         testing_support::TProcessScript script,
                                         std::string* request_text = nullptr) {
    // The parser is chosen by the request's own method together with the input class.
    auto parser = GetWebMethodInputDataParserFactory().CreateObject(
        request.MethodType(), TWebMethodBaseInputDataClass::Of<TWebMethodInputData>());
    TTestProcessor processor("TGetVersionProcessor", {}, std::move(script));
    std::string response_text;
    std::string text;
    TKavetWebRequestHandler::ProcessRequestLocked(request, parser.get(), processor, "", "", "", "",
                                                  response_text, text);
    if (request_text != nullptr) *request_text = text;
    // The code is read after the call, because the handler may change it: a failure that set no
    // code ends as 400.
    return {processor.FResponseCode, response_text};
  }

  // It has both appId and dbAlias, so it passes the input checks and the outcome depends on the
  // script alone.
  const web::TWebRequest request_ = MakeRequest("GET", "/version?dbAlias=1", {{"appId", "7"}});
};

TEST_F(RequestHandlerProcessingTest, TheStatusIsTheProcessorsCodeOr400ForAFailure) {
  const std::string success =
      R"({"result":"success","data":"\u0433\u043E\u0442\u043E\u0432\u043E"})";
  const std::string error =
      R"({"result":"error","data":{"code":5,"message":"\u0413\u0440\u0435\u0448\u043A\u0430 \u043F\u0440\u0438 )"
      R"(\u0447\u0435\u0442\u0435\u043D\u0435"}})";
  // Answer takes the code, the returned result and whether the envelope is an error. A code other
  // than 0 is kept, even with a false result: 401 stays 401. Code 0 becomes 400 if either the
  // result is false or the envelope is an error, and stays 0 only when both report success.
  struct Case {
    const char* name;
    testing_support::TProcessScript script;
    int code;
    std::string text;
  } cases[] = {
      {"success without a code", TTestProcessor::Answer(0, true, false), 0, success},
      {"201 after a save", TTestProcessor::Answer(201, true, false), 201, success},
      {"401 of a failed login", TTestProcessor::Answer(401, false, true), 401, error},
      {"404 of a missing request", TTestProcessor::Answer(404, true, true), 404, error},
      {"failure with a success envelope", TTestProcessor::Answer(0, false, false), 400, success},
      {"error envelope reported as success", TTestProcessor::Answer(0, true, true), 400, error},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string request_text;
    EXPECT_EQ(Run(request_, c.script, &request_text), std::make_pair(c.code, c.text));
    // The request text is filled in for failures as well as for successes.
    EXPECT_EQ(request_text, R"({"dbAlias":"1","appId":"7"})");
  }
}

TEST_F(RequestHandlerProcessingTest, ARefusedInputNeverReachesTheProcessor) {
  bool called = false;
  // The assignment inside the return both notes the call and reports success, so a call that
  // should not happen shows up in the flag.
  auto script = [&called](TTestProcessor&, TWebMethodBaseInputData*, web::TMethodType,
                          const std::string&, const std::string&) { return called = true; };
  // The two requests are refused at different steps, hence the different messages: a missing appId
  // stops GetInputJson, while a missing dbAlias gets as far as the parser.
  const auto no_app_id = MakeRequest("GET", "/version?dbAlias=1", {});
  EXPECT_EQ(Run(no_app_id, script),
            std::make_pair(400, std::string(R"({"result":"error","data":{"code":1,"message":)"
                                            R"("Invalid request content!"}})")));
  const auto no_db_alias = MakeRequest("GET", "/version", {{"appId", "7"}});
  EXPECT_EQ(Run(no_db_alias, script),
            std::make_pair(400, std::string(R"({"result":"error","data":{"code":1,"message":)"
                                            R"("Invalid parameters !"}})")));
  EXPECT_FALSE(called);
}

TEST_F(RequestHandlerProcessingTest, FailuresRaiseAndLeaveTheRequestLockFree) {
  // A processor that leaves no envelope raises the handler's own exception, while an exception
  // thrown by the processor passes through with its type unchanged. Neither is turned into a 400
  // at this level.
  EXPECT_THROW(Run(request_, TTestProcessor::NoEnvelope()), EKavetWebMethodException);
  EXPECT_THROW(Run(request_, TTestProcessor::Raise("boom")), rtl::EArgumentException);

  // The next request, from another thread, gets the lock at once.
  auto next = std::async(std::launch::async, [this] { return Run(request_, nullptr).first; });
  ASSERT_EQ(next.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  // A processor without a script succeeds and sets no code, so 0 shows that the request was really
  // processed.
  EXPECT_EQ(next.get(), 0);
}

}  // namespace
}  // namespace kavet
