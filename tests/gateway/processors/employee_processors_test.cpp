// The per-employee processors against the real client object and the
// simulator on loopback, where a rule reads today's date (the clock is set)
// or the server answers something a processor must not take as it is.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "appserver_client/client/kavet_server_client.h"
#include "core/config/rest_server_configuration.h"
#include "core/di/kavet_container.h"
#include "core/di/kavet_resolver.h"
#include "core/shared/web_app_constants.h"
#include "gateway/processors/employee/employee_abs_status_processor.h"
#include "gateway/processors/employee/employee_data_processors.h"
#include "gateway/processors/employee/leave_request_processors.h"
#include "gateway/processors/employee/managed_processors.h"
#include "gateway/processors/employee/print_processors.h"
#include "gateway/processors/employee/server_answers.h"
#include "gateway/processors/employee/unit_user_processors.h"
#include "platform/dataset/dataset.h"
#include "platform/json/json_parser.h"
#include "platform/rtl/format.h"
#include "platform/web/web_module.h"
#include "tests/gateway/processors/processor_test_fixture.h"
#include "tools/appserver-sim/app_server_simulator.h"
#include "web_model/clock/today_clock.h"
#include "web_model/leave_codec/abs_paid_prior.h"

namespace kavet {
namespace {

using web::TMethodType;

// Run sends a request to a new processor and Calls() tells which server methods it used. Unlike
// the envelope, the calls gather over several runs until Calls() is read, which also empties the
// log. A test that checks calls step by step must therefore read them after each step.
class EmployeeProcessorsTest : public ProcessorTest {
 protected:
  void SetUp() override {
    ProcessorTest::SetUp();
    AddDatabase(2, TClientMode::etWebPortal, 2);  // the portal's database
    // The real codec, as the service registers it.
    auto container = std::make_shared<TKavetContainer>();
    // The codec is registered before Build, and the container is made the current one once it is
    // built, so processors never look into a half-filled one.
    RegisterAbsPaidPrior(*container);
    container->Build();
    TKavetDI::SetContainer(container);
  }
  void TearDown() override {
    ProcessorTest::TearDown();
    // The container is held statically, so it would otherwise outlive this test and be found by
    // the next one.
    TKavetDI::Clear();
  }

  // Runs a request and returns the envelope with its text as UTF-8 and the
  // thread id of error messages left out.
  template <class T, class TInput>
  std::string Run(TInput& Input, TMethodType Method = TMethodType::mtGet, int* Status = nullptr) {
    // No log is passed, so failures are judged by the envelope alone.
    auto processor = TWebRequestProcessorBase::Create<T>({}, client_, nullptr);
    Input.FAppId = GetWebAppConstant(2);
    // Set on every run, whatever the test put in: all requests go to the portal's database added
    // in SetUp.
    Input.FDbConfigId = 2;
    processor->ProcessRequest(&Input, Method, "", "");
    if (Status != nullptr) *Status = processor->FResponseCode;
    // Evens out spacing and escapes so that Cyrillic can be compared as it is written. It needs a
    // result to be there, so a method the processor does not serve cannot be tested through Run.
    std::string text = json::Parse(processor->ExtractJsonResult()->GetJsonString()).ToString();
    const std::size_t at = text.find("ThreadId=");
    if (at != std::string::npos) {
      // The id ends at the next colon: "ThreadId=1234: text" becomes "ThreadId=N: text". Without a
      // colon after it, the whole rest of the message would be replaced, because replace stops at
      // the end of the string. Just the first id is handled.
      const std::size_t end = text.find(':', at);
      text.replace(at, end - at, "ThreadId=N");
    }
    return text;
  }
  std::vector<std::string> Calls() {
    std::vector<std::string> calls;
    for (const auto& call : simulator_.CallLog().Calls()) {
      // Names are left out by a match anywhere in the text, so a new server method whose name
      // contains "Login", for one, would vanish from the expected calls. GetKavetServerDate is
      // left out, but the similar GetKavetSalaryDate is kept, and a test below counts on it.
      const std::string& text = call.CommandText;
      // The portal database's initialisation is not the processors' doing.
      if (text.find("OpenDatabase") == std::string::npos &&
          text.find("InitGlobals") == std::string::npos &&
          text.find("GetKavetServerDate") == std::string::npos &&
          text.find("GetChannelId") == std::string::npos &&
          text.find("CheckVersion") == std::string::npos &&
          text.find("Login") == std::string::npos) {
        // Drops the class name up to the first dot, so "TKavetServerMethods.GetManagedUnits" is
        // compared as "GetManagedUnits".
        calls.push_back(text.substr(text.find('.') + 1));
      }
    }
    // Reading empties the log, so a second Calls() reports just what happened since the first.
    simulator_.CallLog().Clear();
    return calls;
  }
};

// 16 empty paid prior years (2009-2024) in 2026, then the demo balances of
// employee 17: 2025, 2026 and the sum in slot 64.
std::string Balances2026(const std::string& Next) {
  // Next goes in right before the closing bracket, so it must be empty or begin with its own
  // comma.
  std::string items;
  // Each of the 16 entries ends in a comma, which joins it to the demo entries that follow. Their
  // order is part of the comparison.
  for (int year = 2009; year <= 2024; ++year) {
    items += rtl::Format(
        R"({"absSumId":0,"absSumNo":0,"year":%d,"avDays":0,"usedDays":0,"paidDays":0,"daySum":0},)",
        year);
  }
  // daySum is avDays less usedDays and paidDays: 20 - 18 - 0 = 2 for 2025, and 20 - 5 - 0 = 15 for
  // 2026.
  return R"({"result":"success","data":[)" + items +
         R"({"absSumId":1,"absSumNo":1,"year":2025,"avDays":20,"usedDays":18,"paidDays":0,"daySum":2},)"
         R"({"absSumId":1,"absSumNo":1,"year":2026,"avDays":20,"usedDays":5,"paidDays":0,"daySum":15},)"
         R"({"absSumId":7,"absSumNo":7,"year":2026,"avDays":10,"usedDays":0,"paidDays":0,"daySum":10})" +
         Next + "]}";
}

TEST_F(EmployeeProcessorsTest, NextPeriodBalancesFollowTodaysMonth) {
  const std::string next_year =
      R"(,{"absSumId":1,"absSumNo":1,"year":2027,"avDays":20,"usedDays":0,"paidDays":0,"daySum":20})";
  // The server's salary month: July (the month before its date).
  simulator_.Store().SetSetting("server_date", std::to_string(rtl::EncodeDate(2026, 8, 20)));
  struct TCase {
    int Month;
    std::string Answer;
    std::vector<std::string> Calls;
  };
  // May needs nothing beyond the calculated status. December asks for next year at once. August
  // first asks for the salary date and, with that still in July, goes on to the next month's
  // status. Both extra answers add the same 2027 entry here, so it is the call lists that tell the
  // two ways apart.
  const TCase cases[] = {
      {5, Balances2026(""), {"GetCalculatedAbsStatus"}},
      {12, Balances2026(next_year), {"GetCalculatedAbsStatus", "GetNextYearAbsStatus"}},
      {8,
       Balances2026(next_year),
       {"GetCalculatedAbsStatus", "GetKavetSalaryDate", "GetNextMonthStudentAbsStatus"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Month);
    // Lives for one pass of the loop. It sets the date the processor sees, while the server's own
    // date stays at 20 August for all three rows.
    TScopedTodayClock clock(rtl::EncodeDate(2026, c.Month, 15));
    TGetEmployeeAbsStatusInputData input;
    input.FEmpId = 17;
    EXPECT_EQ(Run<TGetEmployeeAbsStatusProcessor>(input), c.Answer);
    // Also empties the log, so the calls of one month do not run into the next.
    EXPECT_EQ(Calls(), c.Calls);
  }
}

TEST_F(EmployeeProcessorsTest, FromSeptemberATypeThreeSumReplacesThisYearsBalance) {
  simulator_.Store().SetSetting("server_date", std::to_string(rtl::EncodeDate(2026, 9, 10)));
  simulator_.SetMethod("TKavetServerMethods.GetNextMonthStudentAbsStatus",
                       [](dbx::TServerCall& Call) {
                         // Builds the server's rows by hand: the column definitions come first,
                         // then CreateDataSet, then the data.
                         dataset::TMemTable rows;
                         for (const char* name : {"SumIdx", "SUMNO", "AbsSumType"}) {
                           rows.FieldDefs().Add(name, dataset::TFieldType::ftInteger);
                         }
                         for (const char* name : {"MaxDays", "Used", "Payed"}) {
                           rows.FieldDefs().Add(name, dataset::TFieldType::ftFloat);
                         }
                         rows.CreateDataSet();
                         // The values follow the order in which the columns were added: SumIdx 7,
                         // SUMNO 7, AbsSumType 3, then MaxDays 12, Used 1 and Payed 0.
                         rows.AppendRecord({7, 7, 3, 12.0, 1.0, 0.0});
                         std::ostringstream stream;
                         rows.SaveToStream(stream);
                         // The view points into a temporary string that lives until the end of
                         // this statement, so it must not be kept for later use.
                         Call.Out(2).SetStream(std::string_view(stream.str()));
                       });
  TScopedTodayClock clock(rtl::EncodeDate(2026, 9, 15));
  TGetEmployeeAbsStatusInputData input;
  input.FEmpId = 17;
  // The new entry comes from the row above: 12 - 1 - 0 = 11 days, placed in 2027 although the
  // clock says 2026.
  std::string expected = Balances2026(
      R"(,{"absSumId":7,"absSumNo":7,"year":2027,"avDays":12,"usedDays":1,"paidDays":0,"daySum":11})");
  // This year's entry of sum 7 goes.
  const std::string replaced =
      R"(,{"absSumId":7,"absSumNo":7,"year":2026,"avDays":10,"usedDays":0,"paidDays":0,"daySum":10})";
  // The removed text starts with its comma, so the list stays valid JSON. If Balances2026 changes
  // and the text is no longer found, erase throws and the test fails here.
  expected.erase(expected.find(replaced), replaced.size());
  EXPECT_EQ(Run<TGetEmployeeAbsStatusProcessor>(input), expected);
}

TEST_F(EmployeeProcessorsTest, ManagedEmployeesFilterIsBracketedAndTakesOnlyIntegerLists) {
  // With both lists, the units and the single employees are joined by "or" inside one outer pair
  // of brackets. Without that pair, "and" would bind first and the exclusion of employee 17 would
  // not cover the second list.
  EXPECT_EQ(TGetManagedEmployeesProcessor::ManagedEmployeesFilter(17, "4,5", "19"),
            "(Employees.Idx <> 17) and ((Employees.UnitIdx in (4,5)) or Employees.Idx in (19))");
  // An empty list drops its condition. The blank at the end here and the double blank in the next
  // case belong to the exact text compared.
  EXPECT_EQ(TGetManagedEmployeesProcessor::ManagedEmployeesFilter(17, "4", ""),
            "(Employees.Idx <> 17) and (Employees.UnitIdx in (4)) ");
  // A blank after the comma and a minus sign are both allowed in a list.
  EXPECT_EQ(TGetManagedEmployeesProcessor::ManagedEmployeesFilter(17, "", "19, -2"),
            "(Employees.Idx <> 17)  and Employees.Idx in (19, -2)");
  // Besides SQL text these are lists with a missing number, a word, or two numbers without a
  // comma. A single blank is refused too, whereas an empty string means that there is no list.
  for (const char* bad :
       {"4) or (1=1", "4;DELETE FROM Employees", "1,,2", ",1", "1,", "abc", " ", "1 2", "4)"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(IsIntegerList(bad));
    // Each text is tried in both places, first as the units and then as the employees, because
    // either list goes into the filter as text.
    EXPECT_THROW(TGetManagedEmployeesProcessor::ManagedEmployeesFilter(17, bad, ""),
                 rtl::EArgumentException);
    EXPECT_THROW(TGetManagedEmployeesProcessor::ManagedEmployeesFilter(17, "4", bad),
                 rtl::EArgumentException);
  }

  // A list the server spoils never reaches GetData.
  simulator_.SetMethod("TKavetServerMethods.GetManagedUnits",
                       [](dbx::TServerCall& Call) { Call.Out(4).SetString("4) or (1=1"); });
  TGetEmployeesInputData input;
  input.FEmpId = 17;
  // The message names the server method that sent the list but does not repeat the list itself.
  EXPECT_EQ(Run<TGetManagedEmployeesProcessor>(input),
            R"({"result":"error","data":{"code":1,"message":"*EArgumentException in )"
            R"(TGetManagedEmployeesProcessor, ThreadId=N: GetManagedUnits returned an id list )"
            R"(that is not integers joined by commas"}})");
  // Both lists are fetched before they are checked, so GetPersonalManagedEmployees is still called
  // after the spoiled units have arrived.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"GetManagedUnits", "GetPersonalManagedEmployees"}));
}

TEST_F(EmployeeProcessorsTest, EmptyServerAnswersGiveAnEmptyListOrAClearError) {
  // No users object: an empty list.
  simulator_.SetMethod("TKavetServerMethods.GetEmployeeByUserRoles",
                       [](dbx::TServerCall& Call) { Call.Out(1).SetNull(); });
  TGetUsersByRolesInputData users;
  users.FRoles = {1, 3};
  // A null answer is taken as nobody having these roles, which is a success with no entries.
  EXPECT_EQ(Run<TGetUsersByRolesProcessor>(users), R"({"result":"success","data":[]})");

  // No absence-sum states: an empty list.
  simulator_.SetMethod("TKavetServerMethods.GetCurrentAbsSumStatus",
                       [](dbx::TServerCall& Call) { Call.Out(3).SetString(""); });
  TGetEmployeeCurrentAbsStatusInputData states;
  states.FEmpId = 17;
  states.FSumIds = {1};
  // Here an empty string counts as no entries. The same empty string from PendingRequests below is
  // an error, so each processor has its own rule for it.
  EXPECT_EQ(Run<TGetEmployeeCurrentAbsStatusProcessor>(states),
            R"({"result":"success","data":[]})");

  // No pending numbers, no list page: errors that say so.
  simulator_.SetMethod("TKavetServerMethods.PendingRequests",
                       [](dbx::TServerCall& Call) { Call.Out(1).SetString(""); });
  TWebMethodEmpIdInputData pending;
  pending.FEmpId = 17;
  EXPECT_EQ(Run<TGetEmployeeApprovalPendingRequestsProcessor>(pending),
            R"({"result":"error","data":{"code":1,"message":"*Exception in )"
            R"(TGetEmployeeApprovalPendingRequestsProcessor, ThreadId=N: PendingRequests )"
            R"(returned no data"}})");
  simulator_.SetMethod("TKavetServerMethods.GetEmpAbsList",
                       [](dbx::TServerCall& Call) { Call.Out(2).SetString("null"); });
  TLeaveRequestInputData list;
  list.FEmpId = 18;
  // The text "null" does parse as JSON, so the processor has to notice the missing page itself and
  // names the server method in its error.
  EXPECT_EQ(Run<TLeaveRequestProcessor>(list),
            R"({"result":"error","data":{"code":1,"message":"*Exception in )"
            R"(TLeaveRequestProcessor, ThreadId=N: GetEmpAbsList returned no data"}})");

  // Printed, but without the document: no printout.
  simulator_.SetMethod("TKavetServerMethods.PrintEmpAbs", [](dbx::TServerCall& Call) {
    // The flag says that the printing worked, while the document that should come with it is null.
    // The flag alone must not be enough for a success.
    Call.Out(1).SetBoolean(true);
    Call.Out(2).SetNull();
  });
  TPostPrintEmpAbsInputData print;
  print.FAbsId = 1;
  print.FTemplateId = 4;
  const std::string printed = Run<TPrintEmpAbsProcessor>(print, TMethodType::mtPost);
  // rfind from position 0 finds the text at the very start or not at all, so this checks how the
  // answer begins. The code and message after it are left open.
  EXPECT_EQ(printed.rfind(R"({"result":"error","data":{"code":)", 0), 0u) << printed;
}

// The employee of the path is checked against the request the server
// reads; a request without its employee belongs to no one: it is not
// answered, and a delete of it answers false, as one of an unknown id does.
TEST_F(EmployeeProcessorsTest, ALeaveRequestWithoutItsEmployeeIsNeitherReadNorDeleted) {
  simulator_.SetMethod("TKavetServerMethods.GetEmpAbsRequest", [](dbx::TServerCall& Call) {
    // An otherwise complete request with the id that was asked for. It has no member for the
    // employee, so there is nothing to compare with the 18 of the path.
    Call.Out(1).SetString(R"({"iDX":302,"iTEMIDX":2,"fROMDATE":"2026-12-03T00:00:00.000Z",)"
                          R"("tODATE":"2026-12-03T00:00:00.000Z","aBSDAYSCOUNT":1,"aBSSTATUS":0})");
  });
  TLeaveRequestGetDeleteInputData input;
  input.FEmpId = 18;
  input.FLeaveRequestId = 302;
  EXPECT_EQ(Run<TLeaveRequestProcessor>(input, TMethodType::mtGet),
            R"({"result":"error","data":{"code":1,"message":"*Exception in )"
            R"(TLeaveRequestProcessor, ThreadId=N: Невалиден идентификатор на заявление )"
            R"(за отпуск!"}})");
  // Reading the calls here empties the log, so the next check sees the delete alone.
  EXPECT_EQ(Calls(), std::vector<std::string>{"GetEmpAbsRequest"});
  EXPECT_EQ(Run<TLeaveRequestProcessor>(input, TMethodType::mtDelete),
            R"({"result":"success","data":false})");
  // The delete reads the request first and stops there: DeleteEmpAbsRequest is not in the list, so
  // the false is the processor's own answer.
  EXPECT_EQ(Calls(), std::vector<std::string>{"GetEmpAbsRequest"});
}

// A delete whose read fails: the server's not-found error for that very id
// goes on to the server's delete, whose answer is the route's; any other
// failure of the read is the answer, and nothing is deleted.
TEST_F(EmployeeProcessorsTest, ADeleteGoesOnOnlyWhenTheReadFindsNoSuchRequest) {
  // Answers true, so a true in the envelope shows that this method was reached and that its answer
  // was passed on.
  simulator_.SetMethod("TKavetServerMethods.DeleteEmpAbsRequest",
                       [](dbx::TServerCall& Call) { Call.Out(1).SetBoolean(true); });
  struct TCase {
    const char* Name;
    std::function<void(dbx::TServerCall&)> Read;
    // When empty, just the start of an error envelope is compared, because the text of a parse
    // error is not fixed here.
    std::string Answer;
    std::vector<std::string> Calls;
  };
  // The common start of the errors. The rows add the server's message and the closing brackets.
  const std::string error = R"({"result":"error","data":{"code":1,"message":"*Exception in )"
                            R"(TLeaveRequestProcessor, ThreadId=N: )";
  // The first two rows differ in the number alone, 4242 against 4243, while the request asks for
  // 4242. The processor must compare the id in the message as well as its wording, or the second
  // row would go on to the delete.
  const TCase cases[] = {
      {"not found",
       [](dbx::TServerCall&) { throw rtl::Exception("Заявление с номер 4242 не е намерено"); },
       R"({"result":"success","data":true})",
       {"GetEmpAbsRequest", "DeleteEmpAbsRequest"}},
      {"another request not found",
       [](dbx::TServerCall&) { throw rtl::Exception("Заявление с номер 4243 не е намерено"); },
       error + R"(Заявление с номер 4243 не е намерено"}})",
       {"GetEmpAbsRequest"}},
      {"another error",
       [](dbx::TServerCall&) { throw rtl::Exception("Базата данни не е достъпна"); },
       error + R"(Базата данни не е достъпна"}})",
       {"GetEmpAbsRequest"}},
      {"an answer that does not load",
       [](dbx::TServerCall& Call) { Call.Out(1).SetString("not json"); },
       "",
       {"GetEmpAbsRequest"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Replaces the read of the previous row, while the delete set above stays in place for all of
    // them.
    simulator_.SetMethod("TKavetServerMethods.GetEmpAbsRequest", c.Read);
    TLeaveRequestGetDeleteInputData input;
    input.FEmpId = 18;
    input.FLeaveRequestId = 4242;
    const std::string answer = Run<TLeaveRequestProcessor>(input, TMethodType::mtDelete);
    if (c.Answer.empty()) {
      EXPECT_EQ(answer.rfind(R"({"result":"error",)", 0), 0u) << answer;
    } else {
      EXPECT_EQ(answer, c.Answer);
    }
    // The calls are the real proof that nothing was deleted: in the failing rows the read is the
    // last one.
    EXPECT_EQ(Calls(), c.Calls);
  }
}

TEST_F(EmployeeProcessorsTest, ValidationAnswers201WithTheServersErrorFlags) {
  simulator_.SetMethod("TKavetServerMethods.ValidateAbsenceRequest", [](dbx::TServerCall& Call) {
    Call.Out(7).SetDouble(4.5);
    // Bits 0 and 9 give 1 + 512 = 513, the number expected in the answer. The flags are passed on
    // as one integer and not turned into an error.
    Call.Out(8).SetInt32((1 << 0) | (1 << 9));  // a bad start, days not available
  });
  TLeaveRequestValidateInputData input;
  input.FEmpId = 18;
  input.FFromDate = rtl::EncodeDate(2026, 3, 2);
  input.FToDate = rtl::EncodeDate(2026, 3, 6);
  input.FValidateOptions = TAbsRequestValidateOptions{arvoAllowValidAbsNo};
  int status = 0;
  EXPECT_EQ(Run<TLeaveRequestValidationProcessor>(input, TMethodType::mtPost, &status),
            R"({"result":"success","data":{"workDays":4.5,"absRequestValidateErrors":513}})");
  // A validation that finds faults in the request is still a successful call, so the status is 201
  // in spite of the flags.
  EXPECT_EQ(status, 201);
  const auto calls = simulator_.CallLog().CallsOf("TKavetServerMethods.ValidateAbsenceRequest");
  // Stops the test if there was not exactly one call, because its parameters are read by index
  // next.
  ASSERT_EQ(calls.size(), 1u);
  // Params and Out count in the same way, so index 7 is the work days both times: sent as 0 here
  // and answered as 4.5 above.
  EXPECT_EQ(calls[0].Params[6].GetInt32(), 4);   // the options as their integer
  EXPECT_EQ(calls[0].Params[7].GetDouble(), 0);  // the work days go out as 0
}

}  // namespace
}  // namespace kavet
