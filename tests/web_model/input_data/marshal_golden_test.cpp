// The marshalled form in which input data travels to the application
// server, written out by hand and compared byte for byte.
#include <gtest/gtest.h>

#include "platform/dbx/json_marshal.h"
#include "platform/json/json_parser.h"
#include "web_model/input_data/employee_input_data.h"
#include "web_model/input_data/employee_list_input_data.h"
#include "web_model/input_data/kavet_web_info_input_data.h"
#include "web_model/input_data/portal_input_data.h"

namespace kavet {
namespace {

// Each call uses a new marshaller, and the golden texts all begin with id 1.
std::string Marshalled(const dbx::TMarshalObject& object) {
  return dbx::TJSONMarshal().Marshal(object).ToString();
}

// Rebuilds a whole object graph from its text; the caller owns the result. The tests marshal it
// again and expect the same text, which also covers fields they do not check one by one.
template <class T>
std::unique_ptr<T> ReadBack(const std::string& text) {
  return dbx::TJSONUnMarshal().UnmarshalAs<T>(json::Parse(text));
}

// An owned object travels nested, with the next id of the graph.
TEST(MarshalGoldenTest, ListItemInputWithItsOwnedItem) {
  // The input comes with its FItem already made, so the test only fills it in.
  TPutListItemInputData input;
  input.FAppId = "A";
  input.FDbId = 7;
  input.FDbConfigId = 3;
  input.FItem->FId = 5;
  input.FItem->FListId = 9;
  input.FItem->FName = "Отпуск";
  input.FItem->FValue = 1.5;
  input.FItem->FExtId = "X-1";
  // Members that were not set differ by kind: FName2 and FIntParam travel as null, while FDbId and
  // the flag always have a value. The order of the fields is part of the comparison.
  const std::string golden =
      R"({"type":"ListInputData.TPutListItemInputData","id":1,"fields":{"FAppId":"A","FDbId":7,)"
      R"("FGetRelatedEntities":false,"FDbConfigId":3,"FItem":{"type":"ListItem.TListItem","id":2,)"
      R"("fields":{"FId":5,"FListId":9,"FName":"Отпуск","FName2":null,"FValue":1.5,)"
      R"("FIntParam":null,"FExtId":"X-1"}}}})";
  EXPECT_EQ(Marshalled(input), golden);

  auto back = ReadBack<TPutListItemInputData>(golden);
  EXPECT_EQ(back->FDbConfigId, 3);
  EXPECT_EQ(back->FItem->FName, "Отпуск");
  EXPECT_EQ(back->FItem->FValue, 1.5);
  // A null must come back as an absent value. If it became empty text, the second marshalling
  // would write "" and no longer match.
  EXPECT_FALSE(back->FItem->FName2.has_value());
  EXPECT_EQ(Marshalled(*back), golden);
}

// A list of owned entries travels as an array of marshalled objects; an
// enumeration as its element's name.
TEST(MarshalGoldenTest, LeaveRequestStatusInputWithItsEntries) {
  TLeaveRequestStatusInputData input;
  input.FAppId = "A";
  input.FDbConfigId = 3;
  // The list owns its entries, so each is handed over first and then filled through the list.
  input.FEntries.push_back(std::make_unique<TSetLeaveRequestStatusEntry>());
  input.FEntries[0]->FId = 11;
  input.FEntries[0]->FAbsStatus = asRejected;
  input.FEntries[0]->FDocDate = 45000.5;
  input.FEntries[0]->FParam4 = "p";
  input.FEntries.push_back(std::make_unique<TSetLeaveRequestStatusEntry>());
  // Only the id is set on this entry, so the golden text also fixes the defaults: asApproved, a
  // zero date and empty text.
  input.FEntries[1]->FId = 12;
  // Ids run on through the graph in list order: the input is 1 and its two entries are 2 and 3.
  const std::string golden =
      R"({"type":"KavetWebIO.TLeaveRequestStatusInputData","id":1,"fields":{"FAppId":"A",)"
      R"("FDbId":0,"FGetRelatedEntities":false,"FDbConfigId":3,"FEntries":[)"
      R"({"type":"WebPortal.MethodsIO.TSetLeaveRequestStatusEntry","id":2,"fields":{"FId":11,)"
      R"("FAbsStatus":"asRejected","FDocDate":45000.5,"FParam4":"p"}},)"
      R"({"type":"WebPortal.MethodsIO.TSetLeaveRequestStatusEntry","id":3,"fields":{"FId":12,)"
      R"("FAbsStatus":"asApproved","FDocDate":0,"FParam4":""}}]}})";
  EXPECT_EQ(Marshalled(input), golden);

  auto back = ReadBack<TLeaveRequestStatusInputData>(golden);
  ASSERT_EQ(back->FEntries.size(), 2u);
  // The element's name has been turned back into its enumeration value.
  EXPECT_EQ(back->FEntries[0]->FAbsStatus, asRejected);
  EXPECT_EQ(back->FEntries[1]->FId, 12);
  EXPECT_EQ(Marshalled(*back), golden);
}

// A descendant travels under its own unit with every ancestor's fields first.
TEST(MarshalGoldenTest, SubUnitsInputWithItsAncestorsFields) {
  // Only four fields are set. The others travel with their defaults, including the level, which
  // starts at -1 and not at zero.
  TGetSubUnitsInputData input;
  input.FAppId = "A";
  input.FDbConfigId = 3;
  input.FLangId = 2;
  input.FUnitId = 5;
  const std::string golden =
      R"({"type":"WebRequestInputDataClasses.TGetSubUnitsInputData","id":1,"fields":{)"
      R"("FAppId":"A","FDbId":0,"FGetRelatedEntities":false,"FDbConfigId":3,"FEmpId":0,)"
      R"("FQuitDateAfter":0,"FAppDateBefore":0,"FLangId":2,"FFilter":"","FManagerOptions":0,)"
      R"("FUnitId":5,"FSubUnitsLevel":-1,"FIncludeSubUnits":false}})";
  EXPECT_EQ(Marshalled(input), golden);

  auto back = ReadBack<TGetSubUnitsInputData>(golden);
  EXPECT_EQ(back->FUnitId, 5);
  EXPECT_EQ(back->SubUnitsLevel(), -1);
  EXPECT_EQ(Marshalled(*back), golden);
}

// The class's own "FEmpId" travels after the inherited one, as declared; the
// parser fills only the inherited one.
TEST(MarshalGoldenTest, PostAdditionalFieldCarriesBothEmployeeIds) {
  // FOwnEmpId is the C++ name of the second field, but both travel as "FEmpId", so the "fields"
  // object holds that name twice: first the inherited 42, then the class's own 0.
  TPostEmployeeAddFieldsInputData input;
  input.FAppId = "A";
  input.FDbConfigId = 3;
  input.FEmpId = 42;
  input.FEmpAddField->FId = -1;
  // The nested object has an employee id of its own. Nothing copies it from the input, so the test
  // sets both.
  input.FEmpAddField->FEmpId = 42;
  input.FEmpAddField->FAddFieldIdx = 7;
  input.FEmpAddField->FStrValue = "v";
  const std::string golden =
      R"({"type":"WebRequestInputDataClasses.TPostEmployeeAddFieldsInputData","id":1,)"
      R"("fields":{"FAppId":"A","FDbId":0,"FGetRelatedEntities":false,"FDbConfigId":3,)"
      R"("FEmpId":42,"FEmpId":0,"FAddFieldData":"","FEmpAddField":{"type":)"
      R"("WebRequestInputDataClasses.TEmpAddField","id":2,"fields":{"FId":-1,"FEmpId":42,)"
      R"("FAddFieldIdx":7,"FStrValue":"v"}}}})";
  EXPECT_EQ(Marshalled(input), golden);

  auto back = ReadBack<TPostEmployeeAddFieldsInputData>(golden);
  // Reading back has to tell the two equal names apart by their order. Taking the first match for
  // both would give FOwnEmpId 42 instead of 0.
  EXPECT_EQ(back->FEmpId, 42);
  EXPECT_EQ(back->FOwnEmpId, 0);
  EXPECT_EQ(Marshalled(*back), golden);
}

// An enumeration travels as its name, and an id and name pair as a bare two-element array such as
// [10,"1"], without the type and id that objects carry.
TEST(MarshalGoldenTest, EnumerationsAndIdNamePairs) {
  TWebLoginInputData login;
  login.FUserName = "user";
  login.FWebAppType = watPerformance;
  const std::string login_golden =
      R"({"type":"KavetWebIO.TWebLoginInputData","id":1,"fields":{"FAppId":"","FDbId":0,)"
      R"("FGetRelatedEntities":false,"FDbConfigId":0,"FUserName":"user","FPassword":"",)"
      R"("FWebAppType":"watPerformance"}})";
  EXPECT_EQ(Marshalled(login), login_golden);
  EXPECT_EQ(ReadBack<TWebLoginInputData>(login_golden)->FWebAppType, watPerformance);

  TKavetWebInfoInputData info;
  info.FPortalUrl = "https://p/";
  info.FDBAliases = {TIdNamePair::Define(10, "1"), TIdNamePair::Define(20, "2")};
  const std::string info_golden =
      R"({"type":"KavetWebInfoInputData.TKavetWebInfoInputData","id":1,"fields":{"FAppId":"",)"
      R"("FDbId":0,"FGetRelatedEntities":false,"FDbConfigId":0,"FPortalUrl":"https://p/",)"
      R"("FPerformanceReviewUrl":"","FDBAliases":[[10,"1"],[20,"2"]]}})";
  EXPECT_EQ(Marshalled(info), info_golden);
  EXPECT_EQ(ReadBack<TKavetWebInfoInputData>(info_golden)->FDBAliases, info.FDBAliases);
}

// One field that cannot be marshalled refuses the whole object, even though the test sets nothing
// in it. The message names the class and the field, which is how to find the cause.
TEST(MarshalGoldenTest, AClassHoldingASetDoesNotTravel) {
  TLeaveRequestInputData input;
  try {
    Marshalled(input);
    ADD_FAILURE() << "no error";
  } catch (const dbx::EConversionError& e) {
    EXPECT_EQ(e.Message(),
              "Cannot marshal TLeaveRequestInputData.FEmpAbsListOptions: a set field cannot be "
              "marshalled");
  }
}

}  // namespace
}  // namespace kavet
