// The portal, list and HR-request routes end to end: the WebGatewayService
// program over the simulator's demo data, each request checked by its
// status, its whole answer and the server calls that made it.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "core/shared/web_app_constants.h"
#include "platform/dbx/dbx_server.h"
#include "tests/e2e/gateway_process.h"
#include "tests/e2e/golden_envelopes.h"
#include "tests/e2e/live_gateway.h"

namespace kavet::e2e {
namespace {

// Text as the gateway writes it inside its own JSON: every UTF-16 unit
// above 127 as \uXXXX, "/" as "\/".
std::string Esc(const std::string& Utf8) {
  std::string out;
  for (std::size_t i = 0; i < Utf8.size();) {
    const auto c = static_cast<unsigned char>(Utf8[i]);
    if (c < 0x80) {
      // Quotes and backslashes pass through unchanged, so a caller that expects one inside a JSON
      // string passes it already escaped, as the case with the unknown database "9" does.
      out += c == '/' ? std::string("\\/") : std::string(1, static_cast<char>(c));
      ++i;
      continue;
    }
    // Two- and three-byte forms are all these texts hold.
    unsigned code = 0;
    // The top three bits 110 mark a two-byte form: five bits come from the first byte and six from
    // the second. For D0 98 that is (0x10 << 6) | 0x18 = 0x418.
    if ((c & 0xE0) == 0xC0) {
      code = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(Utf8[i + 1]) & 0x3Fu);
      i += 2;
    } else {
      // Any other lead byte is taken as a three-byte form, which gives 4 + 6 + 6 bits. E2 82 AC
      // becomes 0x2000 | 0x80 | 0x2C = 0x20AC.
      code = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(Utf8[i + 1]) & 0x3Fu) << 6) |
             (static_cast<unsigned char>(Utf8[i + 2]) & 0x3Fu);
      i += 3;
    }
    char unit[8];
    std::snprintf(unit, sizeof unit, "\\u%04X", code);
    out += unit;
  }
  return out;
}

// The thread id of an error text varies from run to run.
std::string WithoutThreadId(std::string Text) {
  // Puts N in place of the digits after the first "ThreadId=", so "ThreadId=1234:" becomes
  // "ThreadId=N:" and the expected texts can be constants. A text without the key comes back
  // unchanged, which lets RunCases pass every answer through here.
  const std::string key = "ThreadId=";
  const std::size_t at = Text.find(key);
  if (at != std::string::npos) {
    std::size_t end = at + key.size();
    while (end < Text.size() && std::isdigit(static_cast<unsigned char>(Text[end]))) ++end;
    // Only the run of digits is replaced; the key before it and the text after it stay, so they
    // are still compared.
    Text.replace(at + key.size(), end - at - key.size(), "N");
  }
  return Text;
}

// One request and everything expected of it. Answer is the whole body with the thread id already
// written as N. Calls holds the full call lines in order, arguments included; an empty list means
// that the request must not reach the server at all.
struct TRouteCase {
  std::string Method;
  std::string Target;
  std::string Body;
  std::string DbAlias;  // the header; none when empty
  int Status;
  std::string Answer;
  std::vector<std::string> Calls;
};

// Sends the cases one after another to the same gateway, so a case sees what the earlier ones
// changed. Extra goes with each request, ahead of the case's own dbAlias header.
void RunCases(TLiveGateway& Gateway, const std::vector<TRouteCase>& Cases,
              const THeaderList& Extra = {}) {
  for (const TRouteCase& c : Cases) {
    // Names the request in each failure message below, since all cases share the same check lines.
    SCOPED_TRACE(c.Method + " " + c.Target + " " + c.Body);
    // A fresh copy for each case: a dbAlias added for one must not stay in the headers of the
    // next.
    THeaderList headers = Extra;
    if (!c.DbAlias.empty()) headers.emplace_back("dbAlias", c.DbAlias);
    // Must come right before the request, so that CallsSinceMark below returns this request's
    // calls and none of an earlier one's.
    Gateway.MarkCalls();
    const web::test::TRawResponse answer = Gateway.Send(c.Method, c.Target, c.Body, headers);
    // The checks are EXPECT, not ASSERT: a failed case does not stop the ones after it. Where
    // cases build on each other, the first failure reported is the one to look at.
    EXPECT_EQ(answer.Status, c.Status);
    // Holds for refusals and for results not found as well as for successes.
    EXPECT_EQ(answer.Header("Content-Type"), "application/json");
    EXPECT_EQ(WithoutThreadId(answer.Body), c.Answer);
    // Compares the whole list, so a call too many, a missing one or a changed order fails just as
    // a wrong argument does.
    EXPECT_EQ(Gateway.CallsSinceMark(), c.Calls);
  }
}

// Has to stand above kBase1 and kBase2, which are built from it: objects at namespace scope in one
// source file are initialised in the order of their definitions.
const std::string kApp = kPortalAppId;
// The base members of every web input, for database 1 and 2.
const std::string kBase1 =
    R"("FAppId":")" + kApp + R"(","FDbId":1,"FGetRelatedEntities":false,"FDbConfigId":1)";
// Like kBase1 it has neither braces nor a closing comma: a case appends its own fields starting
// with a comma. The order of the fields counts, because call lines are compared as text.
const std::string kBase2 =
    R"("FAppId":")" + kApp + R"(","FDbId":2,"FGetRelatedEntities":false,"FDbConfigId":2)";

// A false result without a message; also the answer of what is not found.
const std::string kNotFound = Error(0, "");

// A marshalled input in a call line.
std::string Input(const std::string& WireId, const std::string& Fields) {
  // The id 1 belongs to the outermost object; objects nested in Fields carry their own ids, from 2
  // on. The result ends with the quote that closes the json argument, so the caller still adds the
  // ")" of the call.
  return R"(json "{"type":")" + WireId + R"(","id":1,"fields":{)" + Fields + R"(}}")";
}

// GoogleTest makes a new fixture object for each test, so every test gets its own gateway_, and
// the cases inside one test share it.
class PortalRoutesTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no case is tried against a gateway
  // that did not come up.
  void SetUp() override {
    ASSERT_GT(gateway_.Port(), 0);
    // Connected and, for the portal's database, initialised before the
    // cases, so that each case records only its own calls.
    for (const char* db : {"1", "2"}) {
      // Any route that calls the server on the named database would do here. Without this, the
      // first case on database 2 would also record OpenDatabase, GetKavetServerDate and
      // InitGlobals, and its exact list of calls would not match.
      ASSERT_EQ(gateway_.Send("GET", "/Isgdprcategoryenabled?gdprCategory=1", "", {{"dbAlias", db}})
                    .Status,
                200)
          << gateway_.GatewayStderr();
    }
  }

  // Lives through the whole test: faults, replaced methods and stored data set through its
  // simulator stay in force for the later cases of that test.
  TLiveGateway gateway_;
};

// The order of the rows matters: the second one rejects absence 301, and the later /absences row
// expects to read that status back. Dates reach the server as day numbers, so 2026-12-01 is 46357
// and 2026-12-07 is 46363.
TEST_F(PortalRoutesTest, EveryMethodRowAnswersFromTheServer) {
  // Escaped once here because the HR-request rows expect this name both as the employee and as the
  // sender, in the list and in the single item.
  const std::string ivan = Esc("Иван Петров");
  const std::vector<TRouteCase> cases = {
      // The settings: decoded from Base64, inflated, read from Windows-1251.
      {"GET",
       "/portalsettings",
       "",
       "1",
       200,
       Success(R"({"language":"bg","title":"Портал на служителите",)"
               R"("leaveRequests":{"enabled":true,"maxDays":30}})"),
       {"TKavetServerMethods.GetPortalSettings(int32 1)"}},
      {"PUT",
       "/leaverequests",
       R"({"entityData":[{"id":301,"absStatus":2,"docDate":"2026-12-01T00:00:00.000Z",)"
       R"("param4":"отказ"},{"id":999,"absStatus":0}]})",
       "2",
       200,
       Success("1"),
       {R"(TKavetServerMethods.SetLeaveRequestStatus(json "{"type":"WebPortal.MethodsIO.)"
        R"(TSetLeaveRequestStatusInputData","id":1,"fields":{"FEntries":[)"
        R"({"type":"WebPortal.MethodsIO.TSetLeaveRequestStatusEntry","id":2,"fields":{)"
        R"("FId":301,"FAbsStatus":"asRejected","FDocDate":46357,"FParam4":")" +
        Esc("отказ") +
        R"("}},{"type":"WebPortal.MethodsIO.TSetLeaveRequestStatusEntry","id":3,"fields":{)"
        R"("FId":999,"FAbsStatus":"asApproved","FDocDate":0,"FParam4":""}}]}}"))"}},
      {"POST",
       "/portalevents",
       R"({"eventType":1,"absenceId":302,"employeeId":18,"managerId":19,"replEmpId":17,)"
       R"("msgKind":2,"messageId":"msg-77"})",
       "2",
       200,
       Success("1"),
       {R"(TKavetServerMethods.SavePortalEvent(int32 302, int32 18, int32 19, int32 17, )"
        R"(string "msg-77", int32 2))"}},
      {"GET",
       // Maria's manager is Ivan (17); the one above him is Georgi (19).
       "/portalevents?absid=302&altmanager=true",
       "",
       "2",
       200,
       Success("19"),
       {"TKavetServerMethods.GetEventManager(int32 302, boolean true)"}},
      // Absence 301 was rejected above: status 2.
      {"GET",
       "/absences?empId=0&unitId=0&unitsFilter=0&isManager=false&subUnitLimit=0&"
       "includeStatuses=0&fromDate=2026-12-01T00:00:00.000Z&toDate=2026-12-07T00:00:00.000Z",
       "",
       "2",
       200,
       Success(
           R"([{"absenceId":301,"firstName":")" + Esc("Иван") + R"(","secondName":")" +
           Esc("Петров") +
           R"(","thirdName":"","firstName2":"Ivan","secondName2":"Petrov","thirdName2":"",)"
           R"("employeeId":17,"fromDate":"2026-12-01T00:00:00.000Z",)"
           R"("toDate":"2026-12-05T00:00:00.000Z","absStatus":2,"absItemId":1,"absDaysCount":5,)"
           R"("unitName":")" +
           Esc("Счетоводство") + R"(","unitName2":"Accounting"},{"absenceId":302,"firstName":")" +
           Esc("Мария") + R"(","secondName":")" + Esc("Иванова") +
           R"(","thirdName":"","firstName2":"Maria","secondName2":"Ivanova","thirdName2":"",)"
           R"("employeeId":18,"fromDate":"2026-12-03T00:00:00.000Z",)"
           R"("toDate":"2026-12-03T00:00:00.000Z","absStatus":0,"absItemId":2,"absDaysCount":1,)"
           R"("unitName":")" +
           Esc("Цех 1") + R"(","unitName2":"Workshop 1"}])"),
       {"TKavetServerMethods.GetNotAvailEmps(int32 0, int32 0, datetime 46357, datetime 46363, "
        "int32 0, boolean false, int32 0, int32 0, boolean false)"}},
      {"GET",
       "/roles",
       "",
       "",
       200,
       Success(R"([{"id":1,"name":"Служител","name2":"Employee"},)"
               R"({"id":2,"name":"Ръководител","name2":"Manager"},)"
               R"({"id":8,"name":"Човешки ресурси","name2":"Human resources"},)"
               R"({"id":9,"name":"Одитор","name2":"Auditor"}])"),
       {"TKavetServerWebModuleMethods.GetRoles(" +
        Input("KavetWebIO.TWebMethodBaseInputData", R"("FAppId":")" + kApp + R"(")") + ")"}},
      {"POST",
       "/passwordchange",
       R"({"userId":502,"empId":18,"currentPassword":"portal-demo-2",)"
       R"("newPassword":"Nova-Parola-7","pwdMode":0})",
       "2",
       200,
       Success("0"),
       {R"(TKavetServerMethods.ChangeEmplPwd(int32 502, int32 18, string "portal-demo-2", )"
        R"(string "Nova-Parola-7", int32 0, string ""))"}},
      {"GET",
       "/Isgdprcategoryenabled?gdprCategory=2",
       "",
       "2",
       200,
       Success("false"),
       {"TKavetServerMethods.IsGDPRCategoryEnabled(int32 2)"}},
      {"GET",
       "/users/18",
       "",
       "2",
       200,
       Success(R"({"noSubstitute":true,"noManager":false})"),
       {"TKavetServerMethods.GetUserFlags(int32 18)"}},
      {"GET",
       "/lists?listId=4",
       "",
       "1",
       200,
       Success(R"([{"id":1,"listId":4,"itemName":")" + Esc("Командировка") +
               R"(","itemName2":"Business trip","intParam":2,"value":1.5,"extId":"BT"},)"
               R"({"id":2,"listId":4,"itemName":")" +
               Esc("Обучение") +
               R"(","itemName2":null,"intParam":null,"value":null,"extId":null}])"),
       {"TKavetServerWebModuleMethods.GetData(" +
        Input("ListInputData.TGetListInputData",
              kBase1 + R"(,"FListId":4,"FIncludeDeleted":false)") +
        ")"}},
      // An item without its optional members writes none of them.
      {"GET",
       "/lists/2",
       "",
       "1",
       200,
       Success(R"({"id":2,"listId":4,"itemName":")" + Esc("Обучение") + R"("})"),
       {"TKavetServerWebModuleMethods.GetListItem(" +
        Input("ListInputData.TGetListItemInputData",
              kBase1 + R"(,"FId":2,"FIncludeDeleted":false)") +
        ")"}},
      {"GET",
       "/hrrequests?empId=17",
       "",
       "1",
       200,
       Success(R"([{"id":7,"empId":17,"hrEmpId":19,"senderEmpId":17,"requestType":2,)"
               R"("requestSubType":1,"status":0,)"
               R"("data":"0KHQu9GD0LbQtdCx0L3QsCDQsdC10LvQtdC20LrQsCDQt9CwINCx0LDQvdC60LA=",)"
               R"("empNames":")" +
               ivan + R"(","empNames2":"Ivan Petrov","senderEmpNames":")" + ivan +
               R"(","senderEmpNames2":"Ivan Petrov","empUnitName":")" + Esc("Счетоводство") +
               R"(","empUnitName2":"Accounting","dateCreated":"2026-11-30T09:00:00.000Z",)"
               R"("dateModified":"2026-11-30T09:00:00.000Z"}])"),
       {"TKavetServerWebModuleMethods.GetData(" +
        Input("InputData.EmpHRRequests.TGetEmpHRRequestsInputData",
              kBase1 + R"(,"FEmpId":17,"FHREmpId":0)") +
        ")"}},
      {"GET",
       "/hrrequests/7",
       "",
       "1",
       200,
       Success(
           R"({"id":7,"empId":17,"hrEmpId":19,"senderEmpId":17,"requestType":2,)"
           R"("requestSubType":1,"status":0,"empNames":")" +
           ivan + R"(","empNames2":"Ivan Petrov","senderNames":")" + ivan +
           R"(","senderNames2":"Ivan Petrov","empUnitName":")" + Esc("Счетоводство") +
           R"(","empUnitName2":"Accounting",)"
           R"("data":"0KHQu9GD0LbQtdCx0L3QsCDQsdC10LvQtdC20LrQsCDQt9CwINCx0LDQvdC60LA=",)"
           R"("dateCreated":"2026-11-30T09:00:00.000Z","dateModified":"2026-11-30T09:00:00.000Z"})"),
       {"TKavetServerWebModuleMethods.GetEmpHRRequestItem(" +
        Input("InputData.EmpHRRequests.TGetDelEmpHRRequestInputData", kBase1 + R"(,"FId":7)") +
        ")"}},
      // Whatever the body says of databases, the configured ones are sent:
      // the server's id with the configuration id as text.
      {"PUT",
       "/kavetwebinfo",
       R"({"portalUrl":"https://portal.example.org","performanceReviewUrl":"https://review.example.org",)"
       R"("dbAliases":[[7,"x"]]})",
       "1",
       200,
       Success("true"),
       {"TKavetServerWebModuleMethods.SaveKavetWebModuleInfo(" +
        Input("KavetWebInfoInputData.TKavetWebInfoInputData",
              kBase1 + R"(,"FPortalUrl":"https:\/\/portal.example.org",)"
                       R"("FPerformanceReviewUrl":"https:\/\/review.example.org",)"
                       R"("FDBAliases":[[1,"1"],[2,"2"]])") +
        ")"}},
  };
  RunCases(gateway_, cases);
}

// Covers three places where a request can fail: refused by the gateway, with an empty list of
// calls; failed by the server, with the call recorded; and answered by the server but unusable for
// the gateway, as with the broken settings. The code in the body varies with the cause while the
// status is mostly 400, so both are checked.
TEST_F(PortalRoutesTest, FailureCodes) {
  // Each of these two faults is set for one call, and only one row below calls each method, so
  // that row meets the fault wherever it stands in the table.
  gateway_.Simulator().Faults().Set("TKavetServerMethods.GetNotAvailEmps",
                                    {.ErrorText = "Няма достъп", .Times = 1});
  gateway_.Simulator().Faults().Set("TKavetServerWebModuleMethods.GetRoles",
                                    {.ErrorText = "Ролите липсват", .Times = 1});
  // Left without its closing brace so that each row can append its own pwdMode. The last case of
  // the test can send the same current password again because it is refused before any call.
  const std::string change =
      R"({"userId":501,"empId":17,"currentPassword":"portal-demo-1","newPassword":"Nova-7")";
  // Open in the same way: the row adds the mode and the last argument.
  const std::string change_call =
      R"(TKavetServerMethods.ChangeEmplPwd(int32 501, int32 17, string "portal-demo-1", )"
      R"(string "Nova-7", )";
  // Settings the server keeps broken: not Base64, and Base64 of what is
  // not zlib data ("Hello world").
  for (const auto& [stored, error] : std::vector<std::pair<std::string, std::string>>{
           {"@@not Base64@@",
            "*EConvertError in TPortalSettingsProcessor, ThreadId=N: "
            "Invalid Base64 text"},
           {"SGVsbG8gd29ybGQ=",
            "*EZLibError in TPortalSettingsProcessor, ThreadId=N: "
            "Invalid compressed data: incorrect header check"}}) {
    // Each round overwrites the stored settings of database 2. The first text fails while Base64
    // is decoded. The second gets past that and fails at the zlib header: its first two bytes are
    // 0x48 0x65, and 0x4865 = 18533 leaves 26 when divided by 31, where a valid header leaves 0.
    gateway_.Simulator().Store().Query("UPDATE portal_settings SET stored_form = ? WHERE db_id = 2",
                                       {appserver_sim::TSimValue::Of(stored)});
    // Has to run inside the loop, before the next round replaces the stored text. The server call
    // itself succeeds and is recorded; the error arises afterwards, when the gateway unpacks the
    // result.
    RunCases(gateway_, {{"GET",
                         "/portalsettings",
                         "",
                         "2",
                         400,
                         Error(1, error),
                         {"TKavetServerMethods.GetPortalSettings(int32 2)"}}});
  }
  // Dates without a time part give the same day numbers as the full form in the test above. Texts
  // that start with "*" name the exception class, the processor and the thread; the wrong current
  // password and the failed roles come without them. An unknown id gives 404 after a server call,
  // an unknown database gives 400 without one.
  const std::vector<TRouteCase> cases = {
      {"GET",
       "/absences?empId=0&unitId=0&unitsFilter=0&isManager=false&subUnitLimit=0&"
       "includeStatuses=0&fromDate=2026-12-01&toDate=2026-12-07",
       "",
       "2",
       400,
       Error(5, "*Exception in TGetAbsencesProcessor, ThreadId=N: " + Esc("Няма достъп")),
       {"TKavetServerMethods.GetNotAvailEmps(int32 0, int32 0, datetime 46357, datetime 46363, "
        "int32 0, boolean false, int32 0, int32 0, boolean false)"}},
      {"GET",
       "/roles",
       "",
       "",
       400,
       Error(1, Esc("RolesProcessor exception: Ролите липсват")),
       {"TKavetServerWebModuleMethods.GetRoles(" +
        Input("KavetWebIO.TWebMethodBaseInputData", R"("FAppId":")" + kApp + R"(")") + ")"}},
      {"POST",
       "/passwordchange",
       change + R"(,"pwdMode":2})",
       "2",
       400,
       Error(1,
             "*EKavetWebMethodException in TChangePasswordProcessor, ThreadId=N: "
             "The Password Mode is out of range"),
       {}},
      {"POST",
       "/passwordchange",
       R"({"userId":501,"empId":17,"currentPassword":"wrong-1",)"
       R"("newPassword":"Nova-7","pwdMode":0})",
       "2",
       400,
       Error(1, Esc("Грешна текуща парола!")),
       {R"(TKavetServerMethods.ChangeEmplPwd(int32 501, int32 17, string "wrong-1", )"
        R"(string "Nova-7", int32 0, string ""))"}},
      {"POST",
       "/passwordchange",
       change + R"(,"pwdMode":1})",
       "2",
       200,
       Success("0"),
       {change_call + R"(int32 1, string ""))"}},
      {"GET",
       "/users/4242",
       "",
       "2",
       400,
       Error(1, "*Exception in TGetUserFlagsProcessor, ThreadId=N: " +
                    Esc("Служител с номер 4242 не е намерен")),
       {"TKavetServerMethods.GetUserFlags(int32 4242)"}},
      // Refused by the parser before the processor: the id must fit the method.
      {"POST",
       "/lists",
       R"({"id":5,"listId":4,"itemName":"x"})",
       "1",
       400,
       Error(1, "Invalid parameters !"),
       {}},
      {"PUT",
       "/lists/5",
       R"({"id":0,"listId":4,"itemName":"x"})",
       "1",
       400,
       Error(1, "Invalid parameters !"),
       {}},
      {"GET",
       "/lists/99",
       "",
       "1",
       404,
       kNotFound,
       {"TKavetServerWebModuleMethods.GetListItem(" +
        Input("ListInputData.TGetListItemInputData",
              kBase1 + R"(,"FId":99,"FIncludeDeleted":false)") +
        ")"}},
      // A database the gateway is not configured for.
      {"GET",
       "/hrrequests/7",
       "",
       "9",
       400,
       Error(3, Esc("Невалиден идентификатор на БД \\\"9\\\"!")),
       {}},
      {"GET",
       "/hrrequests/99",
       "",
       "1",
       404,
       kNotFound,
       {"TKavetServerWebModuleMethods.GetEmpHRRequestItem(" +
        Input("InputData.EmpHRRequests.TGetDelEmpHRRequestInputData", kBase1 + R"(,"FId":99)") +
        ")"}},
  };
  // Runs before SaveKavetWebModuleInfo is replaced below; no row in this table calls that method.
  RunCases(gateway_, cases);

  // A server that refuses the portal's addresses: false without a message.
  gateway_.Simulator().SetMethod("TKavetServerWebModuleMethods.SaveKavetWebModuleInfo",
                                 [](dbx::TServerCall& Call) { Call.Out(1).SetBoolean(false); });
  // The body is the same as for a result not found, so only the status 400 tells the two apart.
  // The request names database 2 and sends no dbAliases, yet the call still lists both configured
  // databases.
  RunCases(gateway_, {{"PUT",
                       "/kavetwebinfo",
                       R"({"portalUrl":"p","performanceReviewUrl":"r"})",
                       "2",
                       400,
                       kNotFound,
                       {"TKavetServerWebModuleMethods.SaveKavetWebModuleInfo(" +
                        Input("KavetWebInfoInputData.TKavetWebInfoInputData",
                              kBase2 + R"(,"FPortalUrl":"p","FPerformanceReviewUrl":"r",)"
                                       R"("FDBAliases":[[1,"1"],[2,"2"]])") +
                        ")"}}});

  // An application that does not log in through the portal.
  RunCases(gateway_,
           {{"POST",
             "/passwordchange",
             change + R"(,"pwdMode":0})",
             "2",
             400,
             Error(1,
                   "*EKavetWebMethodException in TChangePasswordProcessor, ThreadId=N: "
                   "The current connection to DB #2 does not allow ClientMode 1"),
             {}}},
           {{"appId", GetWebAppConstant(3)}});
}

// Names database 2 in the query and in the header alike, so neither of the two ways may steer the
// roles call.
TEST_F(PortalRoutesTest, RolesComeFromTheFirstDatabaseWhateverTheRequestNames) {
  // The fixture's own gateway will not do: SetUp has already used both databases there, and a
  // needless connection to the second would leave no trace.
  TLiveGateway fresh;
  ASSERT_GT(fresh.Port(), 0);
  // Brings the first database up beforehand, so that its opening calls fall before the mark.
  ASSERT_EQ(
      fresh.Send("GET", "/Isgdprcategoryenabled?gdprCategory=1", "", {{"dbAlias", "1"}}).Status,
      200);
  // From here on, anything recorded is due to the roles request alone.
  fresh.MarkCalls();
  // The second database is never connected nor initialised for it.
  EXPECT_EQ(fresh.Send("GET", "/roles?dbAlias=2", "", {{"dbAlias", "2"}}).Status, 200);
  // Exactly one call is allowed: an OpenDatabase or InitGlobals for the second database would make
  // the list longer and fail the test.
  EXPECT_EQ(
      fresh.CallsSinceMark(),
      std::vector<std::string>{
          "TKavetServerWebModuleMethods.GetRoles(" +
          Input("KavetWebIO.TWebMethodBaseInputData", R"("FAppId":")" + kApp + R"(")") + ")"});
}

// Follows one item from its creation to a change attempted after its deletion, checking both the
// answer and the call at each step.
TEST_F(PortalRoutesTest, ListItemLife) {
  // Empties list 7 so that the listings below show only what this test saves: one item after the
  // change and "[]" after the deletion.
  gateway_.Simulator().Store().Query("DELETE FROM list_items WHERE list_id = 7");
  // Expected both while item 4 exists and after it is gone: the gateway asks the server each time,
  // and only the answer differs. The deletion sends the same input, but to DeleteListItem.
  const std::string item_call =
      "TKavetServerWebModuleMethods.GetListItem(" +
      Input("ListInputData.TGetListItemInputData", kBase1 + R"(,"FId":4,"FIncludeDeleted":false)") +
      ")";
  // Shared by the listing with one item and the empty one, whose requests are identical.
  const std::string list_call =
      "TKavetServerWebModuleMethods.GetData(" +
      Input("ListInputData.TGetListInputData", kBase1 + R"(,"FListId":7,"FIncludeDeleted":false)") +
      ")";
  // Builds the expected save for a new item and for a changed one alike; the FId inside Item tells
  // them apart, 0 for a new one.
  const auto save_call = [](const std::string& Item) {
    // The item is nested in the input, so it has id 2. The two braces appended here close its
    // fields and the item itself; Input closes the outer object.
    return "TKavetServerWebModuleMethods.SaveListItem(" +
           Input("ListInputData.TPutListItemInputData",
                 kBase1 + R"(,"FItem":{"type":"ListItem.TListItem","id":2,"fields":{)" + Item +
                     "}}") +
           ")";
  };
  // The rows depend on each other and must keep their order. The text "2.5" is sent to the server
  // as a number and an empty extId as null. The change replaces the whole item: it names no value,
  // so the 2.5 saved before reads back as null. The id 4 is not given out again after the
  // deletion: the next new item gets 5.
  RunCases(
      gateway_,
      {
          {"POST",
           "/lists",
           R"({"listId":7,"itemName":"Дистанционно","value":"2.5","extId":""})",
           "1",
           200,
           Success("4"),
           {save_call(R"("FId":0,"FListId":7,"FName":")" + Esc("Дистанционно") +
                      R"(","FName2":null,"FValue":2.5,"FIntParam":null,"FExtId":null)")}},
          {"GET",
           "/lists/4",
           "",
           "1",
           200,
           Success(R"({"id":4,"listId":7,"itemName":")" + Esc("Дистанционно") +
                   R"(","value":2.5})"),
           {item_call}},
          {"PUT",
           "/lists/4",
           R"({"id":4,"listId":7,"itemName":"Дистанционно","itemName2":"Remote","intParam":3})",
           "1",
           200,
           Success("4"),
           {save_call(R"("FId":4,"FListId":7,"FName":")" + Esc("Дистанционно") +
                      R"(","FName2":"Remote","FValue":null,"FIntParam":3,"FExtId":null)")}},
          {"GET",
           "/lists?listId=7",
           "",
           "1",
           200,
           Success(R"([{"id":4,"listId":7,"itemName":")" + Esc("Дистанционно") +
                   R"(","itemName2":"Remote","intParam":3,"value":null,"extId":null}])"),
           {list_call}},
          {"DELETE",
           "/lists/4",
           "",
           "1",
           200,
           Success("true"),
           {"TKavetServerWebModuleMethods.DeleteListItem(" +
            Input("ListInputData.TGetListItemInputData",
                  kBase1 + R"(,"FId":4,"FIncludeDeleted":false)") +
            ")"}},
          {"GET", "/lists/4", "", "1", 404, kNotFound, {item_call}},
          {"GET", "/lists?listId=7", "", "1", 200, Success("[]"), {list_call}},
          // POST on an item's path makes a new item as well.
          {"POST",
           "/lists/4",
           R"({"listId":7,"itemName":"Nov"})",
           "1",
           200,
           Success("5"),
           {save_call(R"("FId":0,"FListId":7,"FName":"Nov","FName2":null,"FValue":null,)"
                      R"("FIntParam":null,"FExtId":null)")}},
          // A change of the deleted item saves nothing: the server's 0 is the
          // answer, as the portal reads a save's id.
          {"PUT",
           "/lists/4",
           R"({"id":4,"listId":7,"itemName":"Nov"})",
           "1",
           200,
           Success("0"),
           {save_call(R"("FId":4,"FListId":7,"FName":"Nov","FName2":null,"FValue":null,)"
                      R"("FIntParam":null,"FExtId":null)")}},
      });
}

// Takes one HR request through creation, change, reading, listing and deletion, then tries to read
// and change it once more.
TEST_F(PortalRoutesTest, HRRequestLife) {
  // Fixes the server's clock, since the answers below carry the creation and change times; with
  // the real time they could not be compared as constants. The half day is what makes it noon.
  gateway_.Simulator().Store().SetSetting("server_date", "46364.5");  // 2026-12-08 12:00
  // The form in which the portal sends and receives the data. The call line in save_call holds the
  // same content as plain text, so the pair checks the conversion on the way to the server.
  const std::string data = "0KPQtNC+0YHRgtC+0LLQtdGA0LXQvdC40LUg0LfQsCDQtNC+0YXQvtC0";
  // Employee 18 is both the subject and the sender of the request, so this name is expected twice
  // in each answer.
  const std::string maria = Esc("Мария Иванова");
  // Only the id and the status differ between the saves. Dates go out as 0 and names as empty
  // texts, because the request does not carry them; they appear only in the answers read back. The
  // subtype left out of the body is sent as 0.
  const auto save_call = [&](int Id, int Status) {
    return "TKavetServerWebModuleMethods.SaveEmpHRRequestItem(" +
           Input("InputData.EmpHRRequests.TPutPostEmpHRRequestInputData",
                 kBase1 +
                     R"(,"FEmpHRRequest":{"type":"EmpHRRequests.Classes.TEmpHRRequest",)"
                     R"("id":2,"fields":{"FId":)" +
                     std::to_string(Id) +
                     R"(,"FEmpId":18,"FHREmpId":17,"FSenderEmpId":18,"FRequestType":3,)"
                     R"("FRequestSubType":0,"FStatus":)" +
                     std::to_string(Status) + R"(,"FData":")" + Esc("Удостоверение за доход") +
                     R"(","FDateCreated":0,"FDateModified":0,"FEmpNames":"","FEmpNames2":"",)"
                     R"("FSenderNames":"","FSenderNames2":"","FEmpUnitName":"",)"
                     R"("FEmpUnitName2":""}})") +
           ")";
  };
  // Starts with a comma and has no braces: each row puts its id and status in front and closes the
  // object itself.
  const std::string body =
      R"(,"empId":18,"hrEmpId":17,"senderEmpId":18,"requestType":3,"data":")" + data + R"(")";
  // Used for the read that finds the request and for the one after its deletion.
  const std::string item_call =
      "TKavetServerWebModuleMethods.GetEmpHRRequestItem(" +
      Input("InputData.EmpHRRequests.TGetDelEmpHRRequestInputData", kBase1 + R"(,"FId":8)") + ")";
  // The answer for a single request. The list row cannot reuse it: there the sender's members are
  // called senderEmpNames and senderEmpNames2, and data comes before the names instead of after
  // the units.
  const std::string request = R"({"id":8,"empId":18,"hrEmpId":17,"senderEmpId":18,)"
                              R"("requestType":3,"requestSubType":0,"status":1,"empNames":")" +
                              maria + R"(","empNames2":"Maria Ivanova","senderNames":")" + maria +
                              R"(","senderNames2":"Maria Ivanova","empUnitName":")" + Esc("Цех 1") +
                              R"(","empUnitName2":"Workshop 1","data":")" + data +
                              R"(","dateCreated":"2026-12-08T12:00:00.000Z",)"
                              R"("dateModified":"2026-12-08T12:00:00.000Z"})";
  // The order is fixed: the id 8 given by the first row is used by those that follow, and the
  // status 1 set by the second is read back by the next two. The list filtered by hrEmpId=17 sends
  // FEmpId as 0. A change after the deletion gives 404 here, unlike a list item, where it gives
  // 200 with 0.
  RunCases(
      gateway_,
      {
          {"POST",
           "/hrrequests",
           R"({"id":0,"status":0)" + body + "}",
           "1",
           200,
           Success("8"),
           {save_call(0, 0)}},
          {"PUT",
           "/hrrequests/8",
           R"({"id":8,"status":1)" + body + "}",
           "1",
           200,
           Success("8"),
           {save_call(8, 1)}},
          {"GET", "/hrrequests/8", "", "1", 200, Success(request), {item_call}},
          {"GET",
           "/hrrequests?hrEmpId=17",
           "",
           "1",
           200,
           Success(R"([{"id":8,"empId":18,"hrEmpId":17,"senderEmpId":18,"requestType":3,)"
                   R"("requestSubType":0,"status":1,"data":")" +
                   data + R"(","empNames":")" + maria +
                   R"(","empNames2":"Maria Ivanova",)"
                   R"("senderEmpNames":")" +
                   maria + R"(","senderEmpNames2":"Maria Ivanova","empUnitName":")" + Esc("Цех 1") +
                   R"(","empUnitName2":"Workshop 1","dateCreated":"2026-12-08T12:00:00.000Z",)"
                   R"("dateModified":"2026-12-08T12:00:00.000Z"}])"),
           {"TKavetServerWebModuleMethods.GetData(" +
            Input("InputData.EmpHRRequests.TGetEmpHRRequestsInputData",
                  kBase1 + R"(,"FEmpId":0,"FHREmpId":17)") +
            ")"}},
          {"DELETE",
           "/hrrequests/8",
           "",
           "1",
           200,
           Success("true"),
           {"TKavetServerWebModuleMethods.DeleteEmpHRRequestItem(" +
            Input("InputData.EmpHRRequests.TGetDelEmpHRRequestInputData", kBase1 + R"(,"FId":8)") +
            ")"}},
          {"GET", "/hrrequests/8", "", "1", 404, kNotFound, {item_call}},
          // A change of the deleted request is not saved: 404 as well.
          {"PUT",
           "/hrrequests/8",
           R"({"id":8,"status":1)" + body + "}",
           "1",
           404,
           kNotFound,
           {save_call(8, 1)}},
      });
}

// The routes that reach the server through the portal's or the other
// operations' client initialise a portal-mode database that nobody has
// initialised yet, just before their own calls. Each row starts from a
// gateway that has not touched the database.
TEST(PortalInitialisationTest, FirstCallOnAPortalDatabaseInitialisesItBeforeItsOwnCalls) {
  // Calls holds bare method names, without class or arguments, in the order in which the route
  // must make them; a route may need several, as the document without a number does.
  const struct {
    std::string Method, Target, Body;
    std::vector<std::string> Calls;  // the route's own server methods
  } rows[] = {
      {"GET", "/portalsettings", "", {"GetPortalSettings"}},
      {"PUT",
       "/leaverequests",
       R"({"entityData":[{"id":302,"absStatus":1}]})",
       {"SetLeaveRequestStatus"}},
      {"POST",
       "/portalevents",
       R"({"eventType":1,"absenceId":302,"employeeId":18,"managerId":19,)"
       R"("replEmpId":17,"msgKind":2,"messageId":"m"})",
       {"SavePortalEvent"}},
      {"GET", "/portalevents?absid=302&altmanager=false", "", {"GetEventManager"}},
      {"GET",
       "/absences?empId=0&unitId=0&unitsFilter=0&isManager=false&subUnitLimit=0&"
       "includeStatuses=0&fromDate=2026-12-01&toDate=2026-12-07",
       "",
       {"GetNotAvailEmps"}},
      {"POST",
       "/passwordchange",
       R"({"userId":502,"empId":18,"currentPassword":"x",)"
       R"("newPassword":"y","pwdMode":0})",
       {"ChangeEmplPwd"}},
      {"GET", "/Isgdprcategoryenabled?gdprCategory=2", "", {"IsGDPRCategoryEnabled"}},
      {"GET", "/users/18", "", {"GetUserFlags"}},
      {"GET", "/userHasEDossier?empId=17", "", {"GetUserHasEDossier"}},
      // A document without a number takes one from the employee's unit.
      {"POST",
       "/employees/17/edocs",
       R"({"id":0,"empId":17,"documentType":2,"document":"QQ=="})",
       {"GetUnit", "GetSerial", "SaveEddosierDocument"}},
  };
  // The rows are independent of each other, since each one gets its own gateway.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Method + " " + row.Target);
    // Must be made anew for each row: once a database is initialised, a second route on the same
    // gateway would show no initialisation.
    TLiveGateway fresh;
    ASSERT_GT(fresh.Port(), 0);
    const auto answer = fresh.Send(row.Method, row.Target, row.Body, {{"dbAlias", "2"}});
    // Whether the operation succeeds is not the point here, so any other status passes; the
    // password row, for one, sends made-up passwords.
    EXPECT_NE(answer.Status, 500) << answer.Body;
    std::vector<std::string> methods;
    // No mark was set, so the list reaches back to the start and includes the initialisation
    // calls.
    for (const std::string& call : fresh.CallsSinceMark()) {
      // Cuts off the arguments first, so that a dot inside them cannot be taken for the one after
      // the class: "TKavetServerMethods.GetUserFlags(int32 18)" becomes "GetUserFlags".
      const std::string name = call.substr(0, call.find('('));
      methods.push_back(name.substr(name.find('.') + 1));
    }
    // The three steps of the initialisation in their required order, followed by the route's own
    // methods.
    std::vector<std::string> expected = {"OpenDatabase", "GetKavetServerDate", "InitGlobals"};
    expected.insert(expected.end(), row.Calls.begin(), row.Calls.end());
    // Fatal on purpose: with fewer calls than expected, the iterator computed below would point
    // before the start of the vector.
    ASSERT_GE(methods.size(), expected.size()) << ::testing::PrintToString(methods);
    // Compares only the tail, so other calls may come before the initialisation but none in
    // between or after. For /users/18 the last four must be OpenDatabase, GetKavetServerDate,
    // InitGlobals and GetUserFlags.
    EXPECT_EQ(std::vector<std::string>(methods.end() - expected.size(), methods.end()), expected)
        << ::testing::PrintToString(methods);
  }
}

// Sends passwords along the successful path and several failing ones, then searches everything the
// gateway wrote for them.
TEST(PortalPasswordLogTest, PasswordsNeverReachTheLog) {
  // Declared before the gateway so that it is destroyed after it: the folder must outlast the
  // program that writes its log there.
  TTempFolder folder;
  const auto log_file = folder.Path / "gateway.log";
  TLiveGatewayOptions options;
  // Has to be set before the gateway is constructed from these options.
  options.SysLogFile = log_file.string();
  TLiveGateway gateway(options);
  ASSERT_GT(gateway.Port(), 0);
  // In order: a wrong current password, a change that succeeds, a mode out of range, and a body
  // with spaces around a colon and no mode. The spaces matter, because hiding a password must not
  // depend on how compactly the JSON is written. The passwords differ from request to request, so
  // a hit tells which one left it.
  const std::vector<std::string> bodies = {
      R"({"userId":501,"empId":17,"currentPassword":"Tajna-Stara-1","newPassword":"Tajna-Nova-1","pwdMode":0})",
      R"({"userId":501,"empId":17,"currentPassword":"portal-demo-1","newPassword":"Tajna-Nova-2","pwdMode":0})",
      R"({"userId":501,"empId":17,"currentPassword":"Tajna-Stara-3","newPassword":"Tajna-Nova-3","pwdMode":5})",
      R"({"userId":501,"empId":17,"currentPassword" : "Tajna-Stara-4","newPassword":"Tajna-Nova-4"})",
  };
  // Collected and compared in one go after the last request, so an unexpected status does not keep
  // the remaining requests from being sent.
  std::vector<int> statuses;
  for (const std::string& body : bodies) {
    statuses.push_back(gateway.Send("POST", "/passwordchange", body, {{"dbAlias", "2"}}).Status);
  }
  // The server fails the call itself: the error path logs the failure.
  gateway.Simulator().Faults().Set("TKavetServerMethods.ChangeEmplPwd",
                                   {.ErrorText = "Server busy", .Times = 1});
  // The fault is set only after the loop and for one call, so it strikes this request and not the
  // successful change above.
  statuses.push_back(gateway
                         .Send("POST", "/passwordchange",
                               R"({"userId":501,"empId":17,"currentPassword":"Tajna-Stara-5",)"
                               R"("newPassword":"Tajna-Nova-5","pwdMode":1})",
                               {{"dbAlias", "2"}})
                         .Status);
  // Shows that each request took its intended path; otherwise the search below could pass without
  // having covered the error paths.
  EXPECT_EQ(statuses, (std::vector<int>{400, 200, 400, 400, 400}));
  // The gateway is stopped before its log is read, so that whatever it writes while ending is
  // searched too.
  EXPECT_EQ(gateway.Stop(), 0);
  // Both outputs are searched together, because a password on stderr would be just as exposed as
  // one in the file.
  const std::string log = ReadFile(log_file) + gateway.GatewayStderr();
  // The requests and the failures were logged, without the passwords.
  EXPECT_NE(log.find("/passwordchange"), std::string::npos) << log;
  // This text and the next one prove that the failing paths did write to the log. Without such
  // checks an empty log would satisfy the search for passwords.
  EXPECT_NE(log.find("The Password Mode is out of range"), std::string::npos) << log;
  EXPECT_NE(log.find("Server busy"), std::string::npos) << log;
  // The current and the new password of all five requests, including those refused before any
  // server call.
  for (const char* secret :
       {"Tajna-Stara-1", "Tajna-Nova-1", "Tajna-Nova-2", "portal-demo-1", "Tajna-Stara-3",
        "Tajna-Nova-3", "Tajna-Stara-4", "Tajna-Nova-4", "Tajna-Stara-5", "Tajna-Nova-5"}) {
    // Finds a password only in the form in which it was sent. On failure the message names it and
    // prints the log, which shows the entry that holds it.
    EXPECT_EQ(log.find(secret), std::string::npos) << secret << " in:\n" << log;
  }
}

}  // namespace
}  // namespace kavet::e2e
