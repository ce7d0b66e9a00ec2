// The portal, list and HR-request processors against the real client
// object and the simulator on loopback, for what the HTTP road cannot reach
// or cannot show: refusals made before the server is asked, error types of
// failures inside the processor, and the lines the processors log.

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "appserver_client/client/kavet_server_client.h"
#include "core/config/rest_server_configuration.h"
#include "core/shared/web_app_constants.h"
#include "gateway/log/web_log_manager.h"
#include "gateway/processors/portal/change_password_processor.h"
#include "gateway/processors/portal/get_absences_processor.h"
#include "gateway/processors/portal/hr_request_processors.h"
#include "gateway/processors/portal/kavet_web_info_processor.h"
#include "gateway/processors/portal/list_processors.h"
#include "gateway/processors/portal/portal_call_processors.h"
#include "gateway/processors/portal/roles_processor.h"
#include "platform/json/json_parser.h"
#include "tests/gateway/processors/processor_test_fixture.h"
#include "tools/appserver-sim/app_server_simulator.h"
#include "tools/appserver-sim/sim_portal_data.h"

namespace kavet {
namespace {

using web::TMethodType;

// An index into GetWebAppConstant, whose result becomes the input's FAppId. Run uses this one
// unless a test passes another.
constexpr int kPortalApp = 2;
// Used by the password test alone: with this application, database 2 answers that it does not
// allow ClientMode 1.
constexpr int kPossessionsApp = 3;

// Gives each test three configured databases and a real log whose lines are also kept in
// log_lines_, so a test can check both what the processor answered and what it logged.
class PortalProcessorsTest : public ProcessorTest {
 protected:
  void SetUp() override {
    // The base has to go first: it empties the configuration list, so a database added earlier
    // would be lost, and it creates the client_ that Run hands to the processors.
    ProcessorTest::SetUp();
    // Out of order on purpose; configuration 2 is the portal's.
    AddDatabase(5, TClientMode::etWebModule, 50);
    // Its server id is 2 as well. Only configuration 5, with server id 50, has two different
    // numbers, which lets the web info test tell the two kinds of id apart.
    AddDatabase(2, TClientMode::etWebPortal, 2);
    AddDatabase(1, TClientMode::etWebModule, 1);
    // The callback writes into this fixture, so lines from all the runs of one test pile up in
    // log_lines_ in the order they were logged.
    log_->SetOnAddLog([this](const std::string& line) { log_lines_.push_back(line); });
  }

  // Runs a request and returns the envelope with non-ASCII text as it is.
  template <class T, class TInput>
  std::string Run(TInput& Input, TMethodType Method, bool* Result = nullptr,
                  int AppIdIndex = kPortalApp) {
    // A new processor for each request, so the response code and the envelope read below belong to
    // this run only.
    auto processor = TWebRequestProcessorBase::Create<T>({}, client_, log_);
    // Overwrites whatever the test put into FAppId; a test picks the application through
    // AppIdIndex instead.
    Input.FAppId = GetWebAppConstant(AppIdIndex);
    const bool result = processor->ProcessRequest(&Input, Method, "", "");
    if (Result != nullptr) *Result = result;
    // Copied out because the processor is gone when Run returns. The next Run replaces the value,
    // so a test has to check it before running again.
    response_code_ = processor->FResponseCode;
    // Parsing and writing the JSON again lets the expected strings hold plain Cyrillic, whichever
    // way the processor wrote it.
    return json::Parse(processor->ExtractJsonResult()->GetJsonString()).ToString();
  }

  // Counts the recorded calls of one server method. A count of zero is how the tests prove that a
  // refusal was made before the server was asked.
  std::size_t CallsOf(const std::string& Method) {
    return simulator_.CallLog().CallsOf(Method).size();
  }

  std::shared_ptr<TWebLogManager> log_ = std::make_shared<TWebLogManager>();
  std::vector<std::string> log_lines_;
  int response_code_ = 0;
};

// The error envelope of an exception caught by the generic base, with the
// thread id that varies from run to run taken out.
std::string WithoutThreadId(std::string Envelope) {
  // Only the first marker is handled, and a text without it comes back unchanged.
  const std::size_t at = Envelope.find("ThreadId=");
  if (at != std::string::npos) {
    // The marker "ThreadId=" is 9 characters long, so the digits start at at + 9: "ThreadId=4711:
    // x" becomes "ThreadId=N: x". The cast matters because isdigit is undefined for negative char
    // values, which UTF-8 bytes can be.
    std::size_t end = at + 9;
    while (end < Envelope.size() && std::isdigit(static_cast<unsigned char>(Envelope[end]))) ++end;
    Envelope.replace(at + 9, end - at - 9, "N");
  }
  return Envelope;
}

// A POST creates and a PUT changes, so a POST with a positive id and a PUT with zero or a negative
// one are answered with code 14. The name and list are the ones that are saved further down, which
// leaves the id as the only reason to refuse.
TEST_F(PortalProcessorsTest, ListItemWhoseIdDoesNotFitTheMethodNeverReachesTheServer) {
  struct Case {
    TMethodType Method;
    int Id;
  };
  for (const Case& c : {Case{TMethodType::mtPost, 5}, Case{TMethodType::mtPost, 1},
                        Case{TMethodType::mtPut, 0}, Case{TMethodType::mtPut, -3}}) {
    TPutListItemInputData input;
    input.FDbConfigId = 1;
    input.FItem->FId = c.Id;
    input.FItem->FListId = 4;
    input.FItem->FName = "Отпуск";
    // Starts as true so that the check for false shows that Run really set it.
    bool result = true;
    EXPECT_EQ(Run<TListProcessor>(input, c.Method, &result),
              R"({"result":"error","data":{"code":14,"message":"Invalid Item Id"}})")
        << c.Id;
    EXPECT_FALSE(result);
  }
  // Checked once after the loop, so it covers all four refused cases together.
  EXPECT_EQ(CallsOf("TKavetServerWebModuleMethods.SaveListItem"), 0u);

  // The same ids the other way round are saved: a new item, then a change.
  TPutListItemInputData item;
  item.FDbConfigId = 1;
  item.FItem->FListId = 4;
  item.FItem->FName = "Отпуск";
  // -1 stands for a new item here. The server answers with the id it gave, 4, and the PUT below
  // needs that item to exist, so the two steps cannot change places.
  item.FItem->FId = -1;
  EXPECT_EQ(Run<TListProcessor>(item, TMethodType::mtPost), R"({"result":"success","data":4})");
  item.FItem->FId = 4;
  item.FItem->FName2 = "Leave";
  EXPECT_EQ(Run<TListProcessor>(item, TMethodType::mtPut), R"({"result":"success","data":4})");
}

TEST_F(PortalProcessorsTest, MissingListItemAndHRRequestAre404WithAnEmptyErrorCodeZero) {
  TGetListItemInputData item;
  item.FDbConfigId = 1;
  item.FId = 99;
  bool result = true;
  // All three lookups and saves below share this envelope: the HTTP status carries the meaning,
  // while code and message stay empty.
  const std::string missing = R"({"result":"error","data":{"code":0,"message":""}})";
  EXPECT_EQ(Run<TListProcessor>(item, TMethodType::mtGet, &result), missing);
  EXPECT_FALSE(result);
  EXPECT_EQ(response_code_, 404);

  TGetDelEmpHRRequestInputData request;
  request.FDbConfigId = 1;
  request.FId = 99;
  EXPECT_EQ(Run<TEmpHRRequestProcessor>(request, TMethodType::mtGet, &result), missing);
  EXPECT_EQ(response_code_, 404);

  // A save the server answers with 0 (an employee it does not know).
  TPutPostEmpHRRequestInputData save;
  save.FDbConfigId = 1;
  save.FEmpHRRequest->FEmpId = 4242;
  save.FEmpHRRequest->FRequestType = 1;
  EXPECT_EQ(Run<TEmpHRRequestProcessor>(save, TMethodType::mtPost, &result), missing);
  EXPECT_FALSE(result);
  EXPECT_EQ(response_code_, 404);
}

TEST_F(PortalProcessorsTest, AbsencesThatCannotBeReadAreADataError) {
  // Replaces the simulator's own handler for this test. The call itself succeeds and only its
  // output stream is unreadable, so the failure arises in the processor while it reads the answer.
  simulator_.SetMethod("TKavetServerMethods.GetNotAvailEmps", [](dbx::TServerCall& call) {
    call.Out(9).SetStream(std::string_view("not a dataset"));
  });
  TGetAbsencesInputData input;
  input.FDbConfigId = 1;
  bool result = true;
  const std::string envelope = Run<TGetAbsencesProcessor>(input, TMethodType::mtGet, &result);
  // rfind with position 0 matches at the start only, so this is a "starts with" check. The rest of
  // the message is left open because it holds the thread id. The code is 5 here, not the 1 of the
  // other caught exceptions.
  EXPECT_EQ(envelope.rfind(R"({"result":"error","data":{"code":5,"message":"*)", 0), 0u)
      << envelope;
  EXPECT_NE(envelope.find("in TGetAbsencesProcessor, ThreadId="), std::string::npos) << envelope;
  EXPECT_FALSE(result);
}

TEST_F(PortalProcessorsTest, RolesFailuresAndOtherMethods) {
  TWebMethodBaseInputData input;
  bool result = true;
  // A method other than GET gets code 1 and no text. It logs nothing either, since the log check
  // at the end of the test finds a single line.
  EXPECT_EQ(Run<TRolesProcessor>(input, TMethodType::mtPost, &result),
            R"({"result":"error","data":{"code":1,"message":""}})");
  EXPECT_FALSE(result);

  // The fault makes the server call fail with this text. The processor puts its own prefix before
  // it, without the "*", class name and thread id that the generic base adds.
  simulator_.Faults().Set("TKavetServerWebModuleMethods.GetRoles", {.ErrorText = "Няма роли"});
  EXPECT_EQ(
      Run<TRolesProcessor>(input, TMethodType::mtGet, &result),
      R"({"result":"error","data":{"code":1,"message":"RolesProcessor exception: Няма роли"}})");
  EXPECT_FALSE(result);
  EXPECT_EQ(log_lines_, std::vector<std::string>{"RolesProcessor exception: Няма роли"});
}

TEST_F(PortalProcessorsTest, PortalSettingsThatAreNotBase64OrZlibAreAnError) {
  // The portal data has to be in the store before the UPDATE below can change a row of it.
  appserver_sim::EnsurePortalData(simulator_.Store());
  // Each value stops at a different step: the first is no base64, the second decodes but does not
  // inflate, and the third is empty and counts as a success.
  for (const char* stored : {"@@@not base64@@@", "SGVsbG8gd29ybGQ=" /* "Hello world" */, ""}) {
    simulator_.Store().Query("UPDATE portal_settings SET stored_form = ? WHERE db_id = 1",
                             {appserver_sim::TSimValue::Of(std::string(stored))});
    TWebMethodInputData input;
    input.FDbConfigId = 1;
    bool result = true;
    const std::string envelope = Run<TPortalSettingsProcessor>(input, TMethodType::mtGet, &result);
    if (std::string(stored).empty()) {
      // Nothing stored is no settings, not a broken answer.
      EXPECT_EQ(envelope, R"({"result":"success","data":""})");
      continue;
    }
    EXPECT_EQ(envelope.rfind(R"({"result":"error","data":{"code":1,"message":"*)", 0), 0u)
        << stored << ": " << envelope;
    EXPECT_FALSE(result);
  }
}

TEST_F(PortalProcessorsTest, PasswordChangeRefusalsAndNoPasswordInTheLog) {
  TChangePasswordInputData input;
  input.FDbConfigId = 2;
  input.FUserId = 501;
  input.FEmpId = 17;
  input.FCurrentPassword = "portal-demo-1";
  input.FNewPassword = "Nova-Parola-7";
  bool result = true;

  // The database exists and the input is complete; only the application is wrong for a portal
  // database, and the check on the client mode refuses it.
  EXPECT_EQ(WithoutThreadId(Run<TChangePasswordProcessor>(input, TMethodType::mtPost, &result,
                                                          kPossessionsApp)),
            R"({"result":"error","data":{"code":1,"message":"*EKavetWebMethodException in )"
            R"(TChangePasswordProcessor, ThreadId=N: The current connection to DB #2 does not )"
            R"(allow ClientMode 1"}})");
  // The right application now, so the mode check is reached: 2 is refused, while the 0 set further
  // down is accepted.
  input.FPwdMode = 2;
  EXPECT_EQ(WithoutThreadId(Run<TChangePasswordProcessor>(input, TMethodType::mtPost, &result)),
            R"({"result":"error","data":{"code":1,"message":"*EKavetWebMethodException in )"
            R"(TChangePasswordProcessor, ThreadId=N: The Password Mode is out of range"}})");
  EXPECT_EQ(CallsOf("TKavetServerMethods.ChangeEmplPwd"), 0u);

  input.FPwdMode = 0;
  input.FCurrentPassword = "wrong-one";
  // A wrong password is an ordinary answer from the server, so its message has no "*" and no
  // exception class, unlike the two refusals above.
  EXPECT_EQ(Run<TChangePasswordProcessor>(input, TMethodType::mtPost, &result),
            R"({"result":"error","data":{"code":1,"message":"Грешна текуща парола!"}})");
  EXPECT_FALSE(result);

  // A server failure on the call itself, and the change that works.
  simulator_.Faults().Set("TKavetServerMethods.ChangeEmplPwd",
                          {.ErrorText = "Връзката с базата е прекъсната", .Times = 1});
  // The fault is set for one call only, so the same input fails here and succeeds when it is sent
  // again below.
  input.FCurrentPassword = "portal-demo-1";
  const std::string failed =
      WithoutThreadId(Run<TChangePasswordProcessor>(input, TMethodType::mtPost, &result));
  EXPECT_EQ(failed.rfind(R"({"result":"error","data":{"code":1,"message":"*)", 0), 0u) << failed;
  EXPECT_NE(failed.find("in TChangePasswordProcessor, ThreadId=N: Връзката с базата е прекъсната"),
            std::string::npos)
      << failed;
  EXPECT_FALSE(result);
  EXPECT_EQ(Run<TChangePasswordProcessor>(input, TMethodType::mtPost, &result),
            R"({"result":"success","data":0})");
  EXPECT_TRUE(result);

  // Without this the loop would pass on an empty log and prove nothing.
  ASSERT_FALSE(log_lines_.empty());
  // Covers the lines of every run above: refusals, wrong password, server failure and success.
  for (const std::string& line : log_lines_) {
    for (const char* secret : {"portal-demo-1", "Nova-Parola-7", "wrong-one"}) {
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
  }
}

TEST_F(PortalProcessorsTest, WebInfoSendsTheConfiguredDatabasesWhateverTheInputHeld) {
  TKavetWebInfoInputData input;
  input.FDbConfigId = 1;
  input.FPortalUrl = "https://portal.example.org";
  input.FPerformanceReviewUrl = "https://review.example.org";
  // An alias that matches no configured database; it must not show up in what the server stores.
  input.FDBAliases = {TIdNamePair::Define(7, "from the client")};
  EXPECT_EQ(Run<TKavetWebInfoProcessor>(input, TMethodType::mtPut),
            R"({"result":"success","data":true})");
  auto rows = simulator_.Store().Query("SELECT db_aliases FROM web_module_info");
  // An assertion, because rows[0] is read next.
  ASSERT_EQ(rows.size(), 1u);
  // Each pair is the server's database id and the configuration id as text, so AddDatabase(5, ...,
  // 50) gives [50,"5"]. The pairs ascend although 5 was added first.
  EXPECT_EQ(rows[0][0].Text, R"([[1,"1"],[2,"2"],[50,"5"]])");
}

TEST_F(PortalProcessorsTest, UserFlagsKeepOnlyTheirOwnMembers) {
  // The answer has a member the flags do not know and lacks noSubstitute. The first is dropped and
  // the second comes out as false, so the server's JSON is not passed on as it is.
  simulator_.SetMethod("TKavetServerMethods.GetUserFlags", [](dbx::TServerCall& call) {
    call.Out(1).SetString(R"({"noManager":true,"secret":"x"})");
  });
  TWebMethodEmpIdInputData input;
  input.FDbConfigId = 1;
  input.FEmpId = 17;
  EXPECT_EQ(Run<TGetUserFlagsProcessor>(input, TMethodType::mtGet),
            R"({"result":"success","data":{"noSubstitute":false,"noManager":true}})");
}

}  // namespace
}  // namespace kavet
