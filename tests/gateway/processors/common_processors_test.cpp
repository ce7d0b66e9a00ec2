// The common-data processors against the real client object and the
// simulator on loopback: the database list, the version text and the
// salary date.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/shared/web_app_constants.h"
#include "gateway/processors/common/common_data_processors.h"
#include "gateway/processors/common/data_list_processors.h"
#include "gateway/processors/common/db_aliases_processor.h"
#include "gateway/processors/common/email_message_processor.h"
#include "gateway/processors/common/get_global_calendar_processor.h"
#include "gateway/processors/common/get_salary_date_processor.h"
#include "gateway/processors/common/get_selections_processor.h"
#include "gateway/processors/common/get_version_processor.h"
#include "gateway/processors/common/unit_employee_processors.h"
#include "gateway/processors/common/web_init_processor.h"
#include "gateway/processors/common/web_login_processor.h"
#include "platform/dataset/dataset.h"
#include "platform/json/json_parser.h"
#include "platform/web/web_module.h"
#include "tests/gateway/processors/processor_test_fixture.h"
#include "web_model/entity_factories/web_entity_factories.h"

namespace kavet {
namespace {

using web::TMethodType;

// Holds the database set-up and request helper that the tests below share. Handlers installed on
// simulator_ stand in for the server, and client_ carries what lasts from one request to the next,
// because Get builds a new processor each time.
class CommonProcessorsTest : public ProcessorTest {
 protected:
  void SetUp() override {
    ProcessorTest::SetUp();
    // The ids are registered out of order on purpose, so that a list in id order proves sorting
    // and not insertion order. The last argument is the server's own database id, ten times the
    // configuration id: configuration 3 is database 30. Later tests rely on that ratio to tell the
    // two kinds of id apart.
    for (int id : {5, 1, 3, 2}) {
      // Database 2 is the portal's.
      AddDatabase(id, id == 2 ? TClientMode::etWebPortal : TClientMode::etWebModule, id * 10);
    }
  }

  // Runs a request (GET unless told) and returns the envelope with
  // non-ASCII text as it is.
  template <class T, class TInput>
  std::string Get(TInput& Input, bool* Result = nullptr, TMethodType Method = TMethodType::mtGet,
                  int AppIdIndex = 2) {
    // A fresh processor per call means that anything a second request still knows must have been
    // kept outside the processor.
    auto processor = TWebRequestProcessorBase::Create<T>({}, client_, nullptr);
    // This overwrites whatever FAppId the caller put in the input, so a test picks the application
    // through AppIdIndex and not through the input. The default, 2, is the portal.
    Input.FAppId = GetWebAppConstant(AppIdIndex);
    const bool result = processor->ProcessRequest(&Input, Method, "", "");
    if (Result != nullptr) *Result = result;
    // Parsing and printing again drops optional spaces and turns escaped non-ASCII characters back
    // into plain text, so expectations can be written compactly and with readable Cyrillic. Exact
    // bytes can't be checked through this helper.
    return json::Parse(processor->ExtractJsonResult()->GetJsonString()).ToString();
  }
};

TEST_F(CommonProcessorsTest, DatabaseListInIdOrderWithoutTheServer) {
  // With the simulator stopped, a successful answer shows that the list is built from the
  // configured databases and needs no server call.
  simulator_.Stop();
  TWebMethodBaseInputData input;
  bool result = false;
  // The databases were added as 5, 1, 3, 2 and must come back as 1, 2, 3, 5. The portal's database
  // is listed along with the others.
  EXPECT_EQ(Get<TDbAliasesProcessor>(input, &result),
            R"({"result":"success","data":{"dbConfigurations":[)"
            R"({"id":1,"name":"db1","dbAuthType":3},{"id":2,"name":"db2","dbAuthType":3},)"
            R"({"id":3,"name":"db3","dbAuthType":3},)"
            R"({"id":5,"name":"db5","dbAuthType":3}]}})");
  EXPECT_TRUE(result);
}

TEST_F(CommonProcessorsTest, VersionTextIsByteExactAndEscapesTheServersText) {
  // VersionText is called directly because Get would normalise the spacing. The text has a space
  // after each colon and none after the comma, and both are part of what is checked.
  EXPECT_EQ(TGetVersionProcessor::VersionText("7.2.1", "1.0.3"),
            R"({"kavetsuitever": "7.2.1","kavetRESTver": "1.0.3"})");
  // A quote or a line break from the server would break the answer's JSON.
  const std::string hostile = TGetVersionProcessor::VersionText("7.2\"}\n", "1.0.3");
  // Inside the raw string, \" and \n are two characters each, a backslash and a letter or quote.
  // The input above held a real quote and a real line break, so the comparison proves that both
  // were escaped.
  EXPECT_EQ(hostile, R"({"kavetsuitever": "7.2\"}\n","kavetRESTver": "1.0.3"})");
  EXPECT_TRUE(json::TryParse(hostile).has_value());

  simulator_.SetMethod("TKavetServerWebModuleMethods.GetVersion",
                       [](dbx::TServerCall& call) { call.Out(0).SetString("8.1.0 \"beta\""); });
  TWebMethodInputData input;
  input.FDbConfigId = 3;
  const std::string envelope = Get<TGetVersionProcessor>(input);
  // rfind with position 0 tests for a prefix. The REST version follows the server's version in the
  // envelope and is left open here, so a new release number doesn't break the test.
  EXPECT_EQ(envelope.rfind(R"({"result":"success","data":{"kavetsuitever":"8.1.0 \"beta\"",)", 0),
            0u)
      << envelope;
  const auto calls = simulator_.CallLog().CallsOf("TKavetServerWebModuleMethods.GetVersion");
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(CommonProcessorsTest, SalaryDateAsIsoDay) {
  // A TDateTime counts days from 1899-12-30, with the time of day as the fraction. 45382 is
  // 2024-03-31 and .75 is 18:00, so the expected answer also shows that the time is dropped and
  // doesn't round the day up.
  simulator_.SetMethod("TKavetServerMethods.GetKavetSalaryDate",
                       [](dbx::TServerCall& call) { call.Out(0).SetDateTime(45382.75); });
  TWebMethodInputData input;
  input.FDbConfigId = 1;
  EXPECT_EQ(Get<TGetSalaryDateProcessor>(input), R"({"result":"success","data":"2024-03-31"})");
}

TEST_F(CommonProcessorsTest, PortalInitialisationOnceThenTheWarningOfARepeatedCall) {
  simulator_.SetMethod("TKavetServerMethods.OpenDatabase",
                       [](dbx::TServerCall& call) { call.Out(1).SetString(""); });
  simulator_.SetMethod("TKavetServerMethods.GetKavetServerDate",
                       [](dbx::TServerCall& call) { call.Out(0).SetDateTime(45366.0); });
  // The text that InitGlobals returns in its third parameter is what the client later sees as
  // "warnings".
  simulator_.SetMethod("TKavetServerMethods.InitGlobals",
                       [](dbx::TServerCall& call) { call.Out(2).SetString("Нов месец"); });
  // The portal's answer keeps the four connection fields but leaves them blank. Both portal
  // expectations below share this fragment.
  const std::string kEmpty = R"("dbServer":"","dbName":"","dbUser":"","dbPassword":"",)";
  TWebMethodInputData input;
  input.FDbConfigId = 2;
  bool result = false;
  EXPECT_EQ(Get<TWebInitProcessor>(input, &result, TMethodType::mtPost),
            R"({"result":"success","data":{)" + kEmpty +
                R"("warnings":"Нов месец","curDate":"2024-03-15T00:00:00.000Z"}})");
  EXPECT_TRUE(result);
  // The log is emptied between the two requests so that the check further down sees the traffic of
  // the second one alone.
  simulator_.CallLog().Clear();
  // A repeated initialisation still counts as a success. Its warning replaces the text from
  // InitGlobals, and the current date is filled in again.
  EXPECT_EQ(Get<TWebInitProcessor>(input, &result, TMethodType::mtPost),
            R"({"result":"success","data":{)" + kEmpty +
                R"("warnings":"Init method has already been called for DB #2",)"
                R"("curDate":"2024-03-15T00:00:00.000Z"}})");
  std::vector<std::string> calls;
  for (const auto& call : simulator_.CallLog().Calls()) calls.push_back(call.CommandText);
  // Comparing the whole list, and not just looking for one entry, also proves that OpenDatabase
  // and InitGlobals weren't sent a second time.
  EXPECT_EQ(calls, std::vector<std::string>{"TKavetServerMethods.GetKavetServerDate"});

  // The portal application on a standard-mode database.
  TWebMethodInputData standard;
  standard.FDbConfigId = 1;
  // Database 1 was added as etWebModule while the request comes from the portal application, so
  // the modes clash. The exception is turned into an error envelope with code 6 and a false
  // result; it doesn't escape from ProcessRequest.
  EXPECT_EQ(Get<TWebInitProcessor>(standard, &result, TMethodType::mtPost),
            R"({"result":"error","data":{"code":6,"message":"WebInitProcessor exception: )"
            R"(The current connection to DB #1 does not allow ClientMode \"1\""}})");
  EXPECT_FALSE(result);
}

TEST_F(CommonProcessorsTest, StandardInitialisationNeverSendsTheDatabasePassword) {
  // WebInit returns a typed object whose fields carry an F prefix. The processor has to map them
  // to the REST names, for example FDbServer to dbServer.
  simulator_.SetMethod("TKavetServerWebModuleMethods.WebInit", [](dbx::TServerCall& call) {
    call.Out(1).SetJSONValue(
        json::Parse(R"({"type":"KavetWebIO.TWebInitReturnData","id":1,"fields":{"FDbServer":"srv",)"
                    R"("FDbName":"payroll","FDbUser":"sa","FDbPassword":"Tajna!","FWarnings":"",)"
                    R"("FCurDate":45366.5}})"));
  });
  TWebMethodInputData input;
  input.FDbConfigId = 3;
  bool result = false;
  // The possessions application initialises in the standard way.
  EXPECT_EQ(Get<TWebInitProcessor>(input, &result, TMethodType::mtPost, 3),
            R"({"result":"success","data":{"dbServer":"srv","dbName":"payroll","dbUser":"sa",)"
            R"("dbPassword":"","warnings":"","curDate":"2024-03-15T12:00:00.000Z"}})");
  EXPECT_TRUE(result);
}

// A dataset as the server sends it: one row of texts and integers.
std::string OneRowDataset(const std::vector<std::pair<std::string, dataset::Variant>>& Row) {
  dataset::TMemTable table;
  for (const auto& [name, value] : Row) {
    // Every value that isn't an integer is declared as text, so this helper suits rows of strings
    // and integers only. Text fields need a size, here 100 characters; integer fields take 0.
    const bool text = value.VarType() != dataset::TVarType::varInteger;
    table.FieldDefs().Add(name,
                          text ? dataset::TFieldType::ftWideString : dataset::TFieldType::ftInteger,
                          text ? 100 : 0);
  }
  // The field definitions must be complete before the dataset is created, and the record can be
  // added only after that.
  table.CreateDataSet();
  std::vector<dataset::Variant> values;
  // The values are collected in the order of the definitions above because AppendRecord gets them
  // without names, so position alone ties a value to its field.
  for (const auto& entry : Row) values.push_back(entry.second);
  table.AppendRecord(values);
  return table.SaveToBytes();
}

TEST_F(CommonProcessorsTest, ListsRenameTheDatasetsFields) {
  std::string answer;
  // One handler serves all three lists. It captures answer by reference, so each assignment below
  // takes effect for the next request without installing the handler again.
  simulator_.SetMethod("TKavetServerWebModuleMethods.GetData",
                       [&answer](dbx::TServerCall& call) { call.Out(1).SetStream(answer); });

  answer = OneRowDataset({{"Idx", 4}, {"DocDescr", "Молба"}, {"DocType", 2}});
  TGetTemplatesListInputData templates;
  EXPECT_EQ(Get<TGetTemplatesListProcessor>(templates),
            R"({"result":"success","data":[{"id":4,"docDescr":"Молба","docTypeId":2}]})");

  // The columns of this list are named in upper case, and ADDFIELDIDX becomes addFieldId. The
  // rename therefore isn't a mere change of case but a mapping that belongs to each list.
  answer = OneRowDataset({{"IDX", 9}, {"FVALUE", "Да"}, {"FVALUE2", "Yes"}, {"ADDFIELDIDX", 3}});
  TGetAddFieldItemsInputData items;
  items.FDbConfigId = 3;
  EXPECT_EQ(Get<TAddFieldItemsProcessor>(items),
            R"({"result":"success","data":[{"id":9,"value":"Да","value2":"Yes","addFieldId":3}]})");
  // The processor writes the server's database id back into the input: configuration 3 was added
  // with id 30.
  EXPECT_EQ(items.FDbId, 30);

  // ItemIDs holds a comma-separated text. It must reach the client as the string "1,2" and not as
  // a JSON array.
  answer = OneRowDataset({{"Idx", 1},
                          {"Name", "Платен"},
                          {"Name2", "Paid"},
                          {"AbsSumType", 2},
                          {"SumNo", 7},
                          {"ItemIDs", "1,2"}});
  TGetAbsSumsInputData sums;
  EXPECT_EQ(Get<TAbsSumsProcessor>(sums),
            R"({"result":"success","data":[{"id":1,"name":"Платен","name2":"Paid",)"
            R"("absSumType":2,"sumNo":7,"itemIds":"1,2"}]})");
}

TEST_F(CommonProcessorsTest, TemplateFileAsBase64AndItsRefusals) {
  bool fails = false;
  simulator_.SetMethod("TKavetServerWebModuleMethods.GetTemplateFile",
                       [&fails](dbx::TServerCall& call) {
                         // The flag is captured by reference, so the same handler first delivers
                         // the file and later fails. Throwing here makes the server call itself
                         // fail, which differs from a refusal made by the processor.
                         if (fails) throw rtl::Exception("Файлът липсва");
                         // The length is given because the content has a zero byte in the middle;
                         // without it the string would end after "%PDF". The six bytes 25 50 44
                         // and 46 00 FF encode to "JVBE" and "RgD/", so the expected text proves
                         // that nothing was cut off.
                         call.Out(1).SetStream(std::string("%PDF\0\xff", 6));
                       });
  TGetTemplateFileInputData input;
  input.FDocId = 5;
  EXPECT_EQ(Get<TGetTemplateFileProcessor>(input), R"({"result":"success","data":"JVBERgD/"})");

  fails = true;
  const std::string failed = Get<TGetTemplateFileProcessor>(input);
  // Only the start is compared: the code and the processor's name are fixed, while the rest of the
  // message depends on how the client words the server's exception.
  EXPECT_EQ(
      failed.rfind(
          R"({"result":"error","data":{"code":8,"message":"GetTemplateFileProcessor exception: )",
          0),
      0u)
      << failed;

  // Ids that name no template never reach the server.
  simulator_.CallLog().Clear();
  for (int id : {0, -1}) {
    input.FDocId = id;
    // Starting from true makes the later check meaningful, since a result that was never written
    // would stay true and fail it.
    bool result = true;
    EXPECT_EQ(
        Get<TGetTemplateFileProcessor>(input, &result),
        R"({"result":"error","data":{"code":1,"message":"Невалиден идентификатор на шаблон \")" +
            std::to_string(id) + R"(\"!"}})");
    EXPECT_FALSE(result);
  }
  // The whole log is counted, not just GetTemplateFile, so the refusal must come before any server
  // call at all.
  EXPECT_EQ(simulator_.CallLog().Count(), 0u);
}

TEST_F(CommonProcessorsTest, CompanyInfoInItsRestFormAndAnEmptyAnswerRefused) {
  std::string answer;
  simulator_.SetMethod("TKavetServerMethods.GetCompanyInfo",
                       [&answer](dbx::TServerCall& call) { call.Out(0).SetString(answer); });
  TWebMethodInputData input;
  input.FDbConfigId = 1;
  answer = R"({"name":"Кавет АД","name2":"Kavet JSC","salaryMonth":"2024-03-01T00:00:00.000Z",)"
           R"("dbId":10,"customerId":77,"portalUrl":"https://portal.example"})";
  EXPECT_EQ(Get<TGetCompanyInfoProcessor>(input),
            R"({"result":"success","data":{"name":"Кавет АД","name2":"Kavet JSC",)"
            R"("salaryMonth":"2024-03-01T00:00:00.000Z","dbId":10,"customerId":77,)"
            R"("portalUrl":"https://portal.example"}})");

  // An empty server text is reported as code 5 with a false result, so a client can tell it from a
  // company whose fields are blank.
  answer = "";
  bool result = true;
  EXPECT_EQ(Get<TGetCompanyInfoProcessor>(input, &result),
            R"({"result":"error","data":{"code":5,"message":"Няма данни за фирмата!"}})");
  EXPECT_FALSE(result);
}

TEST_F(CommonProcessorsTest, DeletedUsersOfTheCallingApplication) {
  // The codes don't follow the order of the indexes: application 3 gives 2 and application 4 gives
  // 1. Any other application tried here, the portal and an empty id included, falls back to 0.
  EXPECT_EQ(TDeletedUsersProcessor::AppTypeCode(GetWebAppConstant(3)), 2);
  EXPECT_EQ(TDeletedUsersProcessor::AppTypeCode(GetWebAppConstant(4)), 1);
  EXPECT_EQ(TDeletedUsersProcessor::AppTypeCode(GetWebAppConstant(2)), 0);
  EXPECT_EQ(TDeletedUsersProcessor::AppTypeCode(""), 0);

  simulator_.SetMethod("TKavetServerWebModuleMethods.GetDeletedUsers", [](dbx::TServerCall& call) {
    // The server's columns have no telling names, so the mapping is fixed by this row: X is id, X1
    // is dbId, X2 is userId and X3 is appFlags.
    call.Out(2).SetStream(OneRowDataset({{"X", 1}, {"X1", 10}, {"X2", 501}, {"X3", 3}}));
  });
  simulator_.SetMethod("TKavetServerWebModuleMethods.DeleteUser",
                       [](dbx::TServerCall& call) { call.Out(3).SetBoolean(true); });
  TWebMethodInputData list;
  list.FDbConfigId = 1;
  EXPECT_EQ(Get<TDeletedUsersProcessor>(list, nullptr, TMethodType::mtGet, 4),
            R"({"result":"success","data":[{"id":1,"dbId":10,"userId":501,"appFlags":3}]})");
  TWebMethodEmpIdInputData user;
  user.FDbConfigId = 1;
  user.FEmpId = 15;
  // The same processor lists or deletes depending on the HTTP method, and deleting needs the input
  // type that carries an employee id.
  EXPECT_EQ(Get<TDeletedUsersProcessor>(user, nullptr, TMethodType::mtDelete, 4),
            R"({"result":"success","data":true})");
  const auto calls = simulator_.CallLog().CallsOf("TKavetServerWebModuleMethods.DeleteUser");
  ASSERT_EQ(calls.size(), 1u);
  // The parameters are the employee, the server's database id and the application code.
  // Configuration 1 is sent as 10, and application 4 as code 1, as AppTypeCode gave above.
  EXPECT_EQ(calls[0].Text(0) + "," + calls[0].Text(1) + "," + calls[0].Text(2), "15,10,1");
  const auto lists = simulator_.CallLog().CallsOf("TKavetServerWebModuleMethods.GetDeletedUsers");
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].Text(1), "1") << "the performance-review application";
}

TEST_F(CommonProcessorsTest, SubUnitsAsAnArrayOfTheServersList) {
  simulator_.SetMethod("TKavetServerMethods.GetUnitList",
                       [](dbx::TServerCall& call) { call.Out(3).SetString(R"({"a":1})"); });
  TGetSubUnitsInputData input;
  input.FDbConfigId = 1;
  input.FUnitId = 4;
  // The server's text is a bare object here, so the brackets in the expected data must come from
  // the processor.
  EXPECT_EQ(Get<TGetSubUnitsProcessor>(input), R"({"result":"success","data":[{"a":1}]})");
  const auto calls = simulator_.CallLog().CallsOf("TKavetServerMethods.GetUnitList");
  ASSERT_EQ(calls.size(), 1u);
  // The unit, only "all sub-units" in the options, and the level asked for.
  EXPECT_EQ(calls[0].Text(0) + "," + calls[0].Text(1) + "," + calls[0].Text(2),
            "4,4," + std::to_string(input.SubUnitsLevel()));
}

TEST_F(CommonProcessorsTest, EmployeesWithoutAnAnswerAreAFailure) {
  // A default-constructed Value is JSON null, which stands for a server that answered without
  // data. It must become an error and not an empty list, which would look like a unit without
  // employees.
  simulator_.SetMethod("TKavetServerWebModuleMethods.GetEmployeesWithAdditionalMails",
                       [](dbx::TServerCall& call) { call.Out(1).SetJSONValue(json::Value()); });
  TGetEmployeesInputData input;
  input.FDbConfigId = 1;
  // A language is set so that the -1 checked at the end can only come from the processor, which
  // overwrites the caller's choice.
  input.FLangId = 2;
  bool result = true;
  EXPECT_EQ(Get<TGetEmployeesProcessor>(input, &result),
            R"({"result":"error","data":{"code":5,"message":)"
            R"("GetEmployeesWithAdditionalMails returned no data"}})");
  EXPECT_FALSE(result);
  EXPECT_EQ(input.FLangId, -1) << "the names come in every language";
}

TEST_F(CommonProcessorsTest, GlobalCalendarOneObjectPerDay) {
  simulator_.SetMethod("TKavetServerMethods.GetCalendar", [](dbx::TServerCall& call) {
    // Each day arrives as a row without names, in the order day, work day, holiday, shift. The
    // answer names them and moves the shift to second place: [2,true,false,1] becomes dayNo 2,
    // shiftNo 1, isWorkDay true, isHoliday false.
    call.Out(4).SetJSONValue(json::Parse(
        R"({"type":"KavetDSCommon.TArrayWrapper<Calendar.Types.TDayCalendarRec>","id":1,)"
        R"("fields":{"FArray":[[1,false,true,0],[2,true,false,1]]}})"));
  });
  TGetGlobalCalendarInputData input;
  input.FDbConfigId = 1;
  input.FYear = 2024;
  input.FMonth = 1;
  EXPECT_EQ(
      Get<TGetGlobalCalendarProcessor>(input),
      R"({"result":"success","data":[{"dayNo":1,"shiftNo":0,"isWorkDay":false,"isHoliday":true},)"
      R"({"dayNo":2,"shiftNo":1,"isWorkDay":true,"isHoliday":false}]})");
  const auto calls = simulator_.CallLog().CallsOf("TKavetServerMethods.GetCalendar");
  ASSERT_EQ(calls.size(), 1u);
  // The month goes before the year in the server call. The -1 and the 0 around them are sent
  // although the test sets neither in the input.
  EXPECT_EQ(
      calls[0].Text(0) + "," + calls[0].Text(1) + "," + calls[0].Text(2) + "," + calls[0].Text(3),
      "-1,1,2024,0");
}

TEST_F(CommonProcessorsTest, EmailMessagesAreCheckedBeforeTheyAreSaved) {
  simulator_.SetMethod("TKavetServerWebModuleMethods.SaveEmailMessage",
                       [](dbx::TServerCall& call) { call.Out(1).SetString(R"({"id":31})"); });
  struct TCase {
    const char* Name;
    TMethodType Method;
    int Id;
    const char* EntityData;
    // A prefix is enough for the comparison because the last case's message goes on with a thread
    // id, which changes from run to run.
    std::string Envelope;  // the start of the envelope
  };
  // A message lacking a subject, body or recipient and an empty array give the same code 9, while
  // a change with id 0 fails by an exception with code 1. That last message is complete, so the id
  // alone causes its refusal.
  const TCase cases[] = {
      {"complete message", TMethodType::mtPost, 0,
       R"([{"subject":"Отпуск","body":"Одобрен","recipients":"ivan@example.org"}])",
       R"({"result":"success","data":{"id":31}})"},
      {"no body", TMethodType::mtPost, 0,
       R"([{"subject":"Отпуск","recipients":"ivan@example.org"}])",
       R"({"result":"error","data":{"code":9,"message":"Липсва стойност за заглавие, съдържание или получател!"}})"},
      {"no message at all", TMethodType::mtPost, 0, "[]",
       R"({"result":"error","data":{"code":9,"message":"Липсва стойност за заглавие, съдържание или получател!"}})"},
      {"change without an id", TMethodType::mtPut, 0,
       R"([{"subject":"Отпуск","body":"Одобрен","recipients":"ivan@example.org"}])",
       R"({"result":"error","data":{"code":1,"message":"*Exception in TEmailMessageProcessor, ThreadId=)"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The processor is created here and not through Get because it also needs an entity factory to
    // turn FEntityData into message objects.
    auto processor = TWebRequestProcessorBase::Create<TEmailMessageProcessor>(
        {}, client_, nullptr, nullptr, std::make_shared<TWebEntityCollectionFactory>());
    TSaveEmailMessageInputData input;
    input.FAppId = GetWebAppConstant(2);
    input.FDbConfigId = 1;
    input.FId = c.Id;
    input.FEntityData = c.EntityData;
    processor->ProcessRequest(&input, c.Method, "", "");
    const std::string envelope =
        json::Parse(processor->ExtractJsonResult()->GetJsonString()).ToString();
    EXPECT_EQ(envelope.rfind(c.Envelope, 0), 0u) << envelope;
    if (c.Method == TMethodType::mtPut) {
      // The text after the thread id is checked on its own, so the reason for the refusal is
      // covered too.
      EXPECT_NE(envelope.find(R"(: Invalid message Id!"}})"), std::string::npos) << envelope;
    }
  }
  // The cases share one log, so a single call means that the complete message was saved and the
  // three others were stopped before the server.
  EXPECT_EQ(simulator_.CallLog().CallsOf("TKavetServerWebModuleMethods.SaveEmailMessage").size(),
            1u);
}

TEST_F(CommonProcessorsTest, SelectionsListAndOneSelection) {
  simulator_.SetMethod("TKavetServerWebModuleMethods.GetData", [](dbx::TServerCall& call) {
    call.Out(1).SetStream(
        OneRowDataset({{"Idx", 6}, {"Name", "Мениджъри"}, {"Name2", "Managers"}, {"Kind", 1}}));
  });
  simulator_.SetMethod("TKavetServerWebModuleMethods.GetSelection", [](dbx::TServerCall& call) {
    call.Out(1).SetString(R"({"id":6,"conditions":[]})");
  });
  TGetSelectionsListInputData list;
  list.FDbConfigId = 1;
  EXPECT_EQ(
      Get<TGetSelectionsProcessor>(list),
      R"({"result":"success","data":[{"id":6,"name":"Мениджъри","name2":"Managers","kind":1}]})");
  TGetSelectionInputData one;
  one.FDbConfigId = 1;
  one.FId = 6;
  // The input type decides which call is made: the list input led to GetData and renamed columns,
  // while this one leads to GetSelection, whose JSON is passed on as an object and not wrapped in
  // an array.
  EXPECT_EQ(Get<TGetSelectionsProcessor>(one),
            R"({"result":"success","data":{"id":6,"conditions":[]}})");
}

// What a login answered: its status, error code and message, and the data.
struct TLoginAnswer {
  bool Result = false;
  // Stays 0 when the processor sets no status of its own, which is what a successful login is
  // expected to do.
  int ResponseCode = 0;
  std::string Envelope;
};

class WebLoginTest : public CommonProcessorsTest {
 protected:
  void SetUp() override {
    CommonProcessorsTest::SetUp();
    // Logging in to the portal initialises its database first, so these three calls need answers
    // before LoginWebUser is reached.
    simulator_.SetMethod("TKavetServerMethods.OpenDatabase",
                         [](dbx::TServerCall& call) { call.Out(1).SetString(""); });
    simulator_.SetMethod("TKavetServerMethods.GetKavetServerDate",
                         [](dbx::TServerCall& call) { call.Out(0).SetDateTime(45366.0); });
    simulator_.SetMethod("TKavetServerMethods.InitGlobals",
                         [](dbx::TServerCall& call) { call.Out(2).SetString(""); });
  }

  // The server's login answer: a login object with these fields, or null.
  void AnswerLogin(const char* Method, const std::string& Fields) {
    // Fields is captured by value because the handler runs later, when the caller's string may be
    // gone. Installing a handler again for the same method replaces the earlier one, which lets a
    // table of cases reuse a method with different answers.
    simulator_.SetMethod(Method, [Fields](dbx::TServerCall& call) {
      call.Out(1).SetJSONValue(
          Fields.empty() ? json::Value()
                         : json::Parse(R"({"type":"WebPortal.MethodsIO.TWebLoginReturnData",)"
                                       R"("id":1,"fields":{)" +
                                       Fields + "}}"));
    });
  }

  TLoginAnswer Login(const std::string& UserName, const std::string& Password, int AppIdIndex,
                     int DbConfigId) {
    // Get returns only the envelope, whereas a login test also needs FResponseCode, so the
    // processor is built and kept here.
    auto processor = TWebRequestProcessorBase::Create<TWebLoginProcessor>({}, client_, nullptr);
    TWebLoginInputData input;
    input.FAppId = GetWebAppConstant(AppIdIndex);
    input.FDbConfigId = DbConfigId;
    input.FUserName = UserName;
    input.FPassword = Password;
    TLoginAnswer answer;
    answer.Result = processor->ProcessRequest(&input, TMethodType::mtPost, "", "");
    answer.ResponseCode = processor->FResponseCode;
    answer.Envelope = json::Parse(processor->ExtractJsonResult()->GetJsonString()).ToString();
    return answer;
  }
};

TEST_F(WebLoginTest, RefusedLoginsAnswer401WithTheirReason) {
  // The error text contains the id of the thread that ran the request. ProcessRequest runs on the
  // test's own thread, so the full message can be predicted.
  const std::string thread = std::to_string(web::CurrentThreadId());
  const std::string prefix = "*Exception in TWebLoginProcessor, ThreadId=" + thread + ": ";
  struct TCase {
    const char* Name;
    const char* UserName;
    const char* Password;
    int AppIdIndex;  // 2 portal, 3 possessions (standard login)
    int DbConfigId;
    const char* Method;
    std::string Fields;  // the server's answer ("": null)
    std::string Message;
  };
  // In the first two cases no login answer is prepared, since the refusal rests on the credentials
  // themselves. The server's own refusals append the error code to its text, as in "Заключен
  // потребител (3)". The last case has a valid FEmpId of 4 and is still refused, so an error code
  // outweighs an employee id.
  const TCase cases[] = {
      {"no user name", "", "x", 3, 1, nullptr, "", "Грешно потребителско име или парола!"},
      {"no password, authentication mode 3", "ivan", "", 3, 1, nullptr, "",
       "Грешно потребителско име или парола!"},
      {"portal login refused", "ivan", "x", 2, 2, "TKavetServerMethods.LoginWebUser",
       R"("FEmpId":0,"FErrorCode":3,"FErrorMessage":"Заключен потребител")",
       "Заключен потребител (3)"},
      {"portal login without an answer", "ivan", "x", 2, 2, "TKavetServerMethods.LoginWebUser", "",
       "ServerLogin returned no data!"},
      {"standard login without an answer", "ivan", "x", 3, 1,
       "TKavetServerWebModuleMethods.WebLogin", "", "ServerLogin returned no data!"},
      {"standard login with an error code", "ivan", "x", 3, 1,
       "TKavetServerWebModuleMethods.WebLogin",
       R"("FEmpId":4,"FErrorCode":5,"FErrorMessage":"Изтекла парола")", "Изтекла парола (5)"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.Method != nullptr) AnswerLogin(c.Method, c.Fields);
    const TLoginAnswer answer = Login(c.UserName, c.Password, c.AppIdIndex, c.DbConfigId);
    EXPECT_FALSE(answer.Result);
    EXPECT_EQ(answer.ResponseCode, 401);
    // Every refusal carries code 7 whatever its cause, so a client can tell the reasons apart only
    // by the message.
    EXPECT_EQ(answer.Envelope,
              R"({"result":"error","data":{"code":7,"message":")" + prefix + c.Message + R"("}})");
  }
}

TEST_F(WebLoginTest, PortalLoginNamesTheAlternativeDatabaseByItsConfigurationId) {
  AnswerLogin("TKavetServerMethods.LoginWebUser",
              R"("FDisplayName":"Иван Петров","FEmpId":12,"FAltDbId":30)");
  const TLoginAnswer answer = Login("ivan", "x", 2, 2);
  EXPECT_TRUE(answer.Result);
  EXPECT_EQ(answer.ResponseCode, 0);
  // The value is copied out because the parsed document is a temporary that ends with this
  // statement.
  const json::Value data = *json::Parse(answer.Envelope).GetValue("data");
  EXPECT_EQ(data.GetValue("displayName")->AsString(), "Иван Петров");
  EXPECT_EQ(data.GetValue("empId")->AsInt(), 12);
  EXPECT_EQ(data.GetValue("altDbAlias")->AsInt(), 3) << "database id 30 is configuration 3";
  // The portal database was initialised first, and the login carried the
  // user's data and the configured authentication mode.
  const auto logins = simulator_.CallLog().CallsOf("TKavetServerMethods.LoginWebUser");
  ASSERT_EQ(logins.size(), 1u);
  const std::string sent = logins[0].Text(0);
  // The request is searched for single fields and not compared whole, so further fields can be
  // added to it without touching this test. The database is named by the server's id, 20 for
  // configuration 2.
  EXPECT_NE(sent.find(R"("FUserName":"ivan")"), std::string::npos) << sent;
  EXPECT_NE(sent.find(R"("FAuthMode":3)"), std::string::npos) << sent;
  EXPECT_NE(sent.find(R"("FDbId":20)"), std::string::npos) << sent;
  EXPECT_EQ(simulator_.CallLog().CallsOf("TKavetServerMethods.OpenDatabase").size(), 1u);
}

TEST_F(WebLoginTest, EmptyPasswordPassesWithAuthenticationModeZero) {
  // This must be set before Login, which reads the mode while checking the credentials. The same
  // application and database with an empty password were refused under mode 3 in the table above,
  // so the mode alone makes the difference.
  GetRestServerConfiguration().ServerConnectionSettings().AuthMode = 0;
  AnswerLogin("TKavetServerWebModuleMethods.WebLogin", R"("FEmpId":4,"FDisplayName":"Ана")");
  const TLoginAnswer answer = Login("ana", "", 3, 1);
  EXPECT_TRUE(answer.Result) << answer.Envelope;
  EXPECT_EQ(json::Parse(answer.Envelope).GetValue("data")->GetValue("empId")->AsInt(), 4);
  // The standard login tells the server which application asks.
  const auto logins = simulator_.CallLog().CallsOf("TKavetServerWebModuleMethods.WebLogin");
  ASSERT_EQ(logins.size(), 1u);
  // Only the presence of the field is checked; its value is left open.
  EXPECT_NE(logins[0].Text(0).find(R"("FWebAppType":)"), std::string::npos);
}

}  // namespace
}  // namespace kavet
