// The sign-in and common-data routes of the WebGatewayService program
// against the simulator's demo data over real sockets: one row per route
// and method with the request, the status, the whole answer and the server
// calls that answered it, each parameter in order. Database 1 runs in the
// standard mode, database 2 in the portal's; the simulator's date is fixed
// at Thursday 17 December 2026. The rows run in order and share one
// gateway: a row may see what an earlier one changed (a saved message, a
// deleted user, a database already initialised).

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "core/shared/web_app_constants.h"
#include "platform/json/json_parser.h"
#include "platform/rtl/datetime.h"
#include "tests/e2e/golden_envelopes.h"
#include "tests/e2e/live_gateway.h"

namespace kavet::e2e {
namespace {

// Sends real requests to a running gateway and compares every answer, and the calls it made to the
// simulated server, with expected text put together from small helpers. Check walks through a
// table of TRouteRow entries, marking the simulator's call record before each request so that only
// the calls of that row are compared. The fixture connects both databases beforehand, which keeps
// connection calls out of the tables. The test at the end starts a gateway of its own, because it
// has to see the very first connection and then break it.
const std::string kPortal = kPortalAppId;
// These two ids go out in the appId header and are expected in the inputs the gateway builds. A
// row without the header is expected to act as kPortal.
const std::string kPossessions = GetWebAppConstant(3);
const std::string kReview = GetWebAppConstant(4);

// A marshalled input as a call line shows it.
std::string Object(const std::string& WireId, const std::string& Fields) {
  // The id is fixed at 1, which fits a single object with no other object inside it. Fields come
  // without their braces: Object("T", "\"A\":1") gives json
  // "{"type":"T","id":1,"fields":{"A":1}}", with the inner quotes left unescaped as in the
  // simulator's record.
  return R"(json "{"type":")" + WireId + R"(","id":1,"fields":{)" + Fields + R"(}}")";
}
// The fields every database input starts with.
std::string Db(int Id, const std::string& AppId = kPortal) {
  // Returns bare members without braces or a trailing comma, so a caller adds more by starting its
  // own text with a comma. The same number fills FDbId and FDbConfigId; an input that carries
  // other base fields, such as the template ones, has to be written out by hand.
  return R"("FAppId":")" + AppId + R"(","FDbId":)" + std::to_string(Id) +
         R"(,"FGetRelatedEntities":false,"FDbConfigId":)" + std::to_string(Id);
}

// The demo employees in their REST form (dates at the UTC offset the
// gateway runs with here).
const std::string kEmployee17 =
    R"({"id":17,"firstName":"Иван","secondName":"Петров","thirdName":"Иванов",)"
    R"("officeNumber":"101","email":"ivan.petrov@example.org","officePhone":"+359 2 400 1017",)"
    R"("unitIdx":2,"unitName":"Счетоводство","appDate":"2019-03-01T00:00:00.000Z","quitDate":null,)"
    R"("profId":5,"docDate":"2019-02-20T00:00:00.000Z","docValidFromDate":"2019-02-20T00:00:00.000Z",)"
    R"("classId":2,"profName":"Счетоводител","firstName2":"Ivan","secondName2":"Petrov",)"
    R"("thirdName2":"Ivanov","profName2":"Accountant","unitName2":"Accounting",)"
    R"("additionalEmails":[{"email":"ivan.petrov@home.example.org","emailType":1}],"unitParam":0})";
// Works in unit 4, which lies under unit 3 in the subunits answer; that is why the request for the
// employees of unit 3 returns this record. The empty list of additional addresses must appear as
// an empty array, not be left out.
const std::string kEmployee18 =
    R"({"id":18,"firstName":"Мария","secondName":"Иванова","thirdName":"Петрова",)"
    R"("officeNumber":"204","email":"maria.ivanova@example.org","officePhone":"+359 2 400 1018",)"
    R"("unitIdx":4,"unitName":"Цех 1","appDate":"2021-06-15T00:00:00.000Z","quitDate":null,)"
    R"("profId":7,"docDate":"2021-06-10T00:00:00.000Z","docValidFromDate":"2021-06-10T00:00:00.000Z",)"
    R"("classId":3,"profName":"Технолог","firstName2":"Maria","secondName2":"Ivanova",)"
    R"("thirdName2":"Petrova","profName2":"Technologist","unitName2":"Workshop 1",)"
    R"("additionalEmails":[],"unitParam":1})";
// The last of the three in the full list, whose order is part of the comparison.
const std::string kEmployee19 =
    R"({"id":19,"firstName":"Георги","secondName":"Димитров","thirdName":"Георгиев",)"
    R"("officeNumber":"001","email":"georgi.dimitrov@example.org","officePhone":"+359 2 400 1019",)"
    R"("unitIdx":1,"unitName":"Управление","appDate":"2015-01-05T00:00:00.000Z","quitDate":null,)"
    R"("profId":1,"docDate":"2015-01-05T00:00:00.000Z","docValidFromDate":"2015-01-05T00:00:00.000Z",)"
    R"("classId":1,"profName":"Управител","firstName2":"Georgi","secondName2":"Dimitrov",)"
    R"("thirdName2":"Georgiev","profName2":"Managing director","unitName2":"Management",)"
    R"("additionalEmails":[{"email":"board@example.org","emailType":2}],"unitParam":0})";

// The managers' rows (dates as days).
const std::string kManager18 =
    R"({"id":18,"firstName":"Мария","secondName":"Иванова","thirdName":"Петрова",)"
    R"("officeNumber":"204","email":"maria.ivanova@example.org","officePhone":"+359 2 400 1018",)"
    R"("unitIdx":4,"appDate":"2021-06-15","quitDate":null,"profId":7,"docDate":"2021-06-10",)"
    R"("docValidFromDate":"2021-06-10","classId":3,"profName":"Технолог","firstName2":"Maria",)"
    R"("secondName2":"Ivanova","thirdName2":"Petrova","profName2":"Technologist",)"
    R"("unitName":"Цех 1","unitName2":"Workshop 1","unitParam":1})";
// The manager of unit 3 that the portal gets; the performance-review application gets kManager18
// for the same unit. The members differ from the employee form: there are no additional addresses,
// and dates have no time part.
const std::string kManager19 =
    R"({"id":19,"firstName":"Георги","secondName":"Димитров","thirdName":"Георгиев",)"
    R"("officeNumber":"001","email":"georgi.dimitrov@example.org","officePhone":"+359 2 400 1019",)"
    R"("unitIdx":1,"appDate":"2015-01-05","quitDate":null,"profId":1,"docDate":"2015-01-05",)"
    R"("docValidFromDate":"2015-01-05","classId":1,"profName":"Управител","firstName2":"Georgi",)"
    R"("secondName2":"Dimitrov","thirdName2":"Georgiev","profName2":"Managing director",)"
    R"("unitName":"Управление","unitName2":"Management","unitParam":0})";

// Present in both listings of EmailMessages, at the start and at the end, since no row changes it.
const std::string kMessage1 =
    R"({"id":1,"subject":"Одобрен отпуск","body":"Отпускът ви от 21.12 е одобрен.",)"
    R"("recipients":"ivan.petrov@example.org","status":1,"createdOn":"2026-12-01T00:00:00.000Z"})";
// Appears only in the first listing, because a later row deletes it.
const std::string kMessage2 =
    R"({"id":2,"subject":"Нов график","body":"Графикът за януари е готов.",)"
    R"("recipients":"maria.ivanova@example.org","status":0,"createdOn":"2026-12-10T00:00:00.000Z"})";

// The global calendar of a month written as one letter a day: W a work day
// (shift 1), - a weekend day, H a public holiday.
std::string Calendar(const std::string& Days) {
  // Days are numbered from 1 by their position, so the text needs one letter for each day of the
  // month. For "-WH" day 1 has shift 0 and both flags false, day 2 has shift 1 and is a work day,
  // and day 3 has shift 0 and is a holiday but not a work day.
  std::string array = "[";
  for (size_t i = 0; i < Days.size(); ++i) {
    if (i > 0) array += ",";
    const bool work = Days[i] == 'W';
    array += R"({"dayNo":)" + std::to_string(i + 1) + R"(,"shiftNo":)" + (work ? "1" : "0") +
             R"(,"isWorkDay":)" + (work ? "true" : "false") + R"(,"isHoliday":)" +
             (Days[i] == 'H' ? "true" : "false") + "}";
  }
  return array + "]";
}

// One request with everything expected of it. Check compares all the expectations of a row even
// when one of them fails.
struct TRouteRow {
  const char* Method;
  // The path together with its query, passed on to the gateway as written.
  std::string Target;
  // Empty for requests that carry their parameters in the target; otherwise the JSON text as it is
  // sent.
  std::string Body;
  // When empty, no appId header is sent at all, which is different from sending an empty one.
  std::string AppId;
  int Status;
  std::string Answer;              // the whole envelope; "{tid}" stands for the thread id
  std::vector<std::string> Calls;  // the simulator's record, in order
};

// The answer with the thread id of an error message put as "{tid}", and
// with its JSON written one way (members in order, text unescaped).
std::string Comparable(const std::string& Envelope) {
  // Thread ids differ from run to run. The expected text goes through the same replacement and is
  // left as it is, since "{tid}" contains no digits for the pattern to match.
  const std::string text =
      std::regex_replace(Envelope, std::regex("ThreadId=[0-9]+"), "ThreadId={tid}");
  auto parsed = json::TryParse(text);
  // Text that does not parse gets a prefix, so a broken answer cannot equal a valid expected one
  // and the failure shows what arrived.
  return parsed ? parsed->ToString() : "not JSON: " + text;
}

// GoogleTest makes a new fixture object for each test, so the gateway is held in a static member
// and set up once for the whole suite. Changes made by one test are therefore still there for the
// next one.
class CommonRoutesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The time zone is fixed so that a plain date appears as midnight with a Z in the REST form,
    // whatever zone the machine uses.
    gateway_ = new TLiveGateway({.Env = {"TZ=UTC"}, .SysLogFile = ""});
    // Dates count days from 30 December 1899, so 46373 is 17 December 2026. The same number
    // returns as the datetime argument of InitGlobals and as curDate in the answers to /init.
    gateway_->Simulator().Store().SetSetting("server_date", "46373");
    // Both databases connect; neither is initialised yet.
    gateway_->Send("GET", "/version?dbAlias=1");
    // Asking for the version makes the gateway connect and log in, but does not initialise the
    // database. Without these two requests the first row for each database would also record the
    // connection calls that PortalInitialisationTest lists.
    gateway_->Send("GET", "/version?dbAlias=2");
  }
  static void TearDownTestSuite() {
    // The pointer owns the gateway; clearing it afterwards leaves no dangling address behind.
    delete gateway_;
    gateway_ = nullptr;
  }

  // Rows run strictly in table order, and the checks are non-fatal, so a failing row does not stop
  // the ones after it. When several rows fail, start with the first: the later ones may only be
  // suffering from the state it left.
  void Check(const std::vector<TRouteRow>& Rows) {
    for (const TRouteRow& row : Rows) {
      SCOPED_TRACE(std::string(row.Method) + " " + row.Target + " " + row.Body);
      // Must come before the request, otherwise the calls of earlier rows would be counted as
      // belonging to this one.
      gateway_->MarkCalls();
      THeaderList headers;
      if (!row.AppId.empty()) headers.emplace_back("appId", row.AppId);
      const web::test::TRawResponse answer =
          gateway_->Send(row.Method, row.Target, row.Body, headers);
      EXPECT_EQ(answer.Status, row.Status);
      // Holds for refused requests too: the 400 and 401 rows expect a JSON envelope like the
      // others.
      EXPECT_EQ(answer.Header("Content-Type"), "application/json");
      // Both sides are normalised, so differences in spacing or escaping do not matter here. The
      // raw body is printed on failure because the normalised text may hide what was really sent.
      EXPECT_EQ(Comparable(answer.Body), Comparable(row.Answer)) << answer.Body;
      // The whole list is compared, so an extra, missing or reordered call fails the row, and an
      // empty list states that the gateway answered without asking the server.
      EXPECT_EQ(gateway_->CallsSinceMark(), row.Calls);
    }
  }

  static TLiveGateway* gateway_;
};

TLiveGateway* CommonRoutesTest::gateway_ = nullptr;

TEST_F(CommonRoutesTest, SignInRoutes) {
  // The standard initialisation passes nothing beyond the common database fields, so the helper's
  // output is already the complete input.
  const std::string wrapper = Object("KavetWebIO.TWebMethodInputData", Db(1, kPossessions));
  // Expected from the portal's own login on database 2, which is why dbId is 2 here and 1 in the
  // other record.
  const std::string ivan =
      R"({"displayName":"Иван Петров","email":"ivan.petrov@example.org","empId":17,"flags":0,)"
      R"("roles":{"portalRoles":[1,2],"possessionRoles":[],"performanceReviewRoles":[8]},)"
      R"("errorCode":0,"errorMessage":"","companyName":"Кавет Портал АД",)"
      R"("companyName2":"Kavet Portal JSC","dbId":2,"altDbId":0,"portalUserId":501,)"
      R"("subUnitLimit":2,"defaultAuthType":0,"altDbAlias":0,"employeeName":"Иван Петров",)"
      R"("employeeName2":"Ivan Petrov"})";
  // Expected from the standard login of the possessions application, which goes through WebLogin
  // rather than LoginWebUser.
  const std::string maria =
      R"({"displayName":"Мария Иванова","email":"maria.ivanova@example.org","empId":18,"flags":0,)"
      R"("roles":{"portalRoles":[1],"possessionRoles":[],"performanceReviewRoles":[6]},)"
      R"("errorCode":0,"errorMessage":"","companyName":"Кавет Демо ООД",)"
      R"("companyName2":"Kavet Demo Ltd","dbId":1,"altDbId":0,"portalUserId":502,)"
      R"("subUnitLimit":0,"defaultAuthType":0,"altDbAlias":0,"employeeName":"Мария Иванова",)"
      R"("employeeName2":"Maria Ivanova"})";
  // Order matters for database 2. The first /init opens it, reads the server date and sets the
  // globals; the second finds that done, asks only for the date and returns a warning with status
  // 200. Database 2 must not have been initialised before this table, and the other tests on this
  // fixture name database 1 or no database. The wrong password still reaches the server, so the
  // 401 row expects a LoginWebUser call as well.
  Check({
      {"GET",
       "/dbaliases",
       "",
       "",
       200,
       Success(R"({"dbConfigurations":[{"id":1,"name":"Демо","dbAuthType":2},)"
               R"({"id":2,"name":"База 2","dbAuthType":2}]})"),
       {}},
      // The portal's first initialisation of its database...
      {"POST",
       "/init?dbAlias=2",
       "",
       "",
       200,
       Success(R"({"dbServer":"","dbName":"","dbUser":"","dbPassword":"","warnings":"",)"
               R"("curDate":"2026-12-17T00:00:00.000Z"})"),
       {R"(TKavetServerMethods.OpenDatabase(int32 2, string "", boolean false))",
        "TKavetServerMethods.GetKavetServerDate()",
        "TKavetServerMethods.InitGlobals(int32 1, datetime 46373)"}},
      // ...and a repeated one, which only says so.
      {"POST",
       "/init?dbAlias=2",
       "",
       "",
       200,
       Success(R"({"dbServer":"","dbName":"","dbUser":"","dbPassword":"",)"
               R"("warnings":"Init method has already been called for DB #2",)"
               R"("curDate":"2026-12-17T00:00:00.000Z"})"),
       {"TKavetServerMethods.GetKavetServerDate()"}},
      // The standard initialisation: the database password never leaves.
      {"POST",
       "/init?dbAlias=1",
       "",
       kPossessions,
       200,
       Success(R"({"dbServer":"sql-demo.example.org","dbName":"KAVET_DEMO","dbUser":"kavet_web",)"
               R"("dbPassword":"","warnings":"","curDate":"2026-12-17T00:00:00.000Z"})"),
       {"TKavetServerWebModuleMethods.WebInit(" + wrapper + ")"}},
      // The portal's login on its database...
      {"POST",
       "/login",
       R"({"dbAlias":2,"userName":"ivan.petrov","paswd":"portal-demo-1"})",
       "",
       200,
       Success(ivan),
       {"TKavetServerMethods.LoginWebUser(" +
        Object("WebPortal.MethodsIO.TPortalLoginInputData",
               R"("FDbId":2,"FUserName":"ivan.petrov","FPassword":"portal-demo-1",)"
               R"("FAuthMode":2,"FWebAppType":"watPortal")") +
        ")"}},
      {"POST",
       "/login",
       R"({"dbAlias":2,"userName":"ivan.petrov","paswd":"wrong"})",
       "",
       401,
       Error(7,
             "*Exception in TWebLoginProcessor, ThreadId={tid}: "
             "Грешно потребителско име или парола! (1)"),
       {"TKavetServerMethods.LoginWebUser(" +
        Object("WebPortal.MethodsIO.TPortalLoginInputData",
               R"("FDbId":2,"FUserName":"ivan.petrov","FPassword":"wrong",)"
               R"("FAuthMode":2,"FWebAppType":"watPortal")") +
        ")"}},
      // ...and the possessions application's standard login.
      {"POST",
       "/login",
       R"({"dbAlias":1,"userName":"maria.ivanova","paswd":"portal-demo-2"})",
       kPossessions,
       200,
       Success(maria),
       {"TKavetServerWebModuleMethods.WebLogin(" +
        Object("KavetWebIO.TWebLoginInputData",
               Db(1, kPossessions) + R"(,"FUserName":"maria.ivanova","FPassword":"portal-demo-2",)"
                                     R"("FWebAppType":"watPossessions")") +
        ")"}},
  });
}

TEST_F(CommonRoutesTest, CommonDataRoutes) {
  // The %d is a marker for the text replacement below, not a printf directive. The members after
  // Db(1) are the defaults expected when a request sets no filter; inputs that extend this one
  // append their own fields.
  const std::string employees = Db(1) + R"(,"FEmpId":%d,"FQuitDateAfter":0,"FAppDateBefore":0,)"
                                        R"("FLangId":-1,"FFilter":"","FManagerOptions":0)";
  auto with_emp = [&](int EmpId) {
    // Builds the input for one employee, or for all of them when EmpId is 0: with_emp(17) contains
    // "FEmpId":17.
    return std::regex_replace(employees, std::regex("%d"), std::to_string(EmpId));
  };
  // ApplySelection receives the current date of the machine, not the simulated server date, so the
  // expected argument has to be worked out at run time.
  const std::string today = json::Value(rtl::Date()).ToJSON();
  // Some rows depend on their place or on missing calls. The two identical /serialnumber requests
  // answer 1 and then 2, because each call takes a new number. Template 0 is refused with 400
  // before any server call. The two managers requests differ only in the appId header: it changes
  // FAppId, turns FManagerType from 0 to 1 and brings back another person. The calendar text has
  // 31 letters, one for each day of March, and the recorded call names the month before the year.
  Check({
      {"GET",
       "/employees?dbAlias=1",
       "",
       "",
       200,
       Success("[" + kEmployee17 + "," + kEmployee18 + "," + kEmployee19 + "]"),
       {"TKavetServerWebModuleMethods.GetEmployeesWithAdditionalMails(" +
        Object("KavetWebIO.TGetEmployeesInputData", with_emp(0)) + ")"}},
      // One employee; the language asked for has no effect.
      {"GET",
       "/employees/17?dbAlias=1&langId=2",
       "",
       "",
       200,
       Success(kEmployee17),
       {"TKavetServerWebModuleMethods.GetEmployeesWithAdditionalMails(" +
        Object("KavetWebIO.TGetEmployeesInputData", with_emp(17)) + ")"}},
      {"GET",
       "/entstructunits/3/employees?dbAlias=1&includeSubUnits=0",
       "",
       "",
       200,
       Success("[" + kEmployee18 + "]"),
       {"TKavetServerWebModuleMethods.GetEmployeesWithAdditionalMails(" +
        Object("KavetWebIO.TGetEmployeesInUnitInputData",
               with_emp(0) + R"(,"FUnitId":3,"FSubUnitsLevel":0,"FIncludeSubUnits":true)") +
        ")"}},
      // The templates need no database: the first configured one answers.
      {"GET",
       "/templates?docTypeId=1",
       "",
       "",
       200,
       Success(R"([{"id":1,"docDescr":"Молба за платен отпуск","docTypeId":1},)"
               R"({"id":3,"docDescr":"Молба за неплатен отпуск","docTypeId":1}])"),
       {"TKavetServerWebModuleMethods.GetData(" +
        Object("KavetWebIO.TGetTemplatesListInputData",
               R"("FAppId":")" + kPortal + R"(","FDocTypeId":1)") +
        ")"}},
      {"GET",
       "/templates/2?dbAlias=1",
       "",
       "",
       200,
       Success(R"("Q2VydGlmaWNhdGUgb2YgZW1wbG95bWVudA==")"),
       {"TKavetServerWebModuleMethods.GetTemplateFile(" +
        Object("KavetWebIO.TGetTemplateFileInputData",
               R"("FAppId":")" + kPortal + R"(","FDocId":2)") +
        ")"}},
      {"GET",
       "/templates/0?dbAlias=1",
       "",
       "",
       400,
       Error(1, R"(Невалиден идентификатор на шаблон \"0\"!)"),
       {}},
      {"GET",
       "/absitems?dbAlias=1",
       "",
       "",
       200,
       Success(R"([{"id":1,"name":"Платен годишен отпуск","name2":"Paid annual leave",)"
               R"("dosVerItemNo":11,"charNo":"О","attributes":1,"reasonId":1,"abbreviationId":1},)"
               R"({"id":2,"name":"Неплатен отпуск","name2":"Unpaid leave","dosVerItemNo":12,)"
               R"("charNo":"Н","attributes":0,"reasonId":2,"abbreviationId":2},)"
               R"({"id":3,"name":"Болничен","name2":"Sick leave","dosVerItemNo":21,"charNo":"Б",)"
               R"("attributes":2,"reasonId":3,"abbreviationId":3}])"),
       {"TKavetServerWebModuleMethods.GetData(" +
        Object("KavetWebIO.TGetAbsItemsInputData", Db(1)) + ")"}},
      {"GET",
       "/abssums?dbAlias=1",
       "",
       "",
       200,
       Success(
           R"([{"id":1,"name":"Отпуски","name2":"Leave","absSumType":1,"sumNo":1,"itemIds":"1,2"},)"
           R"({"id":2,"name":"Болнични","name2":"Sick leave","absSumType":2,"sumNo":2,"itemIds":"3"}])"),
       {"TKavetServerWebModuleMethods.GetData(" + Object("KavetWebIO.TGetAbsSumsInputData", Db(1)) +
        ")"}},
      {"GET",
       "/addfields?dbAlias=1",
       "",
       "",
       200,
       Success(R"([{"id":1,"name":"Размер на обувки","name2":"Shoe size","dataType":1},)"
               R"({"id":2,"name":"Шофьорска книжка","name2":"Driving licence","dataType":2}])"),
       {"TKavetServerWebModuleMethods.GetData(" +
        Object("KavetWebIO.TGetAddFieldsInputData", Db(1)) + ")"}},
      {"GET",
       "/addfields/2/items?dbAlias=1",
       "",
       "",
       200,
       Success(R"([{"id":2,"value":"Категория B","value2":"Category B","addFieldId":2},)"
               R"({"id":3,"value":"Категория C","value2":"Category C","addFieldId":2}])"),
       {"TKavetServerWebModuleMethods.GetData(" +
        Object("KavetWebIO.TGetAddFieldItemsInputData", Db(1) + R"(,"FId":2)") + ")"}},
      {"GET",
       "/entstructunits/3/managers?dbAlias=1",
       "",
       "",
       200,
       Success("[" + kManager19 + "]"),
       {"TKavetServerWebModuleMethods.GetUnitManagers(" +
        Object("KavetWebIO.TGetUnitManagersInputData",
               with_emp(0) + R"(,"FUnitId":3,"FManagerType":0)") +
        ")"}},
      // The performance-review application asks for its own managers.
      {"GET",
       "/entstructunits/3/managers?dbAlias=1",
       "",
       kReview,
       200,
       Success("[" + kManager18 + "]"),
       {"TKavetServerWebModuleMethods.GetUnitManagers(" +
        Object("KavetWebIO.TGetUnitManagersInputData",
               std::regex_replace(with_emp(0), std::regex(kPortal), kReview) +
                   R"(,"FUnitId":3,"FManagerType":1)") +
        ")"}},
      {"GET",
       "/entstructunits/1/subunits?dbAlias=1",
       "",
       "",
       200,
       Success(R"([{"id":2,"parentId":1,"name":"Счетоводство","name2":"Accounting","level":1},)"
               R"({"id":3,"parentId":1,"name":"Производство","name2":"Production","level":1},)"
               R"({"id":4,"parentId":3,"name":"Цех 1","name2":"Workshop 1","level":2},)"
               R"({"id":5,"parentId":3,"name":"Цех 2","name2":"Workshop 2","level":2}])"),
       {"TKavetServerMethods.GetUnitList(int32 1, int32 4, int32 0)"}},
      {"GET",
       "/selections?dbAlias=1",
       "",
       "",
       200,
       Success(R"([{"id":1,"name":"Всички служители","name2":"All employees","kind":0},)"
               R"({"id":2,"name":"Производство","name2":"Production","kind":1}])"),
       {"TKavetServerWebModuleMethods.GetData(" +
        Object("KavetWebIO.TGetSelectionsListInputData", Db(1)) + ")"}},
      {"GET",
       "/selections/2?dbAlias=1",
       "",
       "",
       200,
       Success(R"({"id":2,"name":"Производство","name2":"Production","kind":1,)"
               R"("conditions":[{"field":"unitId","operator":"=","value":3}]})"),
       {"TKavetServerWebModuleMethods.GetSelection(" +
        Object("KavetWebIO.TGetSelectionInputData", Db(1) + R"(,"FId":2)") + ")"}},
      {"GET",
       "/selections/2/employees?dbAlias=1",
       "",
       "",
       200,
       Success(R"([{"id":18,"firstName":"Мария","secondName":"Иванова",)"
               R"("email":"maria.ivanova@example.org","unitIdx":4,"unitName":"Цех 1"}])"),
       {"TKavetServerMethods.ApplySelection(int32 2, string \"\", int32 5, datetime " + today +
        R"(, string "", string "", int32 2, int32 0))"}},
      // March 2026: the 1st is a Sunday, the 3rd a public holiday.
      {"GET",
       "/globalcalendar?dbAlias=1&year=2026&month=3",
       "",
       "",
       200,
       Success(Calendar("-WHWWW--WWWWW--WWWWW--WWWWW--WW")),
       {"TKavetServerMethods.GetCalendar(int32 -1, uint16 3, uint16 2026, int32 0, "
        R"(json "{"type":"KavetDSCommon.TArrayWrapper<Calendar.Types.TDayCalendarRec>","id":1,)"
        R"("fields":{"FArray":[]}}"))"}},
      // The last day of the month before the server's date.
      {"GET",
       "/salarydate?dbAlias=1",
       "",
       "",
       200,
       Success(R"("2026-11-30")"),
       {"TKavetServerMethods.GetKavetSalaryDate()"}},
      {"POST",
       "/serialnumber",
       R"({"dbAlias":1,"serialId":3,"unitId":2})",
       "",
       200,
       Success("1"),
       {"TKavetServerMethods.GetSerial(int32 3, int32 2, boolean true, int32 0)"}},
      {"POST",
       "/serialnumber",
       R"({"dbAlias":1,"serialId":3,"unitId":2})",
       "",
       200,
       Success("2"),
       {"TKavetServerMethods.GetSerial(int32 3, int32 2, boolean true, int32 0)"}},
      {"GET",
       "/companyinfo?dbAlias=1",
       "",
       "",
       200,
       Success(R"({"name":"Кавет Демо ООД","name2":"Kavet Demo Ltd",)"
               R"("salaryMonth":"2026-11-30T00:00:00.000Z","dbId":1,"customerId":1001,)"
               R"("portalUrl":"https://portal.example.org"})"),
       {"TKavetServerMethods.GetCompanyInfo()"}},
  });
}

TEST_F(CommonRoutesTest, EmailMessages) {
  // Gets id 3 because the demo data already holds messages 1 and 2. Its creation date is the
  // simulated server date, so it stays the same in every run.
  const std::string message3 =
      R"({"id":3,"subject":"Meeting","body":"Tomorrow at 10",)"
      R"("recipients":"maria.ivanova@example.org","status":0,"createdOn":"2026-12-17T00:00:00.000Z"})";
  // The same message after the PUT: the body is new and the status has gone from 0 to 1 because
  // immediate sending was requested, while the id and creation date stay.
  const std::string changed3 =
      R"({"id":3,"subject":"Meeting","body":"Tomorrow at 11",)"
      R"("recipients":"maria.ivanova@example.org","status":1,"createdOn":"2026-12-17T00:00:00.000Z"})";
  // The entity travels as JSON text inside a JSON string, so its quotes carry backslashes in the
  // call line. In a raw literal these backslashes are real characters of the expected text.
  const std::string entity10 = R"([{\"subject\":\"Meeting\",\"body\":\"Tomorrow at 10\",)"
                               R"(\"recipients\":\"maria.ivanova@example.org\"}])";
  const std::string entity11 = R"([{\"subject\":\"Meeting\",\"body\":\"Tomorrow at 11\",)"
                               R"(\"recipients\":\"maria.ivanova@example.org\"}])";
  // The rows form one story: list messages 1 and 2, read 1, create 3, change 3, fail to create
  // another, delete 2, and list again. FId is 0 when a message is created and holds its id when it
  // is changed. The last listing shows 1 and the changed 3, which also proves that the refused
  // message was not stored. Moving or removing a row changes what the later ones must expect.
  Check({
      {"GET",
       "/emails?dbAlias=1",
       "",
       "",
       200,
       Success("[" + kMessage1 + "," + kMessage2 + "]"),
       {"TKavetServerWebModuleMethods.GetEmailMessagesList(" +
        Object("KavetWebIO.TGetListEmailMessageInputData", Db(1) + R"(,"FParameters":"")") + ")"}},
      {"GET",
       "/emails/1?dbAlias=1",
       "",
       "",
       200,
       Success(kMessage1),
       {"TKavetServerWebModuleMethods.GetEmailMessage(" +
        Object("KavetWebIO.TGetDeleteEmailMessageInputData", Db(1) + R"(,"FId":1)") + ")"}},
      {"POST",
       "/emails",
       R"({"dbAlias":1,"entityData":[{"subject":"Meeting","body":"Tomorrow at 10",)"
       R"("recipients":"maria.ivanova@example.org"}]})",
       "",
       200,
       Success(message3),
       {"TKavetServerWebModuleMethods.SaveEmailMessage(" +
        Object("KavetWebIO.TSaveEmailMessageInputData",
               R"("FAppId":")" + kPortal +
                   R"(","FDbId":1,"FGetRelatedEntities":false,"FDbConfigId":1,"FEntityData":")" +
                   entity10 + R"(","FId":0,"FSendImmediately":false)") +
        ")"}},
      {"PUT",
       "/emails/3",
       R"({"dbAlias":1,"sendImmediately":true,"entityData":[{"subject":"Meeting",)"
       R"("body":"Tomorrow at 11","recipients":"maria.ivanova@example.org"}]})",
       "",
       200,
       Success(changed3),
       {"TKavetServerWebModuleMethods.SaveEmailMessage(" +
        Object("KavetWebIO.TSaveEmailMessageInputData",
               R"("FAppId":")" + kPortal +
                   R"(","FDbId":1,"FGetRelatedEntities":false,"FDbConfigId":1,"FEntityData":")" +
                   entity11 + R"(","FId":3,"FSendImmediately":true)") +
        ")"}},
      // A message without a body never reaches the server.
      {"POST",
       "/emails",
       R"({"dbAlias":1,"entityData":[{"subject":"Meeting","recipients":"maria.ivanova@example.org"}]})",
       "",
       400,
       Error(9, "Липсва стойност за заглавие, съдържание или получател!"),
       {}},
      {"DELETE",
       "/emails/2?dbAlias=1",
       "",
       "",
       200,
       Success("true"),
       {"TKavetServerWebModuleMethods.DeleteEmailMessage(" +
        Object("KavetWebIO.TGetDeleteEmailMessageInputData", Db(1) + R"(,"FId":2)") + ")"}},
      {"GET",
       "/emails?dbAlias=1",
       "",
       "",
       200,
       Success("[" + kMessage1 + "," + changed3 + "]"),
       {"TKavetServerWebModuleMethods.GetEmailMessagesList(" +
        Object("KavetWebIO.TGetListEmailMessageInputData", Db(1) + R"(,"FParameters":"")") + ")"}},
  });
}

TEST_F(CommonRoutesTest, DeletedUsersOfEachApplication) {
  // The last argument of each call is the application type derived from the appId header: 0, 1 or
  // 2. Deleting 602 for the portal leaves only 601 in its next listing. User 601 is still there
  // for the portal, yet deleting it for the possessions application answers false, so the lists
  // are separate for each application and a false result does not turn the answer into an error.
  Check({
      // The portal's users (application type 0)...
      {"GET",
       "/deletedusers?dbAlias=1",
       "",
       "",
       200,
       Success(
           R"([{"id":1,"dbId":1,"userId":601,"appFlags":1},{"id":2,"dbId":1,"userId":602,"appFlags":3}])"),
       {"TKavetServerWebModuleMethods.GetDeletedUsers(int32 1, int32 0)"}},
      {"DELETE",
       "/deletedusers/602?dbAlias=1",
       "",
       "",
       200,
       Success("true"),
       {"TKavetServerWebModuleMethods.DeleteUser(int32 602, int32 1, int32 0)"}},
      {"GET",
       "/deletedusers?dbAlias=1",
       "",
       "",
       200,
       Success(R"([{"id":1,"dbId":1,"userId":601,"appFlags":1}])"),
       {"TKavetServerWebModuleMethods.GetDeletedUsers(int32 1, int32 0)"}},
      // ...the performance review's (1) and the possessions application's (2).
      {"DELETE",
       "/deletedusers/603?dbAlias=1",
       "",
       kReview,
       200,
       Success("true"),
       {"TKavetServerWebModuleMethods.DeleteUser(int32 603, int32 1, int32 1)"}},
      {"GET",
       "/deletedusers?dbAlias=1",
       "",
       kPossessions,
       200,
       Success(R"([{"id":5,"dbId":1,"userId":605,"appFlags":4}])"),
       {"TKavetServerWebModuleMethods.GetDeletedUsers(int32 1, int32 2)"}},
      // A user who is not in the list: the server's false, still a success.
      {"DELETE",
       "/deletedusers/601?dbAlias=1",
       "",
       kPossessions,
       200,
       Success("false"),
       {"TKavetServerWebModuleMethods.DeleteUser(int32 601, int32 1, int32 2)"}},
  });
}

// The version text byte for byte: its spacing is the portal's.
TEST_F(CommonRoutesTest, VersionTextIsByteExact) {
  gateway_->MarkCalls();
  // Sent directly rather than through Check, because Comparable parses the JSON and would remove
  // the very spacing this test is about.
  const web::test::TRawResponse answer = gateway_->Send("GET", "/version?dbAlias=1");
  EXPECT_EQ(answer.Status, 200);
  // The pattern has to match the entire body, including the single space after each inner colon.
  // The suite version is fixed at 1.0.0, while the REST version may be any three numbers joined by
  // dots, so raising it does not break the test.
  EXPECT_TRUE(
      std::regex_match(answer.Body, std::regex(R"(\{"result":"success","data":)"
                                               R"(\{"kavetsuitever": "1\.0\.0",)"
                                               R"("kavetRESTver": "[0-9]+\.[0-9]+\.[0-9]+"\}\})")))
      << answer.Body;
  // A single call is enough because SetUpTestSuite has already connected database 1; on a new
  // connection the login calls would come first.
  EXPECT_EQ(gateway_->CallsSinceMark(),
            std::vector<std::string>{"TKavetServerWebModuleMethods.GetVersion()"});
}

}  // namespace
}  // namespace kavet::e2e

namespace kavet::e2e {
namespace {

// The portal's database is initialised once per connection: by whichever
// request comes first, and again by the first request after the simulator
// dropped the connection.
TEST(PortalInitialisationTest, OncePerConnectionAndAgainAfterTheServerDroppedIt) {
  // Uses a new gateway instead of the shared one, whose databases are already connected, so that
  // the first request here really is the first.
  TLiveGateway gateway({.Env = {"TZ=UTC"}, .SysLogFile = ""});
  // Fatal on purpose: without a listening port none of the requests below could mean anything.
  ASSERT_GT(gateway.Port(), 0);
  // Set before the first request, since the initialisation reads this date and passes it on to
  // InitGlobals.
  gateway.Simulator().Store().SetSetting("server_date", "46373");
  // Sends one request and returns only the calls it caused. Status 200 is expected on every use,
  // so the retry loop further down, where failures are normal, sends its requests itself.
  auto calls_of = [&](const std::string& Method, const std::string& Target,
                      const std::string& Body = "") {
    gateway.MarkCalls();
    const web::test::TRawResponse answer = gateway.Send(Method, Target, Body);
    EXPECT_EQ(answer.Status, 200) << Target << ": " << answer.Body;
    return gateway.CallsSinceMark();
  };
  // The three calls a new connection makes before any work, in this order: ask for the channel id,
  // check the version, log in.
  const std::vector<std::string> connect = {
      "TKavetServerMethods.GetChannelId()",
      R"(TKavetServerWebModuleMethods.CheckVersion(string "1.0.0", null))",
      R"(TKavetServerMethods.Login(json "{"type":"KavetDSCommon.TLoginData","id":1,"fields":{)"
      R"("FWinUser":"","FUserName":"webportal","FUserPwd":"webportal-demo","FUserId":0,)"
      R"("FDbmsType":0,"FClientId":0,"FAppType":"atWebDesk","FClientType":"catKadri"}}", null))"};
  // The portal's initialisation of database 2, the same three calls as for the first /init row in
  // SignInRoutes. The date has to be read before InitGlobals, which takes it as an argument.
  const std::vector<std::string> initialise = {
      R"(TKavetServerMethods.OpenDatabase(int32 2, string "", boolean false))",
      "TKavetServerMethods.GetKavetServerDate()",
      "TKavetServerMethods.InitGlobals(int32 1, datetime 46373)"};
  const std::string salary_date = "TKavetServerMethods.GetKavetSalaryDate()";
  // Takes its first list by value, so connect and initialise stay unchanged and can be used again
  // for the comparison after the reconnection.
  auto join = [](std::vector<std::string> First, const std::vector<std::string>& Then) {
    First.insert(First.end(), Then.begin(), Then.end());
    return First;
  };

  // The first request connects, logs in and initialises...
  EXPECT_EQ(calls_of("GET", "/salarydate?dbAlias=2"),
            join(join(connect, initialise), {salary_date}));
  // ...and the next one finds it done.
  EXPECT_EQ(calls_of("GET", "/salarydate?dbAlias=2"), std::vector<std::string>{salary_date});
  // An explicit /init after the silent initialisation finds the work done: it only asks for the
  // date and does not open the database again.
  EXPECT_EQ(calls_of("POST", "/init?dbAlias=2"),
            std::vector<std::string>{"TKavetServerMethods.GetKavetServerDate()"});

  // The server drops the connection: the next request connects and
  // initialises again.
  const std::vector<std::string> tunnels = gateway.Simulator().CallbackIds();
  // With no tunnel to drop, the connection would stay up and the retry loop would wait for a
  // reconnection that cannot come.
  ASSERT_FALSE(tunnels.empty());
  // Walks over a list stored beforehand, so dropping tunnels cannot disturb the loop.
  for (const std::string& id : tunnels) gateway.Simulator().DropCallbackTunnel(id);
  std::vector<std::string> again;
  // A request that still succeeds on the old connection records a single call, so fewer than two
  // calls means no reconnection yet. The first success on a new connection records seven: three to
  // connect, three to initialise and one for the salary date. The limit of 100 attempts keeps the
  // test from running forever.
  for (int i = 0; i < 100 && again.size() < 2; ++i) {
    // The gateway notices the loss on its own; until then a request may
    // still find the old connection and fail.
    gateway.MarkCalls();
    // The calls are kept only from a successful request, so whatever a failed attempt recorded
    // does not end the loop.
    if (gateway.Send("GET", "/salarydate?dbAlias=2").Status == 200)
      again = gateway.CallsSinceMark();
  }
  // Must equal the list of the very first request: the initialisation belongs to the connection
  // and is not remembered after it is lost. If no attempt reconnected, the list is empty or holds
  // one call, and the comparison fails here.
  EXPECT_EQ(again, join(join(connect, initialise), {salary_date}));
}
}  // namespace
}  // namespace kavet::e2e
