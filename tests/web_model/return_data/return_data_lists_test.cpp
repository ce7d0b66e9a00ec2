/*
 * Covers the list-shaped return data: employees with their managers, list items, substitutes, and
 * the leave balances added for the coming period. The JSON tests compare exact text, which fixes
 * when an unset member is dropped and when it is written empty. The leave tests feed a small
 * in-memory table and a prepared list of this year's entries into one call, under a clock set to a
 * chosen day. The month of that clock decides whether an existing entry is removed before the new
 * rows count as next year's.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/dataset/dataset.h"
#include "platform/dbx/rest_json.h"
#include "platform/rtl/exceptions.h"
#include "web_model/clock/today_clock.h"
#include "web_model/input_data/input_items.h"
#include "web_model/return_data/employee_substitutes_return_data.h"
#include "web_model/return_data/employees_and_managers.h"
#include "web_model/return_data/leaves_status.h"

namespace kavet {
namespace {

// Two rules for missing values meet here. An employee's own strings are written as "" when absent,
// while a manager record omits them, so the manager with id 8 comes back as {"iDX":8} alone.
TEST(EmployeesAndManagers, ReadFromServerTextAndWrittenForThePortal) {
  TEmployeesAndManagersCollection collection;
  collection.FromJsonString(
      R"([{"empId":5,"firstName":"Иван","secondName":"П.","thirdName":"Иванов",)"
      R"("empManagers":[{"iDX":7,"managerName":"Мария Петрова","priority":1},{"iDX":8}]},)"
      R"({"empId":6,"firstName":"Ana"}])");
  ASSERT_EQ(collection.FCollection.size(), 2u);
  EXPECT_EQ(collection.FCollection[0]->FEmpManagers->Count(), 2);
  EXPECT_EQ(collection.FCollection[0]->FEmpManagers->Records(0)->ManagerName()->GetValue(),
            "Мария Петрова");
  // Input without "empManagers" still gives an empty collection rather than null, so callers can
  // count it directly.
  ASSERT_NE(collection.FCollection[1]->FEmpManagers, nullptr);
  EXPECT_EQ(collection.FCollection[1]->FEmpManagers->Count(), 0);

  EXPECT_EQ(
      collection.ToJsonString(),
      R"([{"empId":5,"firstName":"\u0418\u0432\u0430\u043D","secondName":"\u041F.",)"
      R"("thirdName":"\u0418\u0432\u0430\u043D\u043E\u0432","empManagers":[{"iDX":7,)"
      R"("managerName":"\u041C\u0430\u0440\u0438\u044F \u041F\u0435\u0442\u0440\u043E\u0432\u0430",)"
      R"("priority":1},{"iDX":8}]},)"
      R"({"empId":6,"firstName":"Ana","secondName":"","thirdName":"","empManagers":[]}])");
}

// Passing false builds the entry without its manager collection; the writer must then produce []
// and not null or a missing member.
TEST(EmployeesAndManagers, AnEntryWithoutAManagerCollectionStillWritesAnArray) {
  TEmployeesAndManagersCollection collection;
  collection.Add(std::make_unique<TEmployeesAndManagers>(false));
  EXPECT_EQ(collection.ToJsonString(),
            R"([{"empId":0,"firstName":"","secondName":"","thirdName":"","empManagers":[]}])");
  EXPECT_EQ(TEmployeesAndManagersCollection().ToJsonString(), "[]");
}

// Valid JSON of the wrong shape and text that cannot be parsed both raise, and neither leaves a
// partly filled collection behind.
TEST(EmployeesAndManagers, TextThatIsNoArrayRaises) {
  TEmployeesAndManagersCollection collection;
  EXPECT_THROW(collection.FromJsonString(R"({"empId":5})"), rtl::EJSONException);
  EXPECT_THROW(collection.FromJsonString("not json"), rtl::Exception);
  EXPECT_TRUE(collection.FCollection.empty());
}

// Presence depends on whether a value was assigned, not on its size: FIntParam = 0 is written as
// "intParam":0, while before the assignment the member is absent.
TEST(ListItem, OptionalMembersOnlyWithAValue) {
  TListItem item;
  item.FId = 7;
  item.FListId = 2;
  item.FName = "Отдел";
  EXPECT_EQ(item.ToJsonString(),
            R"({"id":7,"listId":2,"itemName":"\u041E\u0442\u0434\u0435\u043B"})");
  item.FName2 = "Department";
  item.FValue = 1.25;
  item.FIntParam = 0;
  item.FExtId = "D/1";
  EXPECT_EQ(item.ToJsonString(),
            R"({"id":7,"listId":2,"itemName":"\u041E\u0442\u0434\u0435\u043B",)"
            R"("itemName2":"Department","value":1.25,"intParam":0,"extId":"D\/1"})");
}

// No zone fixture is needed, since this writer puts the stored date out unchanged with a Z. Empty
// lists are written as [] rather than left out.
TEST(EmployeeSubstitutesReturnData, TwoArraysOfTransferObjects) {
  TGetEmployeeSubstitutesReturnData data;
  EXPECT_EQ(dbx::TRestJson::ObjectToJsonString(data), R"({"empSubst":[],"empPersSubst":[]})");
  auto subst = std::make_unique<TEmpSubst>();
  subst->Id = 4;
  subst->QuitDate = rtl::EncodeDate(2024, 1, 31);
  data.FEmpSubst.push_back(std::move(subst));
  EXPECT_EQ(dbx::TRestJson::ObjectToJsonString(data),
            R"({"empSubst":[{"id":4,"empFirstName":"","empSecondName":"","empThirdName":"",)"
            R"("quitDate":"2024-01-31T00:00:00.000Z","email":"","unitId":0,"empFirstName2":"",)"
            R"("empSecondName2":"","empThirdName2":"","hasPortalUser":false}],"empPersSubst":[]})");
}

// The next period's rows as the query would deliver them. Fields must be defined before
// CreateDataSet, and each AppendRecord lists its values in that same order. The type-3 row sits in
// the middle so that a lookup which simply took the first or the last row would be noticed.
std::unique_ptr<dataset::TMemTable> NextPeriodRows() {
  auto rows = std::make_unique<dataset::TMemTable>();
  for (const char* name : {"SumIdx", "SUMNO", "AbsSumType"}) {
    rows->FieldDefs().Add(name, dataset::ftInteger);
  }
  for (const char* name : {"MaxDays", "Used", "Payed"}) {
    rows->FieldDefs().Add(name, dataset::ftFloat);
  }
  rows->CreateDataSet();
  rows->AppendRecord({31, 1, 1, 20.0, 0.0, 0.0});
  rows->AppendRecord({33, 3, 3, 10.0, 2.0, 1.5});  // the students' sum
  rows->AppendRecord({35, 5, 1, 5.0, 0.0, 0.0});   // a later row of another type
  return rows;
}

// Builds four entries for sums 31, 33, 33 and 35. Sum 33 appears twice so that a test can tell
// which of the two was removed: AbsSumNo holds 0 to 3, the list's size before each entry is added.
TLeavesStatusList ThisYear(int year) {
  TLeavesStatusList list;
  for (int sum : {31, 33, 33, 35}) {
    auto status = std::make_unique<TLeavesStatus>();
    status->AbsSumId = sum;
    status->Year = year;
    status->AbsSumNo = static_cast<int>(list.size());  // marks the position
    list.push_back(std::move(status));
  }
  return list;
}

// Samples both sides of the switches: students are asked about in July and September but not in
// May or October, and next year's status is wanted in December.
TEST(NextPeriodLeavesStatus, WhichMonthsAskForWhat) {
  const struct {
    int month;
    bool next_year, students;
  } cases[] = {
      {5, false, false}, {7, false, true}, {9, false, true}, {10, false, false}, {12, true, false}};
  for (const auto& c : cases) {
    TScopedTodayClock clock(rtl::EncodeDate(2024, c.month, 10));
    EXPECT_EQ(TGetEmployeeAbsStatusReturnData::WantsNextYearStatus(), c.next_year) << c.month;
    EXPECT_EQ(TGetEmployeeAbsStatusReturnData::MayWantStudentStatus(), c.students) << c.month;
  }
}

// Four entries plus three rows minus one removed gives six. The survivors keep their order in
// places 0 to 2 and the new rows follow in 3 to 5, so place 4 is the row of sum 33.
TEST(NextPeriodLeavesStatus, SeptemberReplacesThisYearsEntryOfTheTypeThreeSum) {
  TScopedTodayClock clock(rtl::EncodeDate(2024, 9, 2));
  TLeavesStatusList list = ThisYear(2024);
  auto rows = NextPeriodRows();
  TGetEmployeeAbsStatusReturnData::AddNextPeriodStatus(*rows, list);
  // The last 2024 entry of sum 33 (position 2) is gone, not one of sum 35.
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(list[0]->AbsSumId, 31);
  EXPECT_EQ(list[1]->AbsSumId, 33);
  EXPECT_EQ(list[1]->AbsSumNo, 1);
  EXPECT_EQ(list[2]->AbsSumId, 35);
  EXPECT_EQ(list[2]->Year, 2024);
  EXPECT_EQ(list[4]->AbsSumId, 33);
  EXPECT_EQ(list[4]->Year, 2025);
  // The balance is what remains of the maximum after used and paid days: 10 - 2 - 1.5 = 6.5.
  EXPECT_DOUBLE_EQ(list[4]->DaySum, 6.5);
}

TEST(NextPeriodLeavesStatus, DecemberAddsNextYearAndReplacesTheTypeThreeSum) {
  TScopedTodayClock clock(rtl::EncodeDate(2024, 12, 20));
  TLeavesStatusList list = ThisYear(2024);
  auto rows = NextPeriodRows();
  TGetEmployeeAbsStatusReturnData::AddNextPeriodStatus(*rows, list);
  // December is above 8 too: the type-3 sum's entry of this year goes.
  ASSERT_EQ(list.size(), 6u);
  // Place 5 is the last row, sum 35, whose SUMNO of 5 is carried over as AbsSumNo.
  EXPECT_EQ(list[5]->Year, 2025);
  EXPECT_EQ(list[5]->AbsSumNo, 5);
}

// August is the last month without a removal: 4 + 3 = 7 entries. The rows are still appended, so
// the call itself does not check whether the month asks for them.
TEST(NextPeriodLeavesStatus, BeforeSeptemberNothingIsRemoved) {
  TScopedTodayClock clock(rtl::EncodeDate(2024, 8, 20));
  TLeavesStatusList list = ThisYear(2024);
  auto rows = NextPeriodRows();
  TGetEmployeeAbsStatusReturnData::AddNextPeriodStatus(*rows, list);
  EXPECT_EQ(list.size(), 7u);
}

}  // namespace
}  // namespace kavet
