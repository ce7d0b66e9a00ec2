// The simulator's methods with real behaviour, called through the typed
// clients over loopback: opening a database, the dates and calendars, the
// document numbers, the portal login, the unit list and the company.

#include <gtest/gtest.h>

#include "platform/dataset/dataset.h"
#include "platform/json/json_parser.h"
#include "platform/rtl/datetime.h"
#include "tests/appserver_client/proxies/simulator_client_fixture.h"

namespace kavet {
namespace {

class SimDemoMethodsTest : public SimulatorClientTest {
 protected:
  // Fixes the server's clock before the manager connects, so the expected dates don't depend on
  // the day the tests run. 46373 counts days from 30 December 1899.
  void BeforeConnect() override {
    // 17 December 2026, a Thursday.
    simulator_.Store().SetSetting("server_date", "46373");
  }
};

TEST_F(SimDemoMethodsTest, OpensKnownDatabasesAndInitialisesThem) {
  // Starts non-empty to show that a successful open clears it. An unknown database raises instead
  // of reporting through this argument.
  std::string message = "x";
  hub_->GetAdministratorDataSnap()->OpenDatabase(2, message, false);
  EXPECT_EQ(message, "");
  EXPECT_EQ(Raised([&] { hub_->GetAdministratorDataSnap()->OpenDatabase(99, message, false); }),
            "Базата с номер 99 не е намерена");
  const rtl::TDateTime today = hub_->GetCalendarDataSnap()->GetKavetServerDate();
  EXPECT_EQ(today, 46373);
  EXPECT_EQ(hub_->GetCalculationsDataSnap()->InitGlobals(1, today), "");
  // With the server date at 17 December 2026, the salary date is the last day of the month before.
  EXPECT_EQ(hub_->GetCalendarDataSnap()->GetKavetSalaryDate(), rtl::EncodeDate(2026, 11, 30));
}

TEST_F(SimDemoMethodsTest, CalendarsHaveTheMonthsDaysWithWeekendsAndHolidays) {
  auto days = std::make_unique<TDayCalendarArrayWrapper>();
  // The month comes before the year here, while GetExpandedMonthlyEmplCalendar below takes the
  // year first.
  hub_->GetCalendarDataSnap()->GetCalendar(-1, 12, 2026, 0, days);
  ASSERT_NE(days, nullptr);
  ASSERT_EQ(days->Count(), 31u);
  // The index is the day of the month less one, so december[4] is the 5th and december[23] the
  // 24th.
  const auto& december = days->ToArray();
  EXPECT_TRUE(december[0].IsWorkDay) << "Tuesday 1 December";
  EXPECT_FALSE(december[4].IsWorkDay) << "Saturday 5 December";
  // A weekend is free without being a holiday. 24 December 2026 is a Thursday, so there it is the
  // holiday that makes the day free.
  EXPECT_FALSE(december[4].IsHoliday);
  EXPECT_TRUE(december[23].IsHoliday) << "24 December";
  EXPECT_FALSE(december[23].IsWorkDay);
  EXPECT_EQ(december[0].ShiftNo, 1);

  auto employee = std::make_unique<TExpandedDayCalendarArrayWrapper>();
  hub_->GetCalendarDataSnap()->GetExpandedMonthlyEmplCalendar(17, 2026, 3, employee);
  ASSERT_NE(employee, nullptr);
  ASSERT_EQ(employee->Count(), 31u);
  const auto& march = employee->ToArray();
  EXPECT_TRUE(march[2].IsHoliday) << "3 March";
  // 3 March 2026 is a Tuesday, so the zero hours come from the holiday and not from a weekend; the
  // next day is back to eight.
  EXPECT_EQ(march[2].WorkDH, 0);
  EXPECT_TRUE(march[3].IsActive);
  EXPECT_EQ(march[3].WorkDH, 8) << "Wednesday 4 March";

  employee = std::make_unique<TExpandedDayCalendarArrayWrapper>();
  EXPECT_EQ(Raised([&] {
              hub_->GetCalendarDataSnap()->GetExpandedMonthlyEmplCalendar(17, 2026, 13, employee);
            }),
            "Невалиден месец 13.2026");
}

// Each pair of serial and unit has a counter of its own. Unit 4 gets 1 and then 2 for serial 21,
// and unit 2 starts at 1 again for the same serial. The text form is the unit, a dash and the
// number padded to six digits.
TEST_F(SimDemoMethodsTest, DocumentNumbersCountPerSerialAndUnit) {
  auto others = hub_->GetOthersDataSnap();
  const int32_t unit = others->GetUnit(18, false);
  EXPECT_EQ(unit, 4);
  auto first = others->GetSerial(21, unit, true, 0);
  auto second = others->GetSerial(21, unit, true, 0);
  auto other_unit = others->GetSerial(21, 2, true, 0);
  EXPECT_EQ(first->FValue, 1);
  EXPECT_EQ(first->FStrValue, "4-000001");
  EXPECT_EQ(second->FValue, 2);
  EXPECT_EQ(other_unit->FValue, 1);
  EXPECT_EQ(Raised([&] { others->GetUnit(404, false); }), "Служител с номер 404 не е намерен");
}

TEST_F(SimDemoMethodsTest, PortalLoginAnswersTheUserWithRolesPerApplication) {
  auto portal = hub_->GetWebPortalDataSnap();
  TPortalLoginInputData login(1, 0, "ivan.petrov", "portal-demo-1", watPortal);
  auto answer = portal->LoginWebUser(&login);
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer->FEmpId, 17);
  EXPECT_EQ(answer->FDisplayName, "Иван Петров");
  EXPECT_EQ(answer->FCompanyName, "Кавет Демо ООД");
  EXPECT_EQ(answer->FPortalUserId, 501);
  EXPECT_EQ(answer->FRoles->FPortalRoles, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(answer->FRoles->FPerformanceReviewRoles, (std::vector<int32_t>{8}));
  EXPECT_EQ(answer->FErrorCode, 0);

  // Differs from the first login only in the password. The refusal is an ordinary answer, not an
  // exception: error code 1, employee 0, and a roles object that is still there with an empty
  // portal list.
  TPortalLoginInputData wrong(1, 0, "ivan.petrov", "portal-demo-2", watPortal);
  answer = portal->LoginWebUser(&wrong);
  EXPECT_EQ(answer->FEmpId, 0);
  EXPECT_EQ(answer->FErrorCode, 1);
  EXPECT_EQ(answer->FErrorMessage, "Грешно потребителско име или парола!");
  EXPECT_TRUE(answer->FRoles->FPortalRoles.empty());
}

TEST_F(SimDemoMethodsTest, UnitListGivesTheSubUnitsToTheAskedDepth) {
  auto portal = hub_->GetWebPortalDataSnap();
  // GetUnitList returns the units as JSON elements without the surrounding brackets, so they are
  // added before parsing. A unit with nothing below it gives an empty text, which the last check
  // compares directly.
  json::Value all = json::Parse("[" + portal->GetUnitList(1, 4, 0) + "]");
  ASSERT_EQ(all.Count(), 4u) << "every unit below the first";
  // A last argument of 1 stops at the direct sub-units, while 0 above went all the way down: four
  // units lie below the first, but only two directly. With 64 added the unit itself comes first,
  // which makes three.
  json::Value one_level = json::Parse("[" + portal->GetUnitList(1, 4 | 64, 1) + "]");
  ASSERT_EQ(one_level.Count(), 3u) << "the unit itself and its two sub-units";
  EXPECT_EQ(one_level.Elements()[0].At("name").AsString(), "Управление");
  EXPECT_EQ(one_level.Elements()[2].At("id").AsInt64(), 3);
  EXPECT_EQ(portal->GetUnitList(4, 4, 0), "") << "a unit without sub-units";
}

TEST_F(SimDemoMethodsTest, CompanyInfoIsTheServersJsonText) {
  json::Value company = json::Parse(hub_->GetWebPortalDataSnap()->GetCompanyInfo());
  EXPECT_EQ(company.At("name").AsString(), "Кавет Демо ООД");
  EXPECT_EQ(company.At("name2").AsString(), "Kavet Demo Ltd");
  // The salary month travels as text, a UTC timestamp at midnight of the month's last day.
  EXPECT_EQ(company.At("salaryMonth").AsString(), "2026-11-30T00:00:00.000Z");
  EXPECT_EQ(company.At("dbId").AsInt64(), 1);
  EXPECT_EQ(company.At("customerId").AsInt64(), 1001);
}

TEST_F(SimDemoMethodsTest, ApplySelectionGivesTheSelectedEmployeesAsADataset) {
  auto selections = hub_->GetSelectionsDataSnap();
  // Starts at a value the selection can't give, so the 1 below must have been written by the call.
  int32_t count = 99;
  auto stream = selections->ApplySelection(2, "", 5, 46373, "", "", 2, count);
  EXPECT_EQ(count, 1);
  dataset::TMemTable table;
  // Reading the stream back into a table checks the field names and values as well as the count.
  table.LoadFromStream(*stream);
  ASSERT_EQ(table.RecordCount(), 1);
  EXPECT_EQ(table.FieldByName("Id").AsInteger(), 18);
  EXPECT_EQ(table.FieldByName("FirstName").AsString(), "Мария");
  EXPECT_EQ(table.FieldByName("UnitName").AsString(), "Цех 1");
  EXPECT_EQ(Raised([&] { selections->ApplySelection(99, "", 5, 46373, "", "", 2, count); }),
            "Селекция с номер 99 не е намерена");
}

}  // namespace
}  // namespace kavet
