// Which route answers a request: table order with the longer patterns first,
// case-insensitive paths, fixed method types, routes of any method that do
// not serve every method, and the default route.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/gateway_under_test.h"
#include "tests/gateway/request_handler/log_capture.h"

namespace kavet::e2e {
namespace {

class RoutingTest : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::TLogCapture::Instance().Clear(); }

  TGatewayUnderTest gateway_{false};
};

TEST_F(RoutingTest, TheFirstMatchingRouteInTableOrderAnswers) {
  struct Case {
    TRequest request;
    const char* processor;
    const char* input_class;
    TRestServicePerformanceCounters counter;
    int options;
  } cases[] = {
      // Listed before "/employees/*", which would match it too.
      {{"GET", "/employees/17/basedata?dbAlias=1", {kAppId}},
       "TGetEmployeeBaseDataProcessor",
       "TWebMethodEmpIdInputData",
       rspcGetEmpBaseData,
       6},
      // No longer pattern matches, so "/employees/*" takes it, id and all.
      {{"GET", "/employees/17/unknown?dbAlias=1", {kAppId}},
       "TGetEmployeesProcessor",
       "TGetEmployeesInputData",
       rspcGetSingleEmployeeData,
       6},
      // Paths compare without regard to case.
      {{"GET", "/ISGDPRCATEGORYENABLED?dbAlias=1&gdprCategory=2", {kAppId}},
       "TGetIsGDPRCategoryEnabledProcessor",
       "TGetIsGDPRCategoryEnabledInputData",
       rspcIsGDPRCategoryEnabled,
       2},
      // The list item route takes its input from the body, not the path: a
      // new item has no id, and a "restId" of 5 would not match it.
      {{"POST", "/lists/5", {kAppId, kJson}, R"({"dbAlias":1,"listId":3,"itemName":"a"})"},
       "TListProcessor",
       "TPutListItemInputData",
       rspcGetList,
       1},
      // A second id behind the first.
      {{"GET", "/answerscales/3/elements/4?dbAlias=1", {kAppId}},
       "TCRUDMethodsProcessor",
       "TCRUDMethodSubItemGetDelInputData",
       rspcGetDelAnswerScalesElements,
       14},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request.Method + " " + c.request.Target);
    const int count = CounterCount(c.counter);
    const auto response = gateway_.Send(c.request);
    ASSERT_EQ(response.Status, 200) << response.Body;
    const json::Value data = EnvelopeData(response);
    EXPECT_EQ(data.At("processor").AsString(), c.processor);
    EXPECT_TRUE(data.At("input").At("type").AsString().ends_with(std::string(".") + c.input_class))
        << data.At("input").At("type").AsString();
    EXPECT_EQ(data.At("options").AsInt(), c.options);
    EXPECT_EQ(CounterCount(c.counter), count + 1);
  }
}

TEST_F(RoutingTest, EntityTypesOfTheRowReachTheProcessor) {
  auto data = EnvelopeData(gateway_.Send({"GET", "/categories/3/forms?dbAlias=1", {kAppId}}));
  EXPECT_EQ(data.At("entityType").AsString(), "TFormsEntity");
  EXPECT_EQ(data.At("entityType2").AsString(), "TFormCategoryEntity");
  // One route, two methods, two entity types.
  data = EnvelopeData(gateway_.Send({"DELETE", "/empcampaignforms/3?dbAlias=1", {kAppId}}));
  EXPECT_EQ(data.At("entityType").AsString(), "TEmpCampaignFormsEntity");
  data = EnvelopeData(gateway_.Send({"GET", "/empcampaignforms/3?dbAlias=1", {kAppId}}));
  EXPECT_EQ(data.At("entityType").AsString(), "TEmpCampaignFormsEntityExt1");
  EXPECT_EQ(data.At("entityType2").AsString(), "");
}

TEST_F(RoutingTest, MethodsARouteDoesNotServeGetTheBadRequestAnswer) {
  const TRequest cases[] = {
      // A route of any method answers the methods it has no row for...
      {"PUT", "/employees/17/addfields", {kAppId, kJson}, R"({"dbAlias":1})"},
      {"HEAD", "/lists", {kAppId}},
      {"PATCH", "/emails/3", {kAppId, kJson}, "{}"},
      {"OPTIONS", "/emails", {kAppId}},
      // ...while a route of a fixed method is not tried: "/employees/*" is
      // GET only, so the default route answers.
      {"DELETE", "/employees/17", {kAppId}},
      {"GET", "/login", {kAppId}},
  };
  for (const auto& request : cases) {
    SCOPED_TRACE(request.Method + " " + request.Target);
    const auto response = gateway_.Send(request);
    EXPECT_EQ(response.Status, 400);
    EXPECT_FALSE(response.HasHeader("Content-Type")) << response.Head;
    if (request.Method != "HEAD") {
      EXPECT_EQ(response.Body, kBadRequest);
    }
  }
  EXPECT_TRUE(testing_support::TLogCapture::Instance().Lines().empty());
}

}  // namespace
}  // namespace kavet::e2e
