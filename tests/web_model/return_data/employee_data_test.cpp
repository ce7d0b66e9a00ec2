/*
 * Checks how employee records become the portal's JSON and how the server's marshalled form
 * becomes employee objects again. The writing tests share one filled sample and a fixture that
 * pins the local time zone, because the offset in each written date depends on it. Output is
 * compared as whole text, so member order and escaping count as part of the contract. The last
 * test goes the other way, from marshalled text to objects, and needs no zone since it compares
 * plain date numbers.
 */
#include "web_model/return_data/employee_data.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/dbx/json_marshal.h"
#include "platform/json/json_parser.h"
#include "tests/support/scoped_time_zone.h"

namespace kavet {
namespace {

// Sofia: two hours east of UTC in winter, three in summer.
class SofiaTime : public ::testing::Test {
 private:
  // POSIX zone rules write the offset with the sign reversed, so -2 means UTC+2. Summer time runs
  // from the last Sunday of March at 3:00 to the last Sunday of October at 4:00. Tests that expect
  // an offset must use this fixture, or the result would follow the machine's own zone.
  testing_support::ScopedTimeZone zone_{"EET-2EEST,M3.5.0/3,M10.5.0/4"};
};

// Leaves FQuitDate, FDocDate and several second-language names unset on purpose: the tests rely on
// them to show that an empty date becomes null while an empty string is still written as "".
std::unique_ptr<TEmployeeData> Employee() {
  auto employee = std::make_unique<TEmployeeData>();
  employee->FId = 17;
  employee->FFirstName = "Иван";
  employee->FSecondName = "Петров";
  employee->FThirdName = "Иванов";
  employee->FOfficeNumber = "12";
  employee->FEmail = "ivan@example.bg";
  employee->FOfficePhone = "02/123";
  employee->FUnitIdx = 4;
  employee->FUnitName = "ИТ";
  employee->FAppDate = rtl::EncodeDate(2024, 3, 15);
  employee->FProfId = 9;
  employee->FDocValidFromDate = rtl::EncodeDateTime(2024, 7, 1, 8, 30, 0, 0);
  employee->FClassId = 2;
  employee->FProfName = "Програмист";
  employee->FFirstName2 = "Ivan";
  employee->FUnitName2 = "IT";
  auto mail = std::make_unique<TAdditionalEmail>();
  mail->FEmail = "i@home.bg";
  mail->FEmailType = 1;
  employee->AddAdditionalMail(std::move(mail));
  employee->FUnitParam = 3;
  return employee;
}

TEST_F(SofiaTime, EmployeeDatesCarryTheOffsetOfTheirDayAndEmptyDatesAreNull) {
  // March 15 is before the change to summer time: +02:00; July 1: +03:00.
  EXPECT_EQ(Employee()->ToJson().ToJSON(),
            R"({"id":17,"firstName":"\u0418\u0432\u0430\u043D",)"
            R"("secondName":"\u041F\u0435\u0442\u0440\u043E\u0432",)"
            R"("thirdName":"\u0418\u0432\u0430\u043D\u043E\u0432","officeNumber":"12",)"
            R"("email":"ivan@example.bg","officePhone":"02\/123","unitIdx":4,)"
            R"("unitName":"\u0418\u0422","appDate":"2024-03-15T00:00:00.000+02:00",)"
            R"("quitDate":null,"profId":9,"docDate":null,)"
            R"("docValidFromDate":"2024-07-01T08:30:00.000+03:00","classId":2,)"
            R"("profName":"\u041F\u0440\u043E\u0433\u0440\u0430\u043C\u0438\u0441\u0442",)"
            R"("firstName2":"Ivan","secondName2":"","thirdName2":"","profName2":"",)"
            R"("unitName2":"IT","additionalEmails":[{"email":"i@home.bg","emailType":1}],)"
            R"("unitParam":3})");
}

// The limit is one whole day, not zero: 0.5 is a time without a day and counts as empty.
TEST_F(SofiaTime, OnlyDatesBelowOneAreNull) {
  auto employee = Employee();
  employee->FQuitDate = 0.5;                           // below 1.0: null
  employee->FDocDate = rtl::EncodeDate(2040, 12, 31);  // a real date, not empty here
  const json::Value json = employee->ToJson();
  EXPECT_TRUE(json.At("quitDate").IsNull());
  EXPECT_EQ(json.At("docDate").AsString(), "2040-12-31T00:00:00.000+02:00");
}

// Both employees have id 17, so duplicates are accepted and the lookup returns the earlier one.
// The raw pointer stays usable after the move because the collection takes over the same object.
TEST_F(SofiaTime, CollectionFindsTheFirstEmployeeOfAnIdAndWritesAnArray) {
  TEmployeesCollection employees;
  EXPECT_EQ(employees.ToJson().ToJSON(), "[]");
  auto first = Employee();
  TEmployeeData* first_raw = first.get();
  employees.AddEmployee(std::move(first));
  employees.AddEmployee(Employee());
  EXPECT_TRUE(employees.Contains(17));
  EXPECT_FALSE(employees.Contains(18));
  EXPECT_EQ(employees.GetEmployee(17), first_raw);
  EXPECT_EQ(employees.GetEmployee(18), nullptr);
  EXPECT_EQ(employees.ToJson().Count(), 2u);
}

// Dates travel here as day numbers: 45366 is 2024-03-15, counted from 1899-12-30. Nested objects
// each carry their own type name and id.
TEST(EmployeesCollection, ReadsTheServersMarshalledForm) {
  const auto employees = dbx::TJSONUnMarshal().UnmarshalAs<TEmployeesCollection>(json::Parse(
      R"({"type":"EmployeesCollectionReturnData.TEmployeesCollection","id":1,"fields":{)"
      R"("FCollection":[{"type":"EmployeesCollectionReturnData.TEmployeeData","id":2,)"
      R"("fields":{"FId":5,"FFirstName":"Ana","FAppDate":45366,"FAdditionalEmails":[)"
      R"({"type":"EmployeesCollectionReturnData.TAdditionalEmail","id":3,)"
      R"("fields":{"FEmail":"a@b.bg","FEmailType":2}}]}}]}})"));
  ASSERT_EQ(employees->FCollection.size(), 1u);
  const TEmployeeData& ana = *employees->FCollection[0];
  EXPECT_EQ(ana.FId, 5);
  EXPECT_EQ(ana.FFirstName, "Ana");
  EXPECT_EQ(ana.FAppDate, rtl::EncodeDate(2024, 3, 15));
  ASSERT_EQ(ana.FAdditionalEmails.size(), 1u);
  EXPECT_EQ(ana.FAdditionalEmails[0]->FEmailType, 2);
}

}  // namespace
}  // namespace kavet
