// The performance-review processors against the real client object and the
// simulator on loopback: what each sends to the server, and the envelope it
// makes of the answer, failures included.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/shared/web_app_constants.h"
#include "gateway/processors/reviews/crud_methods_processor.h"
#include "gateway/processors/reviews/element_check_processors.h"
#include "gateway/processors/reviews/performance_review_log_processor.h"
#include "gateway/processors/reviews/review_data_processors.h"
#include "platform/json/json_parser.h"
#include "platform/web/web_module.h"
#include "tests/gateway/processor_base/probe_processors.h"
#include "tests/gateway/processors/processor_test_fixture.h"
#include "tools/appserver-sim/sim_review_data.h"
#include "web_model/input_data/document_input_data.h"
#include "web_model/input_data/employee_input_data.h"

namespace kavet {
namespace {

using web::TMethodType;

constexpr int kReviewApp = 4;  // the performance-review application's id

// One run's outcome: what ProcessRequest returned and the envelope's text.
struct TAnswer {
  bool Result = false;
  std::string Envelope;  // non-ASCII text as it is
};

// Runs the review processors against demo review data with one web module database and one portal
// database. Configuration ids and server ids are equal here, and log_ records lines that a test
// can read and clear between its steps.
class ReviewProcessorsTest : public ProcessorTest {
 protected:
  void SetUp() override {
    // Must come first: it starts the simulator whose store is filled next and empties the list
    // that the databases are added to.
    ProcessorTest::SetUp();
    appserver_sim::EnsureReviewDemoData(simulator_.Store());
    AddDatabase(1, TClientMode::etWebModule, 1);
    AddDatabase(2, TClientMode::etWebPortal, 2);  // the portal's
  }

  template <class T>
  TAnswer Run(TWebMethodBaseInputData& Input, TMethodType Method,
              THandleRequestOptions Options = {}, const std::string& EntityType = "",
              const std::string& EntityType2 = "") {
    // Each run gets a new processor but the same client and log, so connections, database state
    // and log lines carry over from one run to the next within a test.
    auto processor = TWebRequestProcessorBase::Create<T>(Options, client_, log_);
    Input.FAppId = GetWebAppConstant(kReviewApp);
    TAnswer answer;
    answer.Result = processor->ProcessRequest(&Input, Method, EntityType, EntityType2);
    const auto envelope = processor->ExtractJsonResult();
    // The text is kept exactly as the processor wrote it, not parsed and written again, which is
    // what lets the scores test tell 1E20 from other spellings. The placeholder turns a missing
    // envelope into a readable mismatch instead of a null access.
    answer.Envelope = envelope ? envelope->GetJsonString() : "(no envelope)";
    return answer;
  }

  // The fields of the object a call sent at position 0.
  json::Value SentFields(const std::string& CommandText, size_t Index = 0) {
    const auto calls = simulator_.CallLog().CallsOf(CommandText);
    // With too few calls the result is an empty value rather than a read past the end.
    if (calls.size() <= Index) return json::Value();
    // Input objects travel as JSON with a "type" and a "fields" member; this takes the second.
    return json::Parse(calls[Index].Text(0)).At("fields");
  }
  // Compares the whole command text, so SaveFormScore does not count calls of
  // SaveFormScoreCategory.
  size_t CallCount(const std::string& CommandText) {
    return simulator_.CallLog().CallsOf(CommandText).size();
  }
  // The command texts of the calls from the index on, in their order.
  std::vector<std::string> CommandsFrom(size_t First) {
    // A test takes CallLog().Count() before a request and passes it here to see just the calls of
    // that request; 0 gives the whole log.
    std::vector<std::string> commands;
    for (const auto& call : simulator_.CallLog().CallsSince(First)) {
      commands.push_back(call.CommandText);
    }
    return commands;
  }
  // The generic base's envelope of an exception raised in a processor.
  static std::string Thrown(const std::string& Exception, const std::string& Processor,
                            const std::string& Message) {
    // The thread id is that of the calling thread, which fits because Run works on the test's own
    // thread. The message goes in without JSON escaping, so it must not hold quotes or
    // backslashes.
    return R"({"result":"error","data":{"code":1,"message":"*)" + Exception + " in " + Processor +
           ", ThreadId=" + std::to_string(web::CurrentThreadId()) + ": " + Message + R"("}})";
  }

  std::shared_ptr<testing_support::TRecordingLog> log_ =
      std::make_shared<testing_support::TRecordingLog>();
};

// Under the same mtGet, the class of the input decides the call: the two list inputs go out as
// GetEntityList and TCRUDMethodGetDelInputData as GetEntity.
constexpr const char* kList = "TKavetServerWebModuleMethods.GetEntityList";
constexpr const char* kGetEntity = "TKavetServerWebModuleMethods.GetEntity";

TEST_F(ReviewProcessorsTest, RouteEntityTypesGoIntoTheInputAndAMissingOneFailsBeforeAnyCheck) {
  TCRUDMethodGetDelInputData input;
  input.FDbConfigId = 1;
  input.FId = 7;
  // Set beforehand to show that Run's empty EntityType2 does not overwrite it, while a type given
  // by the route does reach the input.
  input.FEntityType2 = "kept";
  TAnswer answer = Run<TCRUDMethodsProcessor>(input, TMethodType::mtGet, {}, "TCampaignEntity");
  EXPECT_EQ(answer.Envelope, R"({"result":"success","data":{"id":7,"name":"Оценка 2026",)"
                             R"("name2":"Review 2026"}})");
  json::Value sent = SentFields(kGetEntity);
  EXPECT_EQ(sent.At("FEntityType").AsString(), "TCampaignEntity");
  EXPECT_EQ(sent.At("FEntityType2").AsString(), "kept") << "an empty second name leaves it";

  // No type: the exception reaches the caller, and nothing is asked of the
  // server (an unknown database would otherwise answer its own error).
  simulator_.CallLog().Clear();
  TCRUDMethodGetDelInputData untyped;
  untyped.FDbConfigId = 99;
  // Made without Run, so there is no log and no application id, and the call can throw straight
  // into the test. The missing type still has to be the first thing reported.
  auto processor = TWebRequestProcessorBase::Create<TCRUDMethodsProcessor>({}, client_, nullptr);
  try {
    // Only the second type is given; it does not stand in for the first.
    processor->ProcessRequest(&untyped, TMethodType::mtGet, "", "TFormsEntity");
    // Reached only if the call returns normally, which would otherwise let the test pass.
    ADD_FAILURE() << "no exception";
  } catch (const rtl::EArgumentNilException& e) {
    EXPECT_EQ(e.Message(), "TCRUDMethodsProcessor: InputData.EntityType is empty!");
  }
  // Counts every command, not just entity calls, so not even a connection step was recorded.
  EXPECT_EQ(simulator_.CallLog().Count(), 0u);
}

// The value sent is the route option or the parsed flag: the option turns a parsed false into
// true, and without it the parsed value goes out as it is, true or false.
TEST_F(ReviewProcessorsTest, OwnFormsRoutesForceTheFlagOthersSendTheParsedValue) {
  struct TCase {
    bool RouteOption;
    bool Parsed;
    bool Sent;
  };
  for (const TCase c :
       {TCase{true, false, true}, TCase{false, false, false}, TCase{false, true, true}}) {
    // Makes this case's call the first in the log, which is the one SentFields reads by default.
    simulator_.CallLog().Clear();
    TCRUDMethodSubItemGetListInputData input;
    input.FDbConfigId = 1;
    input.FId = 8;
    input.FOwnForms = c.Parsed;
    THandleRequestOptions options;
    if (c.RouteOption) options.Include(hasOwnForms);
    const TAnswer answer =
        Run<TCRUDMethodsProcessor>(input, TMethodType::mtGet, options, "TEmpCampaignFormsEntity");
    EXPECT_EQ(SentFields(kList).At("FOwnForms").AsBool(), c.Sent) << c.RouteOption << c.Parsed;
    // The same answer in all three cases, so the flag shows only in what was sent, and the check
    // above is the one that tells them apart.
    EXPECT_EQ(answer.Envelope,
              R"({"result":"success","data":[{"id":9,"campaignFormId":8,"empId":17,)"
              R"("targetEmpId":17,"score":0,"status":1}]})");
  }
}

TEST_F(ReviewProcessorsTest, ListsInflateFromWindows1251AndEmptyOnesAreArrays) {
  TCRUDMethodGetListInputData input;
  input.FDbConfigId = 1;
  TAnswer answer = Run<TCRUDMethodsProcessor>(input, TMethodType::mtGet, {}, "TFormsEntity");
  EXPECT_TRUE(answer.Result);
  EXPECT_EQ(json::Parse(answer.Envelope).ToString(),
            R"({"result":"success","data":[{"id":5,"name":"Годишна оценка",)"
            R"("name2":"Annual review","ownerHREmpId":19}]})");

  // The demo data has no selections. The answer must still be an empty array, so that a caller can
  // loop over it without a special case.
  answer = Run<TCRUDMethodsProcessor>(input, TMethodType::mtGet, {}, "TSelectionEntity");
  EXPECT_EQ(answer.Envelope, R"({"result":"success","data":[]})");

  // The fault stays in the store for all later calls, so it is set after the good answers have
  // been checked. The same list that worked above now fails to inflate.
  simulator_.Store().SetSetting("review_fault", "corrupt_zlib");
  answer = Run<TCRUDMethodsProcessor>(input, TMethodType::mtGet, {}, "TFormsEntity");
  EXPECT_FALSE(answer.Result);
  EXPECT_NE(answer.Envelope.find(R"("result":"error","data":{"code":1,)"), std::string::npos)
      << answer.Envelope;
}

// Scores are written with at most 15 significant digits, and with an exponent once the number is
// too large or too small for the plain form.
TEST_F(ReviewProcessorsTest, ScoresInTheFifteenDigitGeneralForm) {
  struct TCase {
    double Score;
    const char* Data;
  };
  // 0.1 + 0.2 is 0.30000000000000004 as a double and rounds to 0.3 at 15 digits. 123456.7890123456
  // keeps 6 digits before the point and 9 after it. 999999999999999 has just 15 digits and stays
  // plain, while 1e15 needs 16 and becomes 1E15. At the small end 0.0001 is still plain and
  // 0.00001 is not. NaN and the infinities have no JSON form and become null.
  const TCase cases[] = {
      {2.5, "2.5"},
      {0.1 + 0.2, "0.3"},
      {-1.25, "-1.25"},
      {0, "0"},
      {1e20, "1E20"},
      {1e15, "1E15"},
      {999999999999999, "999999999999999"},
      {123456.7890123456, "123456.789012346"},
      {0.0001, "0.0001"},
      {0.00001, "1E-5"},
      {-2.5e-7, "-2.5E-7"},
      {std::numeric_limits<double>::quiet_NaN(), "null"},
      {std::numeric_limits<double>::infinity(), "null"},
      {-std::numeric_limits<double>::infinity(), "null"},
  };
  double score = 0;
  // The handler holds a reference to score, so it is registered once and answers with whatever the
  // loop has just put there.
  simulator_.SetMethod("TKavetServerWebModuleMethods.SaveFormScore",
                       [&score](dbx::TServerCall& call) { call.Out(1).SetDouble(score); });
  for (const TCase& c : cases) {
    score = c.Score;
    TCalculateFormScoreInputData input;
    input.FDbConfigId = 1;
    input.FEmpCampaignFormId = 9;
    const TAnswer answer = Run<TCalculateFormScoreProcessor>(input, TMethodType::mtPost);
    const std::string expected = std::string(R"({"result":"success","data":)") + c.Data + "}";
    EXPECT_EQ(answer.Envelope, expected) << c.Score;
    // Guards the envelope as a whole: the number is inserted as text, and a form such as "NaN" or
    // "INF" would break the JSON for the client.
    EXPECT_TRUE(json::TryParse(answer.Envelope).has_value()) << answer.Envelope;
  }
}

TEST_F(ReviewProcessorsTest, CategoryScoresCallTheCategoryMethod) {
  // 4.75 is a value set by this handler, so finding it in the envelope shows that the answer came
  // from the category method.
  simulator_.SetMethod("TKavetServerWebModuleMethods.SaveFormScoreCategory",
                       [](dbx::TServerCall& call) { call.Out(1).SetDouble(4.75); });
  TCalculateFormScoreCategoryInputData input;
  input.FDbConfigId = 1;
  input.FEmpCampaignFormId = 9;
  input.FCategoryId = 3;
  // The same processor as for whole forms; the category input class is what leads it to the other
  // server method.
  EXPECT_EQ(Run<TCalculateFormScoreProcessor>(input, TMethodType::mtPost).Envelope,
            R"({"result":"success","data":4.75})");
  EXPECT_EQ(
      SentFields("TKavetServerWebModuleMethods.SaveFormScoreCategory").At("FCategoryId").AsInt(),
      3);
  EXPECT_EQ(CallCount("TKavetServerWebModuleMethods.SaveFormScore"), 0u);
}

// Only an empty string counts as missing: "[]" passes as a text in the first case, where the
// categories are what is refused.
TEST_F(ReviewProcessorsTest, CategoryAnswersNeedBothTextsBeforeTheServerIsAsked) {
  struct TCase {
    const char* Categories;
    const char* Answers;
    const char* Message;
  };
  for (const TCase& c :
       {TCase{"", "[]", "TCategoryAnswersProcessor: EmpCampaignCategoriesEntity is empty!"},
        TCase{R"({"categoryId":3})", "",
              "TCategoryAnswersProcessor: EmpFormAnswersEntity is empty!"}}) {
    TCategoryAnswersInputData input;
    input.FDbConfigId = 1;
    input.FEmpCampaignFormId = 9;
    input.FEmpCampaignCategoriesEntity = c.Categories;
    input.FEmpFormAnswersEntity = c.Answers;
    const TAnswer answer = Run<TCategoryAnswersProcessor>(input, TMethodType::mtPost);
    EXPECT_FALSE(answer.Result);
    // The generic base catches this exception and makes an envelope of it, whereas the missing
    // entity type in TCRUDMethodsProcessor reaches the caller as an exception.
    EXPECT_EQ(answer.Envelope,
              Thrown("EArgumentNilException", "TCategoryAnswersProcessor", c.Message));
  }
  // Neither case may have saved anything, so one count after the loop is enough.
  EXPECT_EQ(CallCount("TKavetServerWebModuleMethods.SaveCategoryAnswers"), 0u);
}

TEST_F(ReviewProcessorsTest, SettingsUnpackedOrAClearErrorForNullAndBrokenAnswers) {
  TWebMethodInputData input;
  input.FDbConfigId = 1;
  // Run before any fault is set, so this is the normal path: the packed answer is inflated and its
  // settings become the envelope's data.
  TAnswer answer = Run<TPerformanceSettingsProcessor>(input, TMethodType::mtGet);
  EXPECT_EQ(
      answer.Envelope,
      R"({"result":"success","data":{"dbId":1,"smtpSettingsId":2,"senderMail":"hr@example.org",)"
      R"("senderType":1,"allowEditAfterFormCompletion":true,"sendBilingualNotifications":false}})");
  EXPECT_EQ(simulator_.CallLog()
                .CallsOf("TKavetServerMethods.GetPerformanceReviewSettings")
                .back()
                .Text(0),
            "1")
      << "the configured database's server id";

  // A null answer has to end in an error that names the server method, not in a success without
  // data.
  simulator_.Store().SetSetting("review_fault", "null_answer");
  answer = Run<TPerformanceSettingsProcessor>(input, TMethodType::mtGet);
  EXPECT_FALSE(answer.Result);
  EXPECT_NE(answer.Envelope.find("GetPerformanceReviewSettings returned no settings"),
            std::string::npos)
      << answer.Envelope;

  // Replaces the null fault, as the setting holds one value at a time. The wording of the inflate
  // error is left open, and only the generic base's start of the envelope is checked.
  simulator_.Store().SetSetting("review_fault", "corrupt_zlib");
  answer = Run<TPerformanceSettingsProcessor>(input, TMethodType::mtGet);
  EXPECT_FALSE(answer.Result);
  EXPECT_NE(answer.Envelope.find(R"({"result":"error","data":{"code":1,"message":"*)"),
            std::string::npos)
      << answer.Envelope;
}

TEST_F(ReviewProcessorsTest, FormsStatusUpdateListsTheIdsOrFailsOnNullAndForeignObjects) {
  TPostFormsStatusUpdateInputData input;
  input.FDbConfigId = 1;
  input.FCampaignFormId = 8;
  // The first call sends form 9 and changes its state in the store, so the same request repeated
  // below finds nothing left to send and lists no ids. The order of the two calls is part of the
  // test.
  EXPECT_EQ(Run<TPostFormsStatusUpdateProcessor>(input, TMethodType::mtPost).Envelope,
            R"({"result":"success","data":[9]})");
  EXPECT_EQ(Run<TPostFormsStatusUpdateProcessor>(input, TMethodType::mtPost).Envelope,
            R"({"result":"success","data":[]})")
      << "the form was sent already";

  // Nothing is left to send by now, yet both faults must give an error. An answer that is null or
  // of another class must not pass for the empty list just seen.
  for (const char* fault : {"null_answer", "wrong_wire_id"}) {
    simulator_.Store().SetSetting("review_fault", fault);
    const TAnswer answer = Run<TPostFormsStatusUpdateProcessor>(input, TMethodType::mtPost);
    EXPECT_FALSE(answer.Result) << fault;
    EXPECT_NE(answer.Envelope.find(R"({"result":"error","data":{"code":1,"message":"*)"),
              std::string::npos)
        << answer.Envelope;
  }
}

TEST_F(ReviewProcessorsTest, ReviewLogWithItsCampaignFormsOneLookupPerEntry) {
  // A second entry that points to campaign form 99, which the demo data does not have. The times
  // are days since 1899-12-30 with the time of day as the fraction: 46001.25 is 2025-12-10 at
  // 06:00, as the expected "cts" shows.
  simulator_.Store().Execute(
      "INSERT INTO review_log VALUES (2, 3, 17, 99, '{\"msgBg\":\"Б\",\"msgEn\":\"B\"}', "
      "46001.25, 46001.25, 1, 17, 17)");
  TGetEddosierLogInputData input;  // the route's input class travels as itself
  input.FDbConfigId = 1;
  input.FEmpId = 17;
  input.FGetRelatedEntities = true;
  const TAnswer answer = Run<TPerformanceReviewLogProcessor>(input, TMethodType::mtGet);
  // Entry 1 carries its campaign form as an object. Entry 2 simply lacks the "campaignForm"
  // member, so a form that cannot be found does not spoil the rest of the list.
  EXPECT_EQ(
      json::Parse(answer.Envelope).ToString(),
      R"({"result":"success","data":[)"
      R"({"id":1,"eventType":2,"empId":17,"campaignFormId":8,)"
      R"("data":{"msgBg":"Формата е изпратена","msgEn":"The form was sent"},)"
      R"("cts":"2025-12-09T12:00:00.000Z","mts":"2025-12-09T12:00:00.000Z","preservets":0,)"
      R"("cu":19,"mu":19,"campaignForm":{"id":8,"campaignId":7,"formId":5,"unitId":1}},)"
      R"({"id":2,"eventType":3,"empId":17,"campaignFormId":99,"data":{"msgBg":"Б","msgEn":"B"},)"
      R"("cts":"2025-12-10T06:00:00.000Z","mts":"2025-12-10T06:00:00.000Z","preservets":1,)"
      R"("cu":17,"mu":17}]})");
  const auto log_call = simulator_.CallLog().CallsOf("TKavetServerMethods.GetPerformanceReviewLog");
  // An assertion, because log_call[0] is read next.
  ASSERT_EQ(log_call.size(), 1u);
  EXPECT_EQ(json::Parse(log_call[0].Text(0)).At("type").AsString(),
            "EddosierLogInputDataClasses.TGetEddosierLogInputData");
  // One lookup for each entry, including the one for form 99 that finds nothing.
  ASSERT_EQ(CallCount(kGetEntity), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const json::Value sent = SentFields(kGetEntity, i);
    EXPECT_EQ(sent.At("FEntityType").AsString(), "TCampaignFormsEntityExt1");
    // The lookups follow the order of the entries, so index 0 asks for form 8 and index 1 for form
    // 99.
    EXPECT_EQ(sent.At("FId").AsInt(), i == 0 ? 8 : 99);
    EXPECT_EQ(sent.At("FDbId").AsInt(), 1);
    EXPECT_TRUE(sent.At("FGetRelatedEntities").AsBool());
  }

  // With the flag off the log is still read, but no campaign form is asked for. The earlier two
  // lookups have to be cleared first, or the count below would include them.
  simulator_.CallLog().Clear();
  input.FGetRelatedEntities = false;
  EXPECT_TRUE(Run<TPerformanceReviewLogProcessor>(input, TMethodType::mtGet).Result);
  EXPECT_EQ(CallCount(kGetEntity), 0u);
}

TEST_F(ReviewProcessorsTest, LogEntriesOfAnotherEmployeeAndRefusedSavesAreErrors) {
  // PathEmpId is the employee of the request and EntryEmpId the one inside the entry; 0 in the
  // first means there is none to compare with. Fault is the simulator setting for the case, and
  // Saved covers both the result and the new row.
  struct TCase {
    int PathEmpId;
    int EntryEmpId;
    const char* Fault;
    bool Saved;
    const char* Envelope;
  };
  // Entries about the demo employees 17 and 18: the server keeps no entry
  // about an employee it does not know.
  const TCase cases[] = {
      {17, 17, "", true, R"({"result":"success","data":1})"},
      {0, 18, "", true, R"({"result":"success","data":1})"},
      {17, 18, "", false, R"({"result":"error","data":{"code":0,"message":""}})"},
      {17, 17, "refuse_save", false, R"({"result":"error","data":{"code":0,"message":""}})"},
      {0, 4242, "", false, R"({"result":"error","data":{"code":0,"message":""}})"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.PathEmpId) + "/" + std::to_string(c.EntryEmpId) + c.Fault);
    // Set in every case, also to the empty text, so that a fault from one case does not reach the
    // next.
    simulator_.Store().SetSetting("review_fault", c.Fault);
    simulator_.CallLog().Clear();
    // Saved rows stay in the store across the cases, so each case compares with its own starting
    // count.
    const size_t before = simulator_.Store().Query("SELECT id FROM review_log").size();
    TPostPerformanceReviewLogInputData input;
    input.FDbConfigId = 1;
    input.FEmpId = c.PathEmpId;
    input.FPerformanceReviewLog->FEventTypeId = 4;
    input.FPerformanceReviewLog->FEmpId = c.EntryEmpId;
    input.FPerformanceReviewLog->FData->FMsgBg = "Отговор";
    const TAnswer answer = Run<TPerformanceReviewLogProcessor>(input, TMethodType::mtPost);
    EXPECT_EQ(answer.Result, c.Saved);
    EXPECT_EQ(answer.Envelope, c.Envelope);
    EXPECT_EQ(simulator_.Store().Query("SELECT id FROM review_log").size(),
              before + (c.Saved ? 1 : 0));
    // Restates the processor's check: 17/18 gives true, while 17/17 and 0/18 give false. When it
    // is true no save call may be made.
    const bool refused_here = c.PathEmpId != 0 && c.PathEmpId != c.EntryEmpId;
    EXPECT_EQ(CallCount("TKavetServerMethods.SavePerformanceReviewLog"), refused_here ? 0u : 1u);
    // Only the processor's own refusal writes a line. A save refused by the server leaves the log
    // empty.
    EXPECT_EQ(log_->Lines(), refused_here
                                 ? std::vector<std::string>{"Невалиден идентификатор на служител!"}
                                 : std::vector<std::string>{});
    // The recorded lines pile up otherwise, and the next case compares the whole list.
    log_->Clear();
  }
}

TEST_F(ReviewProcessorsTest, ElementEditabilityRefusesNoElementAndHidesTheServersText) {
  // Zero and negative ids mean no element, and they are answered with code 0 without a server
  // call.
  for (int id : {0, -1}) {
    simulator_.CallLog().Clear();
    TElementWebInputData input;
    input.FDbConfigId = 1;
    input.FId = id;
    const TAnswer answer = Run<TCheckElementProcessor>(input, TMethodType::mtGet);
    EXPECT_FALSE(answer.Result);
    EXPECT_EQ(answer.Envelope, R"({"result":"error","data":{"code":0,"message":""}})");
    EXPECT_EQ(CallCount("TKavetServerWebModuleMethods.IsElementEditable"), 0u);
  }
  TElementWebInputData input;
  input.FDbConfigId = 1;
  input.FUsedElementInCampaign = uecForm;
  input.FId = 5;
  EXPECT_EQ(Run<TCheckElementProcessor>(input, TMethodType::mtGet).Envelope,
            R"({"result":"success","data":false})")
      << "a campaign holds the form";
  // Only the lines of the next request may be in the log when it is compared below.
  log_->Clear();
  input.FId = 404;
  // Code 1 marks a failed call, unlike the code 0 of a missing id, and the message stays empty so
  // that the caller does not see the server's text.
  EXPECT_EQ(Run<TCheckElementProcessor>(input, TMethodType::mtGet).Envelope,
            R"({"result":"error","data":{"code":1,"message":""}})");
  EXPECT_EQ(log_->Lines(), std::vector<std::string>{"Елементът 404 не е намерен"})
      << "the server's reason goes to the log only";
}

TEST_F(ReviewProcessorsTest, ElementExistUsesTheInputsOwnDatabaseAndAnswersItsFailures) {
  TElementExistInputData input;
  input.FDbConfigId = 2;  // the portal's database, not connected yet
  input.FElementType = 3;
  // The demo form is named "Годишна оценка", so the match ignores case for Cyrillic too. The
  // answer is the id of that form, 5.
  input.FElementName = "ГОДИШНА ОЦЕНКА";
  TAnswer answer = Run<TElementExistProcessor>(input, TMethodType::mtGet);
  EXPECT_TRUE(answer.Result);
  EXPECT_EQ(answer.Envelope, R"({"result":"success","data":5})");

  input.FElementType = 9;
  log_->Clear();
  answer = Run<TElementExistProcessor>(input, TMethodType::mtGet);
  EXPECT_FALSE(answer.Result);
  // The processor catches this failure itself. The same text goes to the log and into the
  // envelope, with its own prefix and without the class name and thread id of the generic base.
  EXPECT_EQ(log_->Lines(), std::vector<std::string>{"TElementExistProcessor.ProcessRequest "
                                                    "exception: Невалиден вид на елемента 9"});
  EXPECT_EQ(json::Parse(answer.Envelope).ToString(),
            R"({"result":"error","data":{"code":1,"message":)"
            R"("TElementExistProcessor.ProcessRequest exception: Невалиден вид на елемента 9"}})");

  // No database has configuration id 7, so the refusal has its own code, 3, instead of the 1 of a
  // failed call.
  input.FDbConfigId = 7;
  answer = Run<TElementExistProcessor>(input, TMethodType::mtGet);
  EXPECT_EQ(
      json::Parse(answer.Envelope).ToString(),
      R"({"result":"error","data":{"code":3,"message":"Невалиден идентификатор на БД \"7\"!"}})");
}

// The review client's calls initialise a portal-mode database before their
// first call; the entity methods use the database as it is.
TEST_F(ReviewProcessorsTest, APortalDatabaseIsInitialisedForTheReviewClientOnly) {
  const std::string open = "TKavetServerMethods.OpenDatabase";
  const std::string settings = "TKavetServerMethods.GetPerformanceReviewSettings";
  TCRUDMethodGetListInputData list;
  list.FDbConfigId = 2;
  // Has to run before the settings request: once that one has opened the database, the count of
  // zero below could no longer show that entity methods skip the step.
  EXPECT_TRUE(Run<TCRUDMethodsProcessor>(list, TMethodType::mtGet, {}, "TFormsEntity").Result);
  EXPECT_EQ(CallCount(open), 0u);
  // Only the last command is compared, so calls that come before the list do not matter here.
  EXPECT_EQ(CommandsFrom(0).back(), kList);

  TWebMethodInputData input;
  input.FDbConfigId = 2;
  // Taken just before the request, so that CommandsFrom leaves out what the list above has sent.
  size_t mark = simulator_.CallLog().Count();
  EXPECT_TRUE(Run<TPerformanceSettingsProcessor>(input, TMethodType::mtGet).Result);
  // The order is checked too: the database is opened, the date read and the globals set up before
  // the settings are asked for.
  EXPECT_EQ(CommandsFrom(mark),
            (std::vector<std::string>{open, "TKavetServerMethods.GetKavetServerDate",
                                      "TKavetServerMethods.InitGlobals", settings}));
  EXPECT_EQ(simulator_.CallLog().CallsOf(open).back().Text(0), "2");
  EXPECT_EQ(simulator_.CallLog().CallsOf(settings).back().Text(0), "2");

  mark = simulator_.CallLog().Count();
  TGetPerformanceHomeScreenInputData home;
  home.FDbConfigId = 2;
  home.FEmpId = 17;
  EXPECT_TRUE(Run<TPerformanceHomeScreenProcessor>(home, TMethodType::mtGet).Result);
  // The same database through the same client, now with a single command. The client keeps the
  // initialised state between processors, since Run made a new one for this request.
  EXPECT_EQ(CommandsFrom(mark),
            std::vector<std::string>{"TKavetServerMethods.GetPerformanceHomeScreen"})
      << "initialised once";
}

}  // namespace
}  // namespace kavet
