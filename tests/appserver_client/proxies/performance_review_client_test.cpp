// The performance-review client over loopback: inputs travel whole, under
// their own class's wire id, and the irregular answers (an empty stream, a
// null object) reach the caller as the operations promise.

#include <gtest/gtest.h>

#include "platform/json/json_parser.h"
#include "tests/appserver_client/proxies/simulator_client_fixture.h"
#include "web_model/input_data/document_input_data.h"

namespace kavet {
namespace {

// Keeps one review client for the length of a test, obtained from the hub that the base fixture
// sets up.
class PerformanceReviewClientTest : public SimulatorClientTest {
 protected:
  void SetUp() override {
    // A fatal failure in the base only returns from the base's own SetUp. This wrapper makes it
    // end this one too, before hub_ is used.
    ASSERT_NO_FATAL_FAILURE(SimulatorClientTest::SetUp());
    review_ = hub_->GetPerformanceReview();
  }
  void TearDown() override {
    // The client is let go before the base takes down what it was obtained from.
    review_.reset();
    SimulatorClientTest::TearDown();
  }
  // Gives the first parameter of the latest logged call as text. The operation must have been
  // called already, since back() on an empty list is undefined.
  std::string Sent(const std::string& Method) {
    return simulator_.CallLog().CallsOf("TKavetServerMethods." + Method).back().Text(0);
  }

  std::shared_ptr<IPerformanceReview> review_;
};

TEST_F(PerformanceReviewClientTest, TheLogEntryTravelsWholeWithTheFieldsNobodyFilled) {
  simulator_.SetMethod("TKavetServerMethods.SavePerformanceReviewLog",
                       [](dbx::TServerCall& call) { call.Out(1).SetBoolean(true); });
  TPostPerformanceReviewLogInputData input;
  input.FAppId = "app";
  input.FEmpId = 5;
  // The nested log and its message exist as soon as the input is constructed, so the test writes
  // through them without creating them.
  input.FPerformanceReviewLog->FEventTypeId = 3;
  input.FPerformanceReviewLog->FData->FMsgBg = "Текст";
  EXPECT_TRUE(review_->SavePerformanceReviewLog(&input));
  // Parsing and printing again with ToString gives a form with the Cyrillic text unescaped. Ids
  // follow the nesting: input 1, log 2, message 3.
  EXPECT_EQ(json::Parse(Sent("SavePerformanceReviewLog")).ToString(),
            R"({"type":"PerformanceReviewLogInputData.TPostPerformanceReviewLogInputData","id":1,)"
            R"("fields":{"FAppId":"app","FDbId":0,"FGetRelatedEntities":false,"FDbConfigId":0,)"
            R"("FEmpId":5,"FPerformanceReviewLog":{"type":"KavetWebIO.TPerformanceReviewLog",)"
            R"("id":2,"fields":{"FEventTypeId":3,"FEmpId":0,"FData":{"type":)"
            R"("KavetWebIO.TWebEventMessage","id":3,"fields":{"FMsgBg":"Текст","FMsgEn":""}},)"
            R"("FCampaignFormId":0}}}})");
}

TEST_F(PerformanceReviewClientTest, ADescendantInputTravelsAsItselfAndAnEmptyLogIsAnEmptyStream) {
  simulator_.SetMethod("TKavetServerMethods.GetPerformanceReviewLog",
                       [](dbx::TServerCall& call) { call.Out(1).SetStream(std::string_view()); });
  TGetEddosierLogInputData input;
  input.FEmpId = 17;
  const TMemoryStreamPtr stream = review_->GetPerformanceReviewLog(&input);
  // An empty answer is still a stream object, so callers can read it without a null check.
  // Position 0 shows that it stands at its start and is not in a failed state.
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->str(), "");
  EXPECT_EQ(stream->tellg(), 0);
  // rfind with start position 0 can match just at the beginning, so a result of 0 means the text
  // starts with the descendant's type name.
  EXPECT_EQ(Sent("GetPerformanceReviewLog")
                .rfind(R"({"type":"EddosierLogInputDataClasses.TGetEddosierLogInputData",)", 0),
            0u)
      << Sent("GetPerformanceReviewLog");
}

TEST_F(PerformanceReviewClientTest, ANullStatusAnswerIsNoObject) {
  simulator_.SetMethod("TKavetServerMethods.SetFormsStatusUpdate",
                       [](dbx::TServerCall& call) { call.Out(1).SetNull(); });
  TPostFormsStatusUpdateInputData input;
  // Unlike the empty stream, a null object is passed on as a null pointer, so callers of this
  // operation have to check the result.
  EXPECT_EQ(review_->SetFormsStatusUpdate(&input), nullptr);
}

}  // namespace
}  // namespace kavet
