/*
 * Pins the clock to a chosen moment, then checks its own readings and the SQL date filter built
 * from today's date.
 */
#include "web_model/clock/today_clock.h"

#include <gtest/gtest.h>

#include <cmath>

#include "web_model/dataset_tools/web_portal_common.h"

namespace kavet {
namespace {

TEST(TodayClock, FixedForAScopeThenTheMachineClockAgain) {
  {
    TScopedTodayClock clock(rtl::EncodeDateTime(2024, 5, 14, 16, 30, 0, 0));
    EXPECT_EQ(TTodayClock::Now(), rtl::EncodeDateTime(2024, 5, 14, 16, 30, 0, 0));
    EXPECT_EQ(TTodayClock::Today(), rtl::EncodeDate(2024, 5, 14));
  }
  // Back on the machine's clock: within a minute of the runtime's own time.
  EXPECT_LT(std::fabs(TTodayClock::Now() - rtl::Now()), 1.0 / 1440);
}

TEST(TodayClock, TheEmployeeListPeriodRunsFromTodayToTheMonthsEnd) {
  // A minute before midnight still counts as 10 February, and 2024 is a leap year, so the period
  // ends on the 29th.
  TScopedTodayClock clock(rtl::EncodeDateTime(2024, 2, 10, 23, 59, 0, 0));
  EXPECT_EQ(TWebPortalCommon::SQLAppQuitFilter(false, 1990, false),
            "(Employees.QuitDate>'10.02.2024' or Employees.QUITDATE is null) and "
            "(Employees.APPDATE<='29.02.2024')");
}

}  // namespace
}  // namespace kavet
