// The road of a request through the gateway's web module, over real sockets,
// over HTTP and HTTPS: early answers, input building, the processors'
// status codes, failures, counters and the request log line.

#include <gtest/gtest.h>

#include <string>

#include "gateway/processor_base/web_request_processor_classes.h"
#include "tests/e2e/gateway_under_test.h"
#include "tests/gateway/request_handler/log_capture.h"
#include "tests/gateway/request_handler/test_processors.h"

namespace kavet::e2e {
namespace {

using testing_support::TLogCapture;
using testing_support::TTestProcessor;
namespace Processor = processor_classes;

const std::string kPrimaryIdError =
    R"({"result":"error","data":{"code":12,"message":"\u041D\u0435\u0432\u0430\u043B\u0438)"
    R"(\u0434\u0435\u043D \u0438\u0434\u0435\u043D\u0442\u0438\u0444\u0438\u043A\u0430\u0442)"
    R"(\u043E\u0440 PrimaryId!"}})";
const std::string kSecondaryIdError =
    R"({"result":"error","data":{"code":12,"message":"\u041D\u0435\u0432\u0430\u043B\u0438)"
    R"(\u0434\u0435\u043D \u0438\u0434\u0435\u043D\u0442\u0438\u0444\u0438\u043A\u0430\u0442)"
    R"(\u043E\u0440 SecondaryId!"}})";
// The answer when no input can be built at all: appId is missing or empty, or the content type is
// not accepted.
const std::string kInvalidContent =
    R"({"result":"error","data":{"code":1,"message":"Invalid request content!"}})";
// The answer when the body is not a JSON object, whether it is an array or no JSON at all. The
// message is empty.
const std::string kNoObject = R"({"result":"error","data":{"code":1,"message":""}})";
// The space before the exclamation mark is part of the expected bytes.
const std::string kInvalidParameters =
    R"({"result":"error","data":{"code":1,"message":"Invalid parameters !"}})";

// The backslashes here are part of the body: the charset name is quoted inside a JSON string, so
// its quotes arrive escaped.
const std::string kUnknownCharset =
    R"({"result":"error","data":{"code":1,"message":"Unsupported charset \"x-unknown\"!"}})";

// The parameter picks the transport, false for HTTP and true for HTTPS, so each test body runs
// once over each. GoogleTest makes a new fixture for every run, and with it a new gateway.
class RequestRoadTest : public ::testing::TestWithParam<bool> {
 protected:
  // The capture is one shared instance, so lines of an earlier test would spoil the exact line
  // counts below. SetUp runs after the members are constructed, so anything logged while the
  // gateway started is dropped too.
  void SetUp() override { TLogCapture::Instance().Clear(); }

  // GetParam() can be used in a member initializer because GoogleTest sets the parameter before it
  // constructs the fixture.
  TGatewayUnderTest gateway_{GetParam()};
  testing_support::TScriptScope scripts_;
};

// The generator ends the test names in Http or Https instead of the default index 0 or 1.
INSTANTIATE_TEST_SUITE_P(Transport, RequestRoadTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Https" : "Http"; });

// In the first case the double slash leaves the primary id empty; in the second the primary id is
// 5 and the trailing slash leaves the secondary one empty. An unknown path or charset is refused
// at this stage as well.
TEST_P(RequestRoadTest, EarlyAnswersCarryTheEnvelopeWithoutAContentTypeAndAreNotCounted) {
  struct Case {
    TRequest request;
    int status;
    const std::string& body;
  } cases[] = {
      {{"GET", "/employees//basedata?dbAlias=1", {kAppId}}, 404, kPrimaryIdError},
      {{"DELETE", "/employees/5/addfields/", {kAppId}}, 404, kSecondaryIdError},
      // The route needs the primary id, but its path has none.
      {{"DELETE", "/campaignformcontrolmanagers", {kAppId}}, 404, kPrimaryIdError},
      {{"GET", "/", {kAppId}}, 400, kBadRequest},
      {{"GET", "/no/such/route", {kAppId}}, 400, kBadRequest},
      {{"POST", "/login", {kAppId, {"Content-Type", "application/json; charset=x-unknown"}}, "{}"},
       400,
       kUnknownCharset},
  };
  // Counters are compared with a value read beforehand, so the test does not depend on what was
  // counted earlier. These two belong to the routes of the first two cases.
  const int base_data = CounterCount(rspcGetEmpBaseData);
  const int add_fields = CounterCount(rspcDelEmployeeAddFields);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request.Method + " " + c.request.Target);
    const auto response = gateway_.Send(c.request);
    EXPECT_EQ(response.Status, c.status);
    EXPECT_EQ(response.Body, c.body);
    EXPECT_FALSE(response.HasHeader("Content-Type")) << response.Head;
    EXPECT_EQ(response.Header("Content-Length"), std::to_string(c.body.size()));
  }
  EXPECT_EQ(CounterCount(rspcGetEmpBaseData), base_data);
  EXPECT_EQ(CounterCount(rspcDelEmployeeAddFields), add_fields);
  // Contrast this with a request that reaches the handler and is refused there, such as one
  // without appId: that one does leave a log line.
  EXPECT_TRUE(TLogCapture::Instance().Lines().empty());
}

TEST_P(RequestRoadTest, PathIdsReachTheInputUnlessTheClientSentItsOwn) {
  auto response = gateway_.Send({"DELETE", "/employees/5/addfields/9?dbAlias=1", {kAppId}});
  // This stops the test on failure, because the checks below read fields that an error envelope
  // does not have.
  ASSERT_EQ(response.Status, 200) << response.Body;
  EXPECT_EQ(response.Header("Content-Type"), "application/json");
  json::Value data = EnvelopeData(response);
  // A test processor without a script answers with its own name and the input it received, which
  // is how the tests see what the parser made of a request.
  EXPECT_EQ(data.At("processor").AsString(), "TEmployeeAddFieldsProcessor");
  EXPECT_EQ(data.At("input").At("fields").At("FEmpId").AsInt(), 5);
  EXPECT_EQ(data.At("input").At("fields").At("FAddFieldId").AsInt(), 9);

  // A query "restId" comes before the path's, so the parser reads it.
  response = gateway_.Send({"GET", "/employees/17/basedata?restId=3&dbAlias=1", {kAppId}});
  EXPECT_EQ(EnvelopeData(response).At("input").At("fields").At("FEmpId").AsInt(), 3);
}

TEST_P(RequestRoadTest, BuildsTheInputFromHeadersQueryAndBody) {
  // Sends a request and returns the input fields echoed by the test processor. ASSERT macros
  // cannot be used in a lambda that returns a value, so a wrong status is only recorded and the
  // lambda goes on to read the envelope.
  auto fields = [&](const TRequest& request) {
    const auto response = gateway_.Send(request);
    EXPECT_EQ(response.Status, 200) << response.Body;
    return EnvelopeData(response).At("input").At("fields");
  };
  // appId and dbAlias of the query come before the headers'.
  json::Value input =
      fields({"GET", "/version?appId=X&dbAlias=2", {{"appId", "Y"}, {"dbAlias", "5"}}});
  EXPECT_EQ(input.At("FAppId").AsString(), "X");
  EXPECT_EQ(input.At("FDbConfigId").AsInt(), 2);
  // The dbAlias header stands in when the input has none.
  input = fields({"GET", "/version", {kAppId, {"DBALIAS", "5"}}});
  EXPECT_EQ(input.At("FAppId").AsString(), "7");
  // The header was sent as DBALIAS, so its name is matched without regard to case.
  EXPECT_EQ(input.At("FDbConfigId").AsInt(), 5);
  // A body's own dbAlias beats the header; a capital content type with a
  // charset is JSON; the body is decoded by its charset.
  input = fields(
      {"POST",
       "/login",
       {kAppId, {"dbAlias", "5"}, {"Content-Type", "APPLICATION/JSON; charset=windows-1251"}},
       "{\"userName\":\"\xC8\xE2\xE0\xED\",\"paswd\":\"p\",\"dbAlias\":1}"});
  // The four windows-1251 bytes C8 E2 E0 ED must arrive as UTF-8. A \x escape takes in every hex
  // digit that follows it, so the last one has to be followed by a character that is not a hex
  // digit, here the escaped quote.
  EXPECT_EQ(input.At("FUserName").AsString(), "Иван");
  EXPECT_EQ(input.At("FDbConfigId").AsInt(), 1);
  // Any charset the system knows.
  input = fields({"POST",
                  "/login",
                  {kAppId, {"Content-Type", "application/json; charset=koi8-r"}},
                  "{\"userName\":\"\xE9\xD7\xC1\xCE\",\"paswd\":\"p\",\"dbAlias\":1}"});
  // The same name as above, but in KOI8-R its bytes are E9 D7 C1 CE.
  EXPECT_EQ(input.At("FUserName").AsString(), "Иван");
}

// Unlike the early answers, these 400s carry a JSON content type.
TEST_P(RequestRoadTest, InputThatCannotBeBuiltOrParsedIsAnswered400) {
  // A valid login body, so that in the cases using it only the content type or the array around it
  // can cause the refusal.
  const std::string login = R"({"userName":"ivan","paswd":"p","dbAlias":1})";
  struct Case {
    const char* name;
    TRequest request;
    std::string body;
  } cases[] = {
      {"no appId", {"GET", "/version?dbAlias=1", {}}, kInvalidContent},
      {"empty appId", {"GET", "/version?dbAlias=1", {{"appId", ""}}}, kInvalidContent},
      {"text/plain",
       {"POST", "/login", {kAppId, {"Content-Type", "text/plain"}}, login},
       kInvalidContent},
      {"another parameter",
       {"POST", "/login", {kAppId, {"Content-Type", "application/json; v=2"}}, login},
       kInvalidContent},
      {"array body", {"POST", "/login", {kAppId, kJson}, "[" + login + "]"}, kNoObject},
      {"body not JSON", {"POST", "/login", {kAppId, kJson}, "userName=ivan"}, kNoObject},
      {"refused by the parser", {"GET", "/version", {kAppId}}, kInvalidParameters},
      {"empty dbAlias header", {"GET", "/version", {kAppId, {"dbAlias", ""}}}, kInvalidParameters},
      {"client input the parser cannot read",
       {"PUT", "/leaverequests", {kAppId, kJson}, R"({"dbAlias":1,"entityData":[5]})"},
       R"({"result":"error","data":{"code":1,"message":"TLeaveRequestStatusInputDataParser: )"
       R"(\"entityData\" element #0 is not an object"}})"},
  };
  for (const auto& c : cases) {
    // The case name is traced because several cases share the same method and target.
    SCOPED_TRACE(c.name);
    const auto response = gateway_.Send(c.request);
    EXPECT_EQ(response.Status, 400);
    EXPECT_EQ(response.Header("Content-Type"), "application/json");
    EXPECT_EQ(response.Body, c.body);
  }
}

// A scripted code other than 0 becomes the status, with either mix of the two flags tried here.
// Code 0 gives 400 both with the flags true and with them false, while the processor without a
// script ends in 200.
TEST_P(RequestRoadTest, TheStatusIsTheProcessorsCodeOr400WhenItFails) {
  auto& factory = testing_support::TestProcessorFactory();
  factory.SetScript(Processor::TPortalSettingsProcessor(),
                    TTestProcessor::Answer(201, true, false));
  factory.SetScript(Processor::TWebLoginProcessor(), TTestProcessor::Answer(401, false, true));
  factory.SetScript(Processor::TPerformanceSettingsProcessor(),
                    TTestProcessor::Answer(404, false, true));
  factory.SetScript(Processor::TGetVersionProcessor(), TTestProcessor::Answer(0, true, true));
  factory.SetScript(Processor::TGetSalaryDateProcessor(), TTestProcessor::Answer(0, false, false));
  struct Case {
    TRequest request;
    int status;
  } cases[] = {
      {{"GET", "/portalsettings?dbAlias=1", {kAppId}}, 201},
      {{"POST", "/login", {kAppId, kJson}, R"({"userName":"a","paswd":"b","dbAlias":1})"}, 401},
      {{"GET", "/performancesettings?dbAlias=1", {kAppId}}, 404},
      {{"GET", "/version?dbAlias=1", {kAppId}}, 400},
      {{"GET", "/salarydate?dbAlias=1", {kAppId}}, 400},
      {{"GET", "/companyinfo?dbAlias=1", {kAppId}}, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request.Target);
    const auto response = gateway_.Send(c.request);
    EXPECT_EQ(response.Status, c.status) << response.Body;
    // The 404 here comes from a processor and has a content type; the early 404 for a bad path id
    // has none.
    EXPECT_EQ(response.Header("Content-Type"), "application/json");
  }
}

// Three different failures: the processor throws, it returns without an envelope, or the factory
// cannot create it. Each request leaves just the exception line, with no request line beside it.
TEST_P(RequestRoadTest, AnExceptionOnTheRoadIsA500WithoutBodyAndFreesTheLock) {
  auto& factory = testing_support::TestProcessorFactory();
  factory.SetScript(Processor::TGetVersionProcessor(), TTestProcessor::Raise("boom"));
  factory.SetScript(Processor::TGetSalaryDateProcessor(), TTestProcessor::NoEnvelope());
  factory.Forget(Processor::TRolesProcessor());
  const int version = CounterCount(rspcGetVersion);

  for (const char* target : {"/version?dbAlias=1", "/salarydate?dbAlias=1", "/roles"}) {
    SCOPED_TRACE(target);
    const auto response = gateway_.Send({"GET", target, {kAppId}});
    EXPECT_EQ(response.Status, 500);
    EXPECT_EQ(response.Body, "");
    EXPECT_FALSE(response.HasHeader("Content-Type"));
  }
  const auto lines = TLogCapture::Instance().Lines();
  // This must stop the test on failure, since the lines are indexed next. They are in the order of
  // the requests.
  ASSERT_EQ(lines.size(), 3u);
  // The thread id between the start and the end differs from run to run, so only the two ends are
  // compared.
  EXPECT_TRUE(lines[0].starts_with("*Exception in thread ")) << lines[0];
  EXPECT_TRUE(lines[0].ends_with(": boom")) << lines[0];
  EXPECT_TRUE(lines[1].ends_with(
      ": TKavetWebRequestHandler.ProcessRequestLocked: TTestProcessor returned no result!"))
      << lines[1];
  EXPECT_TRUE(
      lines[2].ends_with(": TWebRequestProcessorFactory: cannot create object of type "
                         "\"TRolesProcessor\""))
      << lines[2];
  EXPECT_EQ(CounterCount(rspcGetVersion), version);

  // Nothing was left holding the request lock.
  factory.Reset();
  EXPECT_EQ(gateway_.Send({"GET", "/version?dbAlias=1", {kAppId}}).Status, 200);
  // The failed call did not count, so the total rises by exactly one.
  EXPECT_EQ(CounterCount(rspcGetVersion), version + 1);
}

TEST_P(RequestRoadTest, EachHandledRequestIsLoggedAtLevel0WithPasswordsMasked) {
  const int login = CounterCount(rspcLogin);
  const TRequest request{"POST",
                         "/login",
                         {kAppId, kJson, {"User-Agent", "portal/2"}},
                         R"({"userName":"ivan","paswd":"s3cret","dbAlias":1})"};
  ASSERT_EQ(gateway_.Send(request).Status, 200);
  EXPECT_EQ(CounterCount(rspcLogin), login + 1);

  auto lines = TLogCapture::Instance().Lines();
  ASSERT_EQ(lines.size(), 1u);
  // The logged text is the built input and not the raw body: the password is masked and the appId
  // of the header follows the body's own fields.
  const std::string prefix =
      R"(127.0.0.1(portal/2)->POST /login {"userName":"ivan","paswd":"***","dbAlias":1,)"
      R"("appId":"7"} [Time=)";
  EXPECT_TRUE(lines[0].starts_with(prefix)) << lines[0];
  EXPECT_TRUE(lines[0].find(" ms, ThreadId=") != std::string::npos) << lines[0];
  // The prefix covers only the start of the line, so the whole line is searched for the password.
  EXPECT_EQ(lines[0].find("s3cret"), std::string::npos);

  // A request without appId is logged with an empty request text.
  TLogCapture::Instance().Clear();
  gateway_.Send({"GET", "/version", {{"User-Agent", "portal/2"}}});
  lines = TLogCapture::Instance().Lines();
  ASSERT_EQ(lines.size(), 1u);
  // The two spaces before the bracket enclose the empty request text.
  EXPECT_TRUE(lines[0].starts_with("127.0.0.1(portal/2)->GET /version  [Time=")) << lines[0];

  // Above level 0 requests are not logged.
  TLogCapture::Instance().Clear();
  GetWebLogManager()->SetEventLogLevel(1);
  gateway_.Send(request);
  // The level is set on the log manager and not on the fixture, so it is put back before anything
  // else runs.
  GetWebLogManager()->SetEventLogLevel(0);
  EXPECT_TRUE(TLogCapture::Instance().Lines().empty());
}

}  // namespace
}  // namespace kavet::e2e
