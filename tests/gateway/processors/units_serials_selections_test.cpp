// A unit's managers, document numbers and the employees a selection picks,
// through the processors, the real client object and the simulator on
// loopback: the server calls they make, the answers they build from the
// server's datasets and objects, and what they do with a missing or failed
// answer.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/shared/web_app_constants.h"
#include "gateway/processors/common/common_data_processors.h"
#include "gateway/processors/common/get_selections_processor.h"
#include "gateway/processors/common/unit_employee_processors.h"
#include "platform/dataset/dataset.h"
#include "platform/json/json_parser.h"
#include "platform/rtl/datetime.h"
#include "platform/web/web_module.h"
#include "tests/gateway/processors/processor_test_fixture.h"
#include "tools/appserver-sim/sim_common_data.h"
#include "tools/appserver-sim/sim_demo_data.h"
#include "web_model/entity_factories/web_entity_factories.h"

namespace kavet {
namespace {

using web::TMethodType;

// Each test sets what the simulator answers or keeps its own handler, sends one or more requests
// through Run and compares the whole envelope as text. Where the outgoing call matters, the test
// then reads it from the simulator's call log.
class UnitsSerialsSelectionsTest : public ProcessorTest {
 protected:
  void SetUp() override {
    ProcessorTest::SetUp();
    // Run writes the same 1 into FDbConfigId, so the two numbers have to change together.
    AddDatabase(1, TClientMode::etWebModule, 10);
  }

  // The envelope of one request (thread ids put as "{tid}") and its result.
  template <class T, class TInput>
  std::string Run(TInput& Input, TMethodType Method = TMethodType::mtGet, bool* Result = nullptr) {
    // Every request gets a new processor. Two Run calls in one test therefore share only the
    // client and whatever the simulator remembers between calls, which the serial number test
    // depends on.
    auto processor = TWebRequestProcessorBase::Create<T>(
        {}, client_, nullptr, nullptr, std::make_shared<TWebEntityCollectionFactory>());
    // These two fields are overwritten here, so a test fills in only the fields of its own
    // request.
    Input.FAppId = GetWebAppConstant(2);
    Input.FDbConfigId = 1;
    const bool result = processor->ProcessRequest(&Input, Method, "", "");
    if (Result != nullptr) *Result = result;
    // Parsing the answer and printing it again puts it in ToString's form, where Cyrillic letters
    // stand as they are, so the expected envelopes can be written in readable text.
    std::string envelope = json::Parse(processor->ExtractJsonResult()->GetJsonString()).ToString();
    // The thread id differs from run to run, so it is replaced before the text is compared. An
    // envelope without one, such as a success, is returned unchanged.
    const std::string thread = "ThreadId=" + std::to_string(web::CurrentThreadId());
    if (const size_t at = envelope.find(thread); at != std::string::npos) {
      envelope.replace(at, thread.size(), "ThreadId={tid}");
    }
    return envelope;
  }

  // The parameters of the one call of that method, as text.
  std::vector<std::string> CallOf(const std::string& Method) {
    // The log keeps the calls of earlier requests too. A test that sends the same request again
    // must clear it first, or the count below is no longer one.
    const auto calls = simulator_.CallLog().CallsOf(Method);
    EXPECT_EQ(calls.size(), 1u) << Method;
    std::vector<std::string> params;
    // EXPECT_EQ lets the function go on after a failure, so this return is what keeps calls[0]
    // from being read in an empty list.
    if (calls.empty()) return params;
    for (size_t i = 0; i < calls[0].Params.size(); ++i) {
      // An empty text parameter comes out as "string " with the space at its end, and expected
      // lists must keep that space.
      params.push_back(calls[0].TypeName(i) + " " + calls[0].Text(i));
    }
    return params;
  }
};

// One manager as the server's dataset holds it (the columns of the
// simulator's employee lists): every mapped field, a date without a value
// among them.
std::string ManagersDataset() {
  using dataset::TFieldType;
  dataset::TMemTable table;
  for (const appserver_sim::TSimColumn& column : appserver_sim::EmployeeListColumns()) {
    table.FieldDefs().Add(column.Name, column.Type,
                          column.Type == TFieldType::ftWideString ? 50 : 0);
  }
  table.CreateDataSet();
  // The values are matched to the columns by position, so they must follow the order of
  // EmployeeListColumns. The tenth value, the null, comes back as quitDate, and the last one, -5,
  // as unitParam.
  table.AppendRecord({7,
                      "Ана",
                      "Колева",
                      "Стоянова",
                      "12",
                      "ana@example.org",
                      "+359 2 1",
                      4,
                      dataset::Variant::FromDateTime(rtl::EncodeDate(2020, 2, 29)),
                      dataset::Variant::Null(),
                      3,
                      dataset::Variant::FromDateTime(rtl::EncodeDate(2020, 2, 1)),
                      dataset::Variant::FromDateTime(rtl::EncodeDate(2020, 3, 1)),
                      2,
                      "Инженер",
                      "Ana",
                      "Koleva",
                      "Stoyanova",
                      "Engineer",
                      "Цех 1",
                      "Workshop 1",
                      -5});
  return table.SaveToBytes();
}

// The dataset goes into parameter 1, because parameter 0 carries the request's input. The
// processor turns its one record into one JSON object: dates become "2020-02-29" text, the null
// date becomes null and numbers stay numbers.
TEST_F(UnitsSerialsSelectionsTest, UnitManagersFromTheServersDataset) {
  simulator_.SetMethod("TKavetServerWebModuleMethods.GetUnitManagers",
                       [](dbx::TServerCall& call) { call.Out(1).SetStream(ManagersDataset()); });
  TGetUnitManagersInputData input;
  input.FUnitId = 4;
  input.FManagerType = 1;
  // The request asks for language 2 while the call is expected to carry -1, so passing the
  // request's own value on would fail the check below.
  input.FLangId = 2;
  bool result = false;
  EXPECT_EQ(Run<TGetUnitManagersProcessor>(input, TMethodType::mtGet, &result),
            R"({"result":"success","data":[{"id":7,"firstName":"Ана","secondName":"Колева",)"
            R"("thirdName":"Стоянова","officeNumber":"12","email":"ana@example.org",)"
            R"("officePhone":"+359 2 1","unitIdx":4,"appDate":"2020-02-29","quitDate":null,)"
            R"("profId":3,"docDate":"2020-02-01","docValidFromDate":"2020-03-01","classId":2,)"
            R"("profName":"Инженер","firstName2":"Ana","secondName2":"Koleva",)"
            R"("thirdName2":"Stoyanova","profName2":"Engineer","unitName":"Цех 1",)"
            R"("unitName2":"Workshop 1","unitParam":-5}]})");
  EXPECT_TRUE(result);
  // The names come in every language, whatever the request asked for.
  const std::vector<std::string> sent = CallOf("TKavetServerWebModuleMethods.GetUnitManagers");
  // This has to stop the test when it fails, because sent[0] is read next. Size 1 also shows that
  // the log holds only the input parameter, not the answer.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_NE(sent[0].find(R"("FLangId":-1,)"), std::string::npos) << sent[0];
  EXPECT_NE(sent[0].find(R"("FUnitId":4,"FManagerType":1})"), std::string::npos) << sent[0];
}

// Both answers must end as an error envelope with a false result, not as an exception out of
// ProcessRequest or an empty list.
TEST_F(UnitsSerialsSelectionsTest, UnitManagersRefuseWhatIsNotTheirDataset) {
  struct TCase {
    const char* Name;
    std::function<void(dbx::TServerCall&)> Answer;
    std::string Message;  // after "*<class> in TGetUnitManagersProcessor, ThreadId={tid}: "
  };
  const TCase cases[] = {
      {"no stream at all", [](dbx::TServerCall& call) { call.Out(1).SetNull(); },
       "TKavetServerWebModuleMethods.GetUnitManagers returned no stream"},
      {"a dataset without the mapped fields",
       [](dbx::TServerCall& call) {
         // This table has Idx but lacks FirstName, and the error names FirstName: one matching
         // column is not enough for a record to be turned into an object.
         dataset::TMemTable table;
         table.FieldDefs().Add("Idx", dataset::TFieldType::ftInteger);
         table.CreateDataSet();
         table.AppendRecord({1});
         call.Out(1).SetStream(table.SaveToBytes());
       },
       R"(RecordToJsonObject(): invalid field name \"FirstName\")"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    simulator_.SetMethod("TKavetServerWebModuleMethods.GetUnitManagers", c.Answer);
    TGetUnitManagersInputData input;
    input.FUnitId = 4;
    // It starts as true, so the false checked below has to come from the processor.
    bool result = true;
    const std::string envelope = Run<TGetUnitManagersProcessor>(input, TMethodType::mtGet, &result);
    EXPECT_FALSE(result);
    // rfind with position 0 tests only the beginning of the text. The exception's class name,
    // which stands between this beginning and the tail below, is not compared.
    EXPECT_EQ(envelope.rfind(R"({"result":"error","data":{"code":1,"message":"*)", 0), 0u)
        << envelope;
    const std::string tail = " in TGetUnitManagersProcessor, ThreadId={tid}: " + c.Message + "\"}}";
    // The min keeps the start position from wrapping below zero when the envelope is shorter than
    // the tail. Without it substr would throw and the envelope would not be printed.
    EXPECT_EQ(envelope.substr(envelope.size() - std::min(envelope.size(), tail.size())), tail)
        << envelope;
  }
}

// No method is replaced here, so the simulator's own counters answer. Counter 3 gives 1 and then 2
// for unit 2, and starts at 1 again for unit 5.
TEST_F(UnitsSerialsSelectionsTest, SerialNumbersCountUpPerCounterAndUnit) {
  TPostSerialInputData input;
  input.FSerialId = 3;
  input.FUnitId = 2;
  EXPECT_EQ(Run<TPostSerialProcessor>(input, TMethodType::mtPost),
            R"({"result":"success","data":1})");
  EXPECT_EQ(Run<TPostSerialProcessor>(input, TMethodType::mtPost),
            R"({"result":"success","data":2})");
  input.FUnitId = 5;
  EXPECT_EQ(Run<TPostSerialProcessor>(input, TMethodType::mtPost),
            R"({"result":"success","data":1})");
  // CallOf expects exactly one call, so the log is read directly here, and the last of the three
  // calls, the one for unit 5, is compared.
  const auto calls = simulator_.CallLog().CallsOf("TKavetServerMethods.GetSerial");
  ASSERT_EQ(calls.size(), 3u);
  // The counter, the unit, true and 0, in this order.
  EXPECT_EQ(calls[2].TypeName(0) + " " + calls[2].Text(0) + ", " + calls[2].TypeName(1) + " " +
                calls[2].Text(1) + ", " + calls[2].TypeName(2) + " " + calls[2].Text(2) + ", " +
                calls[2].TypeName(3) + " " + calls[2].Text(3),
            "int32 3, int32 5, boolean true, int32 0");
}

TEST_F(UnitsSerialsSelectionsTest, SerialNumberWithoutAnAnswerIsAnError) {
  // Parameters 0 to 3 are the inputs, so the answer stands at 4. An empty JSON value there must
  // raise an error, not be passed on as a number.
  simulator_.SetMethod("TKavetServerMethods.GetSerial",
                       [](dbx::TServerCall& call) { call.Out(4).SetJSONValue(json::Value()); });
  TPostSerialInputData input;
  input.FSerialId = 3;
  bool result = true;
  EXPECT_EQ(
      Run<TPostSerialProcessor>(input, TMethodType::mtPost, &result),
      R"({"result":"error","data":{"code":1,"message":"*EServerMethodIOException in )"
      R"(TPostSerialProcessor, ThreadId={tid}: GetSerial: the server sent no serial number"}})");
  EXPECT_FALSE(result);
}

TEST_F(UnitsSerialsSelectionsTest, EmployeesOfASelectionToday) {
  struct TCase {
    const char* Name;
    int SelectionId;
    std::string Envelope;
  };
  appserver_sim::EnsureDemoData(simulator_.Store());
  simulator_.Store().Execute(
      "INSERT INTO selections (id, name) VALUES (3, 'Празна');");  // selects nobody
  // Selection 2 comes from the demo data, 3 from the insert above, and 99 from neither. An empty
  // selection is a success with an empty list, while an unknown one is an error that carries the
  // server's own text.
  const TCase cases[] = {
      {"the demo data's production selection", 2,
       R"({"result":"success","data":[{"id":18,"firstName":"Мария","secondName":"Иванова",)"
       R"("email":"maria.ivanova@example.org","unitIdx":4,"unitName":"Цех 1"}]})"},
      {"a selection of nobody", 3, R"({"result":"success","data":[]})"},
      {"a selection the server does not know", 99,
       R"({"result":"error","data":{"code":1,"message":"*Exception in TGetSelectionsProcessor, )"
       R"(ThreadId={tid}: Селекция с номер 99 не е намерена"}})"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Without this the second case would find two ApplySelection calls in the log, and CallOf
    // would fail.
    simulator_.CallLog().Clear();
    TGetEmployeesInSelectionInputData input;
    input.FSelectionId = c.SelectionId;
    EXPECT_EQ(Run<TGetSelectionsProcessor>(input), c.Envelope);
    // The selection, empty text, 5, today, two empty texts, the dataset
    // option and the count's place.
    EXPECT_EQ(CallOf("TKavetServerMethods.ApplySelection"),
              (std::vector<std::string>{"int32 " + std::to_string(c.SelectionId), "string ",
                                        "int32 5", "datetime " + json::Value(rtl::Date()).ToJSON(),
                                        "string ", "string ", "int32 2", "int32 0"}));
  }
}

}  // namespace
}  // namespace kavet
