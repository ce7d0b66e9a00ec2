// The per-employee routes of the real gateway program over the simulator and
// its demo data: each row sends one request and compares the status, the
// whole answer and the server calls it made. The answers are written here
// from the demo data; names in Cyrillic are compared after the envelope's
// \u escapes are read back.

#include <gtest/gtest.h>

#include <ctime>
#include <regex>
#include <string>
#include <vector>

#include "platform/dbx/dbx_server.h"
#include "platform/json/json_parser.h"
#include "platform/rtl/format.h"
#include "tests/e2e/golden_envelopes.h"
#include "tests/e2e/live_gateway.h"

namespace kavet::e2e {
namespace {

// Drives a live gateway with tables of HTTP requests, where each row also fixes the exact list of
// server calls the request may cause. The fixture starts a gateway for each test and stops it
// afterwards; RunRows marks the call log, sends a row and compares the outcome. Rows in a table
// share one simulator, so their order matters: later rows read what earlier ones added, changed or
// deleted. Expected text that depends on today's date is built by Today and PeriodFilter, while
// the remaining dates are fixed in 2026.
struct TRow {
  // Shown by SCOPED_TRACE in a failure message, so it should tell the row apart from its
  // neighbours in the table.
  const char* Name;
  const char* Method;
  // Path and query together, sent as written. A doubled or trailing slash is deliberate where a
  // row tests a missing id.
  std::string Target;
  std::string Body;
  int Status;
  std::string Answer;  // the envelope, compact JSON
  // Calls in the order the server receives them, with their arguments written out. An empty list
  // is an expectation too: the gateway must answer without reaching the server.
  std::vector<std::string> Calls;
};

// The envelope read back with its text as UTF-8 and the thread id of error
// messages left out.

std::string Error(const std::string& Message, int Code = 1) {
  // Message goes into the JSON as it is, so the caller must already have escaped it: a quote is
  // passed as a backslash and a quote, as in the rows for negative ids. Code is 1 unless the row
  // says otherwise; missing path ids give 12 and an empty printout gives 0.
  return rtl::Format(R"({"result":"error","data":{"code":%d,"message":"%s"}})", Code, Message);
}

// Runs the rows in order against one gateway. The checks are EXPECT and not ASSERT, so a failed
// row does not stop the table; since later rows may depend on its effect, the first failure is the
// one to look at first.
void RunRows(TLiveGateway& Gateway, const std::vector<TRow>& Rows) {
  for (const TRow& row : Rows) {
    SCOPED_TRACE(row.Name);
    // The mark must come before the request, so that CallsSinceMark holds this row's calls and not
    // those of earlier rows or of SetUp.
    Gateway.MarkCalls();
    const web::test::TRawResponse answer = Gateway.Send(row.Method, row.Target, row.Body);
    EXPECT_EQ(answer.Status, row.Status);
    // Both sides pass through Readable, so the expected envelope can be written with plain
    // Cyrillic while the gateway sends escapes, and ThreadId=N can stand for a number that differs
    // from run to run.
    EXPECT_EQ(Readable(answer.Body), Readable(row.Answer));
    // Compares the whole vector, so an extra call, a lost one or a changed order fails the row
    // even when the answer is right.
    EXPECT_EQ(Gateway.CallsSinceMark(), row.Calls);
  }
}

// A calendar date in ordinary numbers: the full year and a month from 1 to 12, not the offsets of
// std::tm. LastDay is the last day of that same month, 28 to 31.
struct TToday {
  int Year, Month, Day, LastDay;
};

// Uses local time, because the expected filter has to name the same day as the gateway, which runs
// on this machine. The month's length comes from mktime, which brings out-of-range fields into
// range, so leap years need no code here.
TToday Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::tm next_month{};
  next_month.tm_year = local.tm_year;
  // In December this gives 12, one past the valid range; mktime turns it into January of the next
  // year, and day 0 then steps back to 31 December.
  next_month.tm_mon = local.tm_mon + 1;
  next_month.tm_mday = 0;  // the day before the 1st: the month's last day
  // A negative value lets mktime work out whether summer time applies. Leaving 0 would claim
  // standard time and could shift the result by an hour, which around midnight is enough to change
  // the day.
  next_month.tm_isdst = -1;
  std::mktime(&next_month);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, next_month.tm_mday};
}

// The employee-list period of the current month, as the server receives it.
std::string PeriodFilter(bool Prefix) {
  // On 5 February 2026 the text is (Employees.QuitDate>'05.02.2026' or Employees.QUITDATE is null)
  // and (Employees.APPDATE<='28.02.2026'): those not gone by today and appointed by the end of the
  // month. Prefix puts " and " in front, as the substitute calls expect it; the managers call
  // takes the filter without it. The comparison is on text, so spacing and letter case count.
  const TToday t = Today();
  return rtl::Format(
      "%s(Employees.QuitDate>'%.2d.%.2d.%d' or Employees.QUITDATE is null) and "
      "(Employees.APPDATE<='%.2d.%.2d.%d')",
      Prefix ? " and " : "", t.Day, t.Month, t.Year, t.LastDay, t.Month, t.Year);
}

// GoogleTest builds a new fixture object for each test, so each has its own gateway_ member, and
// its rows can rely on the demo ids they name. State carries over between the rows and RunRows
// calls of one test.
class EmployeeRoutesTest : public ::testing::Test {
 protected:
  // Both checks are ASSERT: if the gateway has no port or its first request fails, the test body
  // is skipped instead of failing row after row.
  void SetUp() override {
    ASSERT_GT(gateway_.Port(), 0);
    // The portal database initialises on its first request.
    ASSERT_EQ(gateway_.Send("GET", "/employees/19/basedata?dbAlias=2").Status, 200);
  }
  // GoogleTest calls this even when SetUp or the body has failed, so the gateway is stopped each
  // time. A nonzero result of Stop fails the test and prints what the program wrote to its error
  // stream.
  void TearDown() override { EXPECT_EQ(gateway_.Stop(), 0) << gateway_.GatewayStderr(); }

  // Owns the gateway and gives access to its simulator, through which tests change stored data,
  // replace server methods and inject faults.
  TLiveGateway gateway_;
};

// Two kinds of id meet here: PUT names the record in its path (1), while DELETE names the
// additional field (5, held by record 2). The final read shows the outcome: field 3 has the
// changed text, field 5 is gone, and field 7 is there as record 4.
TEST_F(EmployeeRoutesTest, AdditionalFieldsReadAddChangeAndDelete) {
  // One message serves three refusals: an empty list of fields, a record id in the body that
  // differs from the path, and field id 0.
  const std::string field_message =
      "*EArgumentException in TEmployeeAddFieldsProcessor, "
      "ThreadId=N: Невалиден идентификатор на допълнително поле!";
  // Expected when the body's employeeId (18) is not the employee of the path (17), so a change
  // cannot be moved to someone else through the body.
  const std::string employee_message =
      "*EArgumentException in TEmployeeAddFieldsProcessor, "
      "ThreadId=N: Невалиден идентификатор на служител!";
  // The rows with a 400 expect no calls, since these ids are checked before the server is asked. A
  // new record is sent with iDX -1 and the employee taken from the path, while a change sends the
  // id of the existing record. The last row's message has no class name or thread id, unlike the
  // two texts above.
  RunRows(
      gateway_,
      {
          {"read two",
           "GET",
           "/employees/17/addfields?dbAlias=2&empAddFields=3,5",
           "",
           200,
           Success(R"([{"id":1,"employeeId":17,"addFieldId":3,"strValue":"Шофьорска книжка B"},)"
                   R"({"id":2,"employeeId":17,"addFieldId":5,"strValue":"Английски език"}])"),
           {R"(TKavetServerMethods.LoadEmpAddFields(string "3,5", int32 17, string ""))"}},
          {"no field asked for",
           "GET",
           "/employees/17/addfields?dbAlias=2&empAddFields=",
           "",
           400,
           Error(field_message),
           {}},
          {"add",
           "POST",
           "/employees/17/addfields",
           R"({"dbAlias":2,"addFieldId":7,"strValue":"new value"})",
           200,
           Success("1"),
           {R"(TKavetServerMethods.SaveEmpAddField(string "{"iDX":-1,"empIdx":17,"addFieldIdx":7,"strValue":"new value"}"))"}},
          {"change",
           "PUT",
           "/employees/17/addfields/1",
           R"({"dbAlias":2,"id":1,"employeeId":17,"addFieldId":3,"strValue":"B and C"})",
           200,
           Success("1"),
           {R"(TKavetServerMethods.SaveEmpAddField(string "{"iDX":1,"empIdx":17,"addFieldIdx":3,"strValue":"B and C"}"))"}},
          {"change another record than the path's",
           "PUT",
           "/employees/17/addfields/2",
           R"({"dbAlias":2,"id":1,"employeeId":17,"addFieldId":3,"strValue":"x"})",
           400,
           Error(field_message),
           {}},
          {"change another employee's field",
           "PUT",
           "/employees/17/addfields/1",
           R"({"dbAlias":2,"id":1,"employeeId":18,"addFieldId":3,"strValue":"x"})",
           400,
           Error(employee_message),
           {}},
          {"delete field 0",
           "DELETE",
           "/employees/17/addfields/0?dbAlias=2",
           "",
           400,
           Error(field_message),
           {}},
          {"delete",
           "DELETE",
           "/employees/17/addfields/5?dbAlias=2",
           "",
           200,
           Success("true"),
           {"TKavetServerMethods.DeleteEmpAddField(int32 17, int32 5)"}},
          {"read after",
           "GET",
           "/employees/17/addfields?dbAlias=2&empAddFields=3,5,7",
           "",
           200,
           Success(R"([{"id":1,"employeeId":17,"addFieldId":3,"strValue":"B and C"},)"
                   R"({"id":4,"employeeId":17,"addFieldId":7,"strValue":"new value"}])"),
           {R"(TKavetServerMethods.LoadEmpAddFields(string "3,5,7", int32 17, string ""))"}},
          {"a negative employee",
           "GET",
           "/employees/-3/addfields?dbAlias=2&empAddFields=3",
           "",
           400,
           Error(R"(Невалиден идентификатор на служител \"-3\"!)"),
           {}},
      });
}

// Covers who manages an employee, who stands in for them, and their personal data. The people are
// the same in several answers, but the set of fields differs by route, so only the name parts are
// shared between the expected texts.
TEST_F(EmployeeRoutesTest, ManagersSubstitutesAndBaseData) {
  const std::string ivan =
      R"("empFirstName":"Иван","empSecondName":"Петров","empThirdName":"Иванов")";
  const std::string georgi =
      R"("empFirstName":"Георги","empSecondName":"Димитров","empThirdName":"Стоянов")";
  // The complete answer when there are personal substitutes only, with empSubst empty. The row
  // that expects both kinds reuses its tail, so empSubst has to stay the first array and stay
  // empty here.
  const std::string personal =
      R"({"empSubst":[],"empPersSubst":[{"id":19,)" + georgi +
      R"(,"email":"georgi.dimitrov@example.org","priority":1,"empFirstName2":"Georgi",)"
      R"("empSecondName2":"Dimitrov","empThirdName2":"Stoyanov","unitId":1,"hasPortalUser":false}]})";
  // One entry of empSubst. Its fields and their order differ from the personal entry: it has
  // quitDate and no priority. A quit date that is not set appears as 1899-12-30, which is day 0 of
  // the server's date type.
  const std::string unit_subst =
      R"({"id":17,)" + ivan +
      R"(,"quitDate":"1899-12-30T00:00:00.000Z","email":"ivan.petrov@example.org","unitId":2,)"
      R"("empFirstName2":"Ivan","empSecondName2":"Petrov","empThirdName2":"Ivanov","hasPortalUser":true})";
  // In the substitutes row, find("],") stops at the end of the empty empSubst array, so the
  // expected text becomes the opening bracket, unit_subst, and then everything from that closing
  // bracket on. With substOptions 16384 the FillSubstEmplList call is not expected at all.
  // Employee 99 differs from the other refusals: the server has to be asked first, so the 400
  // comes with one call.
  RunRows(
      gateway_,
      {
          {"managers",
           "GET",
           "/employees/18/managers?dbAlias=2&includeAllManagers=false&managerOptions=0",
           "",
           200,
           Success(R"([{"id":17,"managerName":"Иван Иванов","managerName2":"Ivan Ivanov",)"
                   R"("priority":1,"managerEmail":"ivan.petrov@example.org"}])"),
           {"TKavetServerMethods.GetEmpManagers(int32 18, boolean false, int32 0, string \"" +
            PeriodFilter(false) + "\", int32 0, int32 0, int32 0, int32 0, int32 0)"}},
          {"substitutes",
           "GET",
           "/employees/18/substitutes?dbAlias=2&unitId=4&substOptions=0&managerOptions=0",
           "",
           200,
           Success(R"({"empSubst":[)" + unit_subst + personal.substr(personal.find("],"))),
           {"TKavetServerMethods.FillSubstEmplList(int32 18, int32 4, int32 0, int32 0, string \"" +
                PeriodFilter(true) + "\")",
            "TKavetServerMethods.GetEmpPersonalSubs(int32 18, string \"" + PeriodFilter(true) +
                "\")"}},
          {"personal substitutes only",
           "GET",
           "/employees/18/substitutes?dbAlias=2&unitId=4&substOptions=16384&managerOptions=0",
           "",
           200,
           Success(personal),
           {"TKavetServerMethods.GetEmpPersonalSubs(int32 18, string \"" + PeriodFilter(true) +
            "\")"}},
          {"base data",
           "GET",
           "/employees/17/basedata?dbAlias=2",
           "",
           200,
           Success(
               R"({"id":17,"unitId":2,"unitName":"Счетоводство","firstName":"Иван",)"
               R"("secondName":"Петров","thirdName":"Иванов","egn":"8001011234",)"
               R"("birthDay":"1980-01-01T00:00:00.000Z","birthTownName":"","birthRegName":"",)"
               R"("birthMunicName":"","residTownName":"","residRegName":"","residMunicName":"",)"
               R"("sex":true,"foreigner":false,"officeNumber":"","passportNumber":"",)"
               R"("passportSeries":"","passportDate":"1899-12-30T00:00:00.000Z",)"
               R"("passportMVR":"","address":"София, ул. Шипка 1","postCode":"",)"
               R"("email":"ivan.petrov@example.org","homePhone":"","officePhone":"+359 2 555 0117",)"
               R"("firstName2":"Ivan","secondName2":"Petrov","thirdName2":"Ivanov",)"
               R"("unitName2":"Accounting","passMVR2":"","address2":"Sofia, 1 Shipka St",)"
               R"("birthTownName2":"","birthRegName2":"","birthMunicName2":"",)"
               R"("residRegName2":"","residTownName2":"","residMunicName2":""})"),
           {"TKavetServerMethods.GetEmpBaseData(int32 17)"}},
          {"base data of no one",
           "GET",
           "/employees/99/basedata?dbAlias=2",
           "",
           400,
           Error("*Exception in TGetEmployeeBaseDataProcessor, ThreadId=N: "
                 "Служител с номер 99 не е намерен"),
           {"TKavetServerMethods.GetEmpBaseData(int32 99)"}},
      });
}

// Managed people are found in steps: the units of the manager, the employees assigned personally,
// then one employee query whose filter joins the two. For employee 17 these are unit 4 and
// employee 19, which brings Maria through her unit and Georgi by name.
TEST_F(EmployeeRoutesTest, ManagedEmployeesUnitsAndPeopleByUnitAndRole) {
  // This list gives values that are not set as null, such as quitDate and officeNumber, where the
  // base data route gives empty strings and the day 0 date. The unitIdx of 4 is what makes her
  // match the unit part of the filter.
  const std::string maria =
      R"({"id":18,"firstName":"Мария","secondName":"Иванова","thirdName":"Георгиева",)"
      R"("officeNumber":null,"email":"maria.ivanova@example.org","officePhone":"+359 2 555 0118",)"
      R"("unitIdx":4,"appDate":"2021-01-01T00:00:00.000Z","quitDate":null,"profId":4,)"
      R"("docDate":null,"docValidFromDate":null,"classId":null,"profName":"Технолог",)"
      R"("firstName2":"Maria","secondName2":"Ivanova","thirdName2":"Georgieva",)"
      R"("profName2":"Technologist","unitName":"Цех 1","unitName2":"Workshop 1","unitParam":null})";
  // Unit 1 is not managed by employee 17, so he can come into the answer only through the personal
  // part of the filter.
  const std::string georgi =
      R"({"id":19,"firstName":"Георги","secondName":"Димитров","thirdName":"Стоянов",)"
      R"("officeNumber":null,"email":"georgi.dimitrov@example.org","officePhone":"+359 2 555 0119",)"
      R"("unitIdx":1,"appDate":"2010-01-01T00:00:00.000Z","quitDate":null,"profId":1,)"
      R"("docDate":null,"docValidFromDate":null,"classId":null,"profName":"Управител",)"
      R"("firstName2":"Georgi","secondName2":"Dimitrov","thirdName2":"Stoyanov",)"
      R"("profName2":"Manager","unitName":"Управление","unitName2":"Management","unitParam":null})";
  // When both lookups find nothing, as for employee 18, the answer is an empty array and GetData
  // is not called. The last piece of the filter uses the raw string delimiter x because its text
  // contains a closing bracket followed by a quote, which would end a plain raw string. Asking
  // unit 3 with includeSubUnits finds Maria, who works in unit 4 below it.
  RunRows(
      gateway_,
      {
          {"managed employees: unit and personal, the manager excluded",
           "GET",
           "/employees/17/managedemployees?dbAlias=2",
           "",
           200,
           Success("[" + maria + "," + georgi + "]"),
           {"TKavetServerMethods.GetManagedUnits(int32 17, int32 0, boolean false, int32 0)",
            "TKavetServerMethods.GetPersonalManagedEmployees(int32 17)",
            R"(TKavetServerWebModuleMethods.GetData(json "{"type":"KavetWebIO.TGetEmployeesInputData",)"
            R"("id":1,"fields":{"FAppId":"C7BB409E-051D-46AB-A5E2-669543923E5B","FDbId":2,)"
            R"("FGetRelatedEntities":false,"FDbConfigId":2,"FEmpId":0,"FQuitDateAfter":0,)"
            R"("FAppDateBefore":0,"FLangId":-1,"FFilter":"(Employees.Idx <> 17) and )"
            R"x(((Employees.UnitIdx in (4)) or Employees.Idx in (19))","FManagerOptions":0}}"))x"}},
          {"managed employees of no one",
           "GET",
           "/employees/18/managedemployees?dbAlias=2",
           "",
           200,
           Success("[]"),
           {"TKavetServerMethods.GetManagedUnits(int32 18, int32 0, boolean false, int32 0)",
            "TKavetServerMethods.GetPersonalManagedEmployees(int32 18)"}},
          {"managed units",
           "GET",
           "/employees/17/managedunits?dbAlias=2",
           "",
           200,
           Success(R"([{"id":4,"parentId":3,"name":"Цех 1","name2":"Workshop 1"}])"),
           {"TKavetServerMethods.GetManagedUnits(int32 17, int32 0, boolean true, int32 256)"}},
          {"employees and managers of a unit and its sub-units",
           "GET",
           "/entstructunits/3/employeesandmanagers?dbAlias=2&includeSubUnits=1",
           "",
           200,
           Success(
               R"([{"empId":18,"firstName":"Мария","secondName":"Иванова",)"
               R"("thirdName":"Георгиева","empManagers":[{"iDX":17,"managerName":"Иван Иванов",)"
               R"("managerName2":"Ivan Ivanov","managerEmail":"ivan.petrov@example.org",)"
               R"("priority":1}]}])"),
           {"TKavetServerWebModuleMethods.GetEmployeesAndManagers(int32 3, int32 2, int32 0, "
            "int32 0, boolean true)"}},
          {"users by role",
           "GET",
           "/users?dbAlias=2&roleId=1,6",
           "",
           200,
           Success("[17,18]"),
           {R"(TKavetServerMethods.GetEmployeeByUserRoles(json "{"type":"KavetDSCommon.TArrayWrapper<System.Integer>","id":1,"fields":{"FArray":[1,6]}}"))"}},
      });
}

// The expected balances follow the date of the run, both in the answer and in the server calls, so
// this test takes different paths through the year. The calendar and absence rows use fixed dates
// in 2026 and do not change.
TEST_F(EmployeeRoutesTest, LeaveBalancesCalendarAbsenceAndPendingRequests) {
  // The balances: the paid prior years the codec counts for this year
  // (2009 is the first year it counts, 18 years in 2026), this year's slot,
  // then the later slots; the next period's balances in December (next
  // year) and from July to September (the students' next month).
  const TToday t = Today();
  std::string balances;
  // Stops two years back because last year has a row of its own with real numbers. In 2026 this
  // writes 16 empty rows, 2009 to 2024; each ends with a comma, since more rows always follow.
  for (int year = 2009; year <= t.Year - 2; ++year) {
    balances += rtl::Format(
        R"({"absSumId":0,"absSumNo":0,"year":%d,"avDays":0,"usedDays":0,"paidDays":0,"daySum":0},)",
        year);
  }
  // In each of these rows daySum is avDays less usedDays: 20 - 18 = 2 for last year, 20 - 5 = 15
  // and 10 - 0 = 10 for this year.
  balances += rtl::Format(
      R"({"absSumId":1,"absSumNo":1,"year":%d,"avDays":20,"usedDays":18,"paidDays":0,"daySum":2},)"
      R"({"absSumId":1,"absSumNo":1,"year":%d,"avDays":20,"usedDays":5,"paidDays":0,"daySum":15},)"
      R"({"absSumId":7,"absSumNo":7,"year":%d,"avDays":10,"usedDays":0,"paidDays":0,"daySum":10})",
      t.Year - 1, t.Year, t.Year);
  // Grows together with balances: each branch below that adds a row must also add the calls that
  // bring it.
  std::vector<std::string> status_calls{"TKavetServerMethods.GetCalculatedAbsStatus(int32 17)"};
  // Begins with a comma because it is appended after the last row, which has none.
  const std::string next_year = rtl::Format(
      R"(,{"absSumId":1,"absSumNo":1,"year":%d,"avDays":20,"usedDays":0,"paidDays":0,"daySum":20})",
      t.Year + 1);
  // The two periods exclude each other, and both add the same row by different calls. In the other
  // months nothing is added and the single call stays.
  if (t.Month == 12) {
    balances += next_year;
    status_calls.push_back("TKavetServerMethods.GetNextYearAbsStatus(int32 17, boolean false)");
  } else if (t.Month >= 7 && t.Month <= 9) {
    // The simulator's salary month is the month before.
    balances += next_year;
    // The salary date is expected before the balances, since the calls are compared in order.
    status_calls.push_back("TKavetServerMethods.GetKavetSalaryDate()");
    status_calls.push_back(
        "TKavetServerMethods.GetNextMonthStudentAbsStatus(int32 17, boolean false)");
  }

  // February 2026 begins on a Sunday and has no holiday.
  std::string february;
  // Builds all 28 days, as the calendar answer lists days off too, with shiftNo 0.
  for (int day = 1; day <= 28; ++day) {
    // As the 1st is a Sunday, remainder 1 marks Sundays (1, 8, 15, 22) and remainder 0 Saturdays
    // (7, 14, 21, 28); the other 20 days are work days.
    const bool work = day % 7 != 0 && day % 7 != 1;
    february += rtl::Format(
        R"(%s{"dayNo":%d,"shiftNo":%d,"absNo":0,"isWorkDay":%s,"isHoliday":false,"isActive":true})",
        day == 1 ? "" : ",", day, work ? 1 : 0, work ? "true" : "false");
  }

  // Month 13 is refused before any call. Of the sums 1 and 9 both are sent to the server, but the
  // unknown 9 is left out of the answer and is no error; the 15 available days are those of sum 1
  // for this year. Server dates count days from 1899-12-30, so 3 March 2026 is sent as 46084. An
  // empty id between two slashes gives 404 with code 12, not 400.
  RunRows(
      gateway_,
      {
          {"balances", "GET", "/employees/17/absstatus?dbAlias=2", "", 200,
           Success("[" + balances + "]"), status_calls},
          {"the month's calendar",
           "GET",
           "/employees/17/calendar?dbAlias=2&year=2026&month=2",
           "",
           200,
           Success("[" + february + "]"),
           {"TKavetServerMethods.GetExpandedMonthlyEmplCalendar(int32 17, int32 2026, int32 2, "
            "null)"}},
          {"a month that is none",
           "GET",
           "/employees/17/calendar?dbAlias=2&year=2026&month=13",
           "",
           400,
           Error("Invalid parameters !"),
           {}},
          {"not absent",
           "GET",
           "/employees/18/isabsent?dbAlias=2&atDate=2026-03-03",
           "",
           200,
           Success(R"({"isAbsent":false,"substEmployeeId":0})"),
           {"TKavetServerMethods.IsEmpAbsentToday(int32 18, datetime 46084, int32 0)"}},
          {"current balances of two sums, one unknown",
           "GET",
           "/employees/17/currentabsstatus?dbAlias=2&sumIds=1,9&absId=0",
           "",
           200,
           Success(R"([{"absSumId":1,"availableDays":15,"currentlyRequestedDays":0,)"
                   R"("includeNextYearDays":false,"includeNextYearStudentsDays":false,)"
                   R"("includedNextYearStudentsDays":0}])"),
           {R"(TKavetServerMethods.GetCurrentAbsSumStatus(int32 17, json "{"type":"KavetDSCommon.TArrayWrapper<System.Integer>","id":1,"fields":{"FArray":[1,9]}}", int32 0))"}},
          {"pending requests",
           "GET",
           "/employees/17/approvalpendingrequests?dbAlias=2",
           "",
           200,
           Success(R"({"pendingApprovalsFromSubstitute":0,"pendingApprovalsFromManager":0,)"
                   R"("pendingApprovalsForSubstitution":0})"),
           {"TKavetServerMethods.PendingRequests(int32 17)"}},
          {"no employee id",
           "GET",
           "/employees//absstatus?dbAlias=2",
           "",
           404,
           Error("Невалиден идентификатор PrimaryId!", 12),
           {}},
      });
}

// A leave request's life: checked, filed (201), pending for the employee
// and for the manager, read, changed, absent on a day of it once approved,
// printed, and deleted.
TEST_F(EmployeeRoutesTest, ALeaveRequestFromCheckToDeletion) {
  // Maria's own demo absence would share her lists with this request; the
  // demo absences take ids up to 303, so the new request is 304.
  gateway_.Simulator().Store().Query("DELETE FROM emp_absences WHERE emp_id = 18");
  // Takes the request id, then the status: 0 and 7 file a new pending request, 304 and 0 approve
  // it. The remaining fields stay the same, so the stored request can be compared with what was
  // sent.
  const std::string request =
      R"({"dbAlias":2,"id":%d,"itemId":1,"employeeId":18,"fromDate":"2026-03-02T00:00:00.000Z",)"
      R"("toDate":"2026-03-04T00:00:00.000Z","paidTo":"2026-03-04T00:00:00.000Z",)"
      R"("absDaysCount":3,"replEmployeeId":17,"absStatus":%d,"notes":"rest"})";
  // The same two values in the same order as in the request. Fields the client did not send still
  // reach the server with defaults: aBSREASIDX as 0 and rEQUESTNO as an empty string.
  const std::string saved =
      R"(TKavetServerMethods.SaveEmpAbsRequest(string "{"iDX":%d,"iTEMIDX":1,"eMPIDX":18,)"
      R"("fROMDATE":"2026-03-02T00:00:00.000Z","tODATE":"2026-03-04T00:00:00.000Z",)"
      R"("pAYEDTO":"2026-03-04T00:00:00.000Z","aBSDAYSCOUNT":3,"rEPLEMPIDX":17,"aBSREASIDX":0,)"
      R"("aBSSTATUS":%d,"nOTES":"rest","rEQUESTNO":""}"))";
  // Kept as filed; the request has no document or request date (day 0).
  const std::string one =
      R"({"id":304,"itemId":1,"employeeId":18,"fromDate":"2026-03-02T00:00:00.000Z",)"
      R"("toDate":"2026-03-04T00:00:00.000Z","paidTo":"2026-03-04T00:00:00.000Z",)"
      R"("absDaysCount":3,"documentDate":"1899-12-30T00:00:00.000Z","replEmployeeId":17,)"
      R"("absReasonId":0,"absStatus":%d,"notes":"rest","requestDate":"1899-12-30T00:00:00.000Z",)"
      R"("requestNo":"","isRequestSigned":false,"isOrderSigned":false})";
  // Takes the employee, then the options: 18 and 0 for the employee's own list, 17 and 1 for the
  // manager's. Paging and filters are fixed, so both list rows must ask for page 1 with 10 rows.
  const std::string list_call =
      R"(TKavetServerMethods.GetEmpAbsList(json "{"type":"WebPortal.MethodsIO.TEmployeesLeaveRequestInputData",)"
      R"("id":1,"fields":{"FEmpId":%d,"FOptions":%d,"FMaxLevels":0,"FPageNo":1,"FPageSize":10,)"
      R"("FFilter":{"type":"WebPortal.MethodsIO.TAbsFilters","id":2,"fields":{"FPeriodFilter":0,)"
      R"("FManagerFilter":0,"FStatusFilter":0,"FTypeFilter":0,"FPaidStatusFilter":0}}}}", boolean false))";
  // Sent twice unchanged, before and after filing, so the difference between the two answers comes
  // from the stored request alone.
  const std::string validation =
      R"({"dbAlias":2,"empIdx":18,"absDosVerNo":1,"absIdx":0,"fromDate":"2026-03-02",)"
      R"("toDate":"2026-03-04","validateOptions":0})";
  // The period 2 to 4 March 2026 as day numbers: 46083 and 46085.
  const std::string validate_call =
      "TKavetServerMethods.ValidateAbsenceRequest(int32 18, int32 1, int32 0, int32 0, "
      "datetime 46083, datetime 46085, int32 0, double 0)";
  // Expected both for a plain read and ahead of the deletion, because the DELETE route reads the
  // request before it removes it.
  const std::string read_call =
      R"(TKavetServerMethods.GetEmpAbsRequest(json "{"type":"WebPortal.MethodsIO.TGetLeaveRequestInputData","id":1,"fields":{"FLeaveRequestId":304,"FDbId":2}}"))";
  // The order is the test: filing yields id 304, which later rows name directly. The check counts
  // 2 work days while the stored absDaysCount stays 3 as sent. Filing under another employee's
  // path, or changing id 8 through path 9, is refused with no call and must leave the request as
  // it was. Status 7 shows up in both lists and in the manager's counts; status 0 makes the
  // employee absent on 3 March with 17 as substitute. Printing after the deletion still calls the
  // server, and fails because no document comes back.
  RunRows(
      gateway_,
      {
          {"check: two work days (3 March is a holiday), no error",
           "POST",
           "/leaverequestvalidation",
           validation,
           201,
           Success(R"({"workDays":2,"absRequestValidateErrors":0})"),
           {validate_call}},
          {"file",
           "POST",
           "/employees/18/leaverequests",
           rtl::Format(request, 0, 7),
           201,
           Success("304"),
           {rtl::Format(saved, 0, 7)}},
          {"file for another employee",
           "POST",
           "/employees/17/leaverequests",
           rtl::Format(request, 0, 7),
           400,
           Error("*Exception in TLeaveRequestProcessor, ThreadId=N: "
                 "Невалиден идентификатор на служител!"),
           {}},
          {"check again: the request overlaps, still 201",
           "POST",
           "/leaverequestvalidation",
           validation,
           201,
           Success(R"({"workDays":2,"absRequestValidateErrors":256})"),
           {validate_call}},
          {"the employee's list: pending",
           "GET",
           "/employees/18/leaverequests?dbAlias=2&options=0&maxLevel=0&pageNo=1&pageSize=10",
           "",
           200,
           Success(R"({"totalRows":1,"pageNo":1,"empAbsCollection":[)" + rtl::Format(one, 7) +
                   "]}"),
           {rtl::Format(list_call, 18, 0)}},
          {"the manager's list",
           "GET",
           "/employees/17/leaverequests?dbAlias=2&options=1&maxLevel=0&pageNo=1&pageSize=10",
           "",
           200,
           Success(R"({"totalRows":1,"pageNo":1,"empAbsCollection":[)" + rtl::Format(one, 7) +
                   "]}"),
           {rtl::Format(list_call, 17, 1)}},
          {"a negative level",
           "GET",
           "/employees/17/leaverequests?dbAlias=2&options=1&maxLevel=-1",
           "",
           400,
           Error(R"(Невалидно максимално ниво на звената \"-1\"!)"),
           {}},
          {"the manager's pending requests",
           "GET",
           "/employees/17/approvalpendingrequests?dbAlias=2",
           "",
           200,
           Success(R"({"pendingApprovalsFromSubstitute":0,"pendingApprovalsFromManager":1,)"
                   R"("pendingApprovalsForSubstitution":1})"),
           {"TKavetServerMethods.PendingRequests(int32 17)"}},
          {"read",
           "GET",
           "/employees/18/leaverequests/304?dbAlias=2",
           "",
           200,
           Success(rtl::Format(one, 7)),
           {read_call}},
          {"change with another id than the path's",
           "PUT",
           "/employees/18/leaverequests/9",
           rtl::Format(request, 8, 0),
           400,
           Error("*Exception in TLeaveRequestProcessor, ThreadId=N: "
                 "Невалиден идентификатор на заявление за отпуск!"),
           {}},
          {"approve",
           "PUT",
           "/employees/18/leaverequests/304",
           rtl::Format(request, 304, 0),
           200,
           Success("304"),
           {rtl::Format(saved, 304, 0)}},
          {"absent on a day of it",
           "GET",
           "/employees/18/isabsent?dbAlias=2&atDate=2026-03-03",
           "",
           200,
           Success(R"({"isAbsent":true,"substEmployeeId":17})"),
           {"TKavetServerMethods.IsEmpAbsentToday(int32 18, datetime 46084, int32 0)"}},
          {"print",
           "POST",
           "/printemployeeabsence",
           R"({"dbAlias":2,"absId":304,"templateId":4})",
           200,
           // "%PDF-1.4\n% absence 304, template 4\n%%EOF\n"
           Success(R"("JVBERi0xLjQKJSBhYnNlbmNlIDMwNCwgdGVtcGxhdGUgNAolJUVPRgo=")"),
           {R"(TKavetServerMethods.PrintEmpAbs(json "{"type":"WebPortal.InputData.PrintEmployeeAbsense.TPrintEmpAbsInputData","id":1,"fields":{"FAbsId":304,"FTemplateId":4}}", boolean false))"}},
          {"print without a template",
           "POST",
           "/printemployeeabsence",
           R"({"dbAlias":2,"absId":1,"templateId":-1})",
           400,
           Error("Invalid template id"),
           {}},
          {"delete",
           "DELETE",
           "/employees/18/leaverequests/304?dbAlias=2",
           "",
           200,
           Success("true"),
           {read_call,
            R"(TKavetServerMethods.DeleteEmpAbsRequest(json "{"type":"WebPortal.MethodsIO.TDeleteLeaveRequestInputData","id":1,"fields":{"FLeaveRequestId":304,"FDbId":2}}"))"}},
          {"print what is gone",
           "POST",
           "/printemployeeabsence",
           R"({"dbAlias":2,"absId":304,"templateId":4})",
           400,
           Error("Не е получен генериран pdf", 0),
           {R"(TKavetServerMethods.PrintEmpAbs(json "{"type":"WebPortal.InputData.PrintEmployeeAbsense.TPrintEmpAbsInputData","id":1,"fields":{"FAbsId":304,"FTemplateId":4}}", boolean false))"}},
          {"the list is empty again",
           "GET",
           "/employees/18/leaverequests?dbAlias=2&options=0&maxLevel=0&pageNo=1&pageSize=10",
           "",
           200,
           Success(R"({"totalRows":0,"pageNo":1,"empAbsCollection":[]})"),
           {rtl::Format(list_call, 18, 0)}},
          {"no request id",
           "GET",
           "/employees/18/leaverequests/?dbAlias=2",
           "",
           404,
           Error("Невалиден идентификатор SecondaryId!", 12),
           {}},
      });
}

// The form-76 sheet as the server sends it, and what the client makes of
// answers it cannot take: a server error passes as it is, another class or
// no object gives the client's own text.
TEST_F(EmployeeRoutesTest, Form76AndItsFailures) {
  // The month is sent as its first day: 1 February 2026 is day 46054. Each case in this test makes
  // this same call, so only the server's reply decides the outcome.
  const std::string form_call = "TKavetServerMethods.GenerateForm76(int32 17, datetime 46054)";
  const std::string target = "/employees/17/form76?dbAlias=2&atMonth=2026-02-01";
  // Replaces the simulator's method with one that returns the given JSON, and stays in force until
  // the next use. Json is captured by value because the handler runs later, when a request
  // arrives, after this function has returned.
  auto answer = [this](std::string Json) {
    gateway_.Simulator().SetMethod("TKavetServerMethods.GenerateForm76",
                                   [Json](dbx::TServerCall& Call) {
                                     // Empty text stands for a call that succeeds but returns no
                                     // object. Parameters 0 and 1 are the employee and the month,
                                     // so the result is parameter 2.
                                     if (Json.empty()) {
                                       Call.Out(2).SetNull();
                                     } else {
                                       Call.Out(2).SetJSONValue(json::Parse(Json));
                                     }
                                   });
  };
  // The totals from FHomeOffice to FStudentLeave run from 1 to 10, so two swapped fields would
  // show in the answer.
  answer(R"({"type":"Reports.KavetServer.Form76Classes.TForm76","id":1,"fields":{"FEmpIdx":17,)"
         R"("FIsActive":true,"FDays":[{"type":"Reports.KavetServer.Form76Classes.TForm76Day",)"
         R"("id":2,"fields":{"FIsWorkDay":true,"FIsHoliday":false,"FDayHours":6.5,)"
         R"("FNightHours":1.5,"FTotalHours":8,"FAbsItemIdx":0,"FShiftIdx":2,)"
         R"("FShiftName":"Смесена","FShiftName2":"Mixed","FIsEmpty":false}}],"FProfIdx":3,)"
         R"("FTotal":8,"FHomeOffice":1,"FBusinessTrip":2,"FPaidLeave":3,)"
         R"("FAbsAprovedByAdmin":4,"FSickLeave":5,"FMaternity":6,"FNonPaidLeave":7,)"
         R"("FSelfExclusion":8,"FCompensations":9,"FStudentLeave":10}})");
  // Names lose their leading F and start in lower case: FAbsAprovedByAdmin becomes
  // absAprovedByAdmin, spelling kept, since clients read that name. The type and id wrappers of
  // the wire form are gone, also inside the nested day.
  RunRows(gateway_,
          {{"the sheet",
            "GET",
            target,
            "",
            200,
            Success(R"({"empIdx":17,"isActive":true,"days":[{"isWorkDay":true,"isHoliday":false,)"
                    R"("dayHours":6.5,"nightHours":1.5,"totalHours":8,"absItemIdx":0,"shiftIdx":2,)"
                    R"("shiftName":"Смесена","shiftName2":"Mixed","isEmpty":false}],"profIdx":3,)"
                    R"("total":8,"homeOffice":1,"businessTrip":2,"paidLeave":3,)"
                    R"("absAprovedByAdmin":4,"sickLeave":5,"maternity":6,"nonPaidLeave":7,)"
                    R"("selfExclusion":8,"compensations":9,"studentLeave":10})"),
            {form_call}}});

  // Times 1 limits the fault to the next call, so the cases after it reach the replaced method
  // again.
  appserver_sim::TSimFault fault;
  fault.ErrorText = "Няма график за месеца";
  fault.Times = 1;
  gateway_.Simulator().Faults().Set("TKavetServerMethods.GenerateForm76", fault);
  RunRows(gateway_, {{"a server error",
                      "GET",
                      target,
                      "",
                      400,
                      Error("*Exception in TGetEmployeeForm76Processor, ThreadId=N: "
                            "Няма график за месеца"),
                      {form_call}}});

  // The start of the message when the call succeeds but its result cannot be used. The double
  // backslash puts the two characters \r into the JSON text, which is a carriage return once
  // parsed. The server error above lacks the second part, and that tells the two kinds of failure
  // apart.
  const std::string prefix =
      "*EInvalidOperation in TGetEmployeeForm76Processor, ThreadId=N: "
      "Exception in TReportsDataSnap.GenerateForm76:\\r";
  // A well-formed object whose class name is not the expected one. Its fields are empty, as the
  // type alone must be enough to refuse it.
  answer(R"({"type":"Reports.KavetServer.Form76Classes.TForm77","id":1,"fields":{}})");
  RunRows(
      gateway_,
      {{"a wrong wire id",
        "GET",
        target,
        "",
        400,
        Error(prefix +
              R"(Cannot unmarshal: unknown type \"Reports.KavetServer.Form76Classes.TForm77\")"),
        {form_call}}});
  // The call itself succeeds here too, so the 400 must come from the client noticing the null
  // result.
  answer("");
  RunRows(gateway_, {{"no sheet",
                      "GET",
                      target,
                      "",
                      400,
                      Error(prefix + "the answer holds no TForm76"),
                      {form_call}}});
}

// Both employees go to the server in one call that returns one document, not a call for each. The
// body's names are passed on in the server's own parameter order: ids, template, manager, month as
// day 46054, company. The PDF is compared as base64 text inside the envelope, so any changed byte
// of it fails the row.
TEST_F(EmployeeRoutesTest, TheGroupPrintout) {
  RunRows(
      gateway_,
      {{"form 76 of two employees",
        "POST",
        "/printpresentform76",
        R"({"dbAlias":2,"empIds":[17,18],"templateId":2,"atMonth":"2026-02-01",)"
        R"("managerName":"Ivan Petrov","companyName":"Kavet"})",
        200,
        // "%PDF-1.4\n% form 76 02.2026, template 2, employees 17,18\n%%EOF\n"
        Success(
            R"("JVBERi0xLjQKJSBmb3JtIDc2IDAyLjIwMjYsIHRlbXBsYXRlIDIsIGVtcGxveWVlcyAxNywxOAolJUVPRgo=")"),
        {R"(TKavetServerMethods.GetPrintPresentForm76(json "{"type":"KavetDSCommon.TArrayWrapper<System.Integer>","id":1,"fields":{"FArray":[17,18]}}", int32 2, string "Ivan Petrov", datetime 46054, string "Kavet"))"}}});
}

}  // namespace
}  // namespace kavet::e2e
