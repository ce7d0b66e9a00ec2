// The chain of the root parsers: application id, database, employee id.
#include <gtest/gtest.h>

#include "tests/web_model/parsers/parser_test_support.h"
#include "web_model/input_data/crud_input_data.h"
#include "web_model/input_data/employee_list_input_data.h"
#include "web_model/input_data/portal_input_data.h"
#include "web_model/parsers/general_parsers.h"

namespace kavet {
namespace {

using testing::ParseInput;
using web::TMethodType;

// The handler appends "appId", "dbAlias", "restId" and "restId2" after the
// members of the body or query, so a member sent by the client comes first
// and is the one read.
TEST(RootParsersTest, TheFirstMemberOfANameIsRead) {
  const auto parsed = ParseInput<TGetEmployeesAndManagersInputData>(
      TMethodType::mtGet,
      R"({"appId":"client","dbAlias":"2","restId":"7","restId2":"9","includeSubUnits":"true",)"
      R"("appId":"header","dbAlias":"5","restId":"1","restId2":"3"})");
  ASSERT_TRUE(parsed.Result);
  const auto& input = parsed.Input<TGetEmployeesAndManagersInputData>();
  EXPECT_EQ(input.FAppId, "client");
  EXPECT_EQ(input.FDbConfigId, 2);
  EXPECT_EQ(input.FEmpId, 7);
  EXPECT_EQ(input.FUnitId, 7);

  const auto second = ParseInput<TCRUDMethodSubItemGetDelInputData>(
      TMethodType::mtGet,
      R"({"restId2":"9","appId":"A","dbAlias":"1","restId":"4","restId2":"3"})");
  ASSERT_TRUE(second.Result);
  EXPECT_EQ(second.Input<TCRUDMethodSubItemGetDelInputData>().FSubItemId, 9);
}

TEST(RootParsersTest, EmployeeIdStep) {
  struct TCase {
    TWebMethodBaseInputDataClass key;
    const char* input;
    bool expected;
    int32_t emp_id;
  } const cases[] = {
      // The employee list passes without a path id, and even without a database.
      {TWebMethodBaseInputDataClass::Of<TGetEmployeesInputData>(), R"({"appId":"A","dbAlias":"1"})",
       true, 0},
      {TWebMethodBaseInputDataClass::Of<TGetEmployeesInputData>(), R"({"appId":"A"})", true, 0},
      {TWebMethodBaseInputDataClass::Of<TGetEmployeesInputData>(),
       R"({"appId":"A","dbAlias":"1","restId":"12"})", true, 12},
      // Other employee routes need the id.
      {TWebMethodBaseInputDataClass::Of<TWebMethodEmpIdInputData>(),
       R"({"appId":"A","dbAlias":"1"})", false, 0},
      {TWebMethodBaseInputDataClass::Of<TWebMethodEmpIdInputData>(),
       R"({"appId":"A","dbAlias":"1","restId":"-4"})", true, -4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    const auto parsed = ParseInput(c.key, TMethodType::mtGet, json::Parse(c.input));
    EXPECT_EQ(parsed.Result, c.expected);
    if (parsed.Result) {
      EXPECT_EQ(parsed.Input<TWebMethodEmpIdInputData>().FEmpId, c.emp_id);
    }
  }
  // Only GET passes without the id.
  EXPECT_FALSE(
      ParseInput<TGetEmployeesInputData>(TMethodType::mtPost, R"({"appId":"A","dbAlias":"1"})")
          .Result);
}

TEST(RootParsersTest, ParserFlagForEmployeeListsIsSetByParse) {
  auto parser = GetWebMethodInputDataParserFactory().CreateObject(
      TMethodType::mtGet, TWebMethodBaseInputDataClass::Of<TGetEmployeesInputData>());
  auto* employees = dynamic_cast<TWebMethodEmpIdInputDataParser*>(parser.get());
  ASSERT_NE(employees, nullptr);
  EXPECT_FALSE(employees->AllowNoEmpId());
  const json::Value input = json::Parse(R"({"appId":"A"})");
  EXPECT_TRUE(parser->Parse(&input, TMethodType::mtGet));
  EXPECT_TRUE(employees->AllowNoEmpId());
}

TEST(RootParsersTest, MissingJsonValueNamesTheParser) {
  auto parser = GetWebMethodInputDataParserFactory().CreateObject(
      TMethodType::mtGet, TWebMethodBaseInputDataClass::Of<TGetSelectionInputData>());
  try {
    parser->Parse(nullptr, TMethodType::mtGet);
    ADD_FAILURE() << "no error";
  } catch (const rtl::EArgumentNilException& e) {
    EXPECT_EQ(e.Message(), "TGetSelectionInputDataParser: JsonValue not assigned!");
  }
}

// The template-file route runs the database step on input data that has no
// database fields: the member is checked and nothing is written past the
// object.
TEST(RootParsersTest, DatabaseStepOnInputWithoutDatabaseFields) {
  const auto parsed = ParseInput<TGetTemplateFileInputData>(
      TMethodType::mtGet,
      R"({"appId":"A","dbAlias":"3","getRelatedEntities":"true","restId":"8"})");
  ASSERT_TRUE(parsed.Result);
  EXPECT_EQ(parsed.Input<TGetTemplateFileInputData>().FDocId, 8);
  EXPECT_FALSE(
      ParseInput<TGetTemplateFileInputData>(TMethodType::mtGet, R"({"appId":"A","restId":"8"})")
          .Result);
}

// A parser handed input data of another class refuses to touch it.
TEST(RootParsersTest, ParserGivenTheWrongInputClassRaises) {
  TGetSelectionInputDataParser parser(std::make_unique<TGetListInputData>());
  const json::Value input = json::Parse(R"({"appId":"A","dbAlias":"1","restId":"2"})");
  try {
    parser.Parse(&input, TMethodType::mtGet);
    ADD_FAILURE() << "no error";
  } catch (const rtl::EInvalidCast& e) {
    EXPECT_EQ(e.Message(),
              "TGetSelectionInputDataParser: InputData must be of type TGetSelectionInputData!");
  }
  EXPECT_THROW(TGetSelectionInputDataParser(nullptr), rtl::EArgumentNilException);
}

}  // namespace
}  // namespace kavet
