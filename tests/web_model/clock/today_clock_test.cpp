#include "web_model/clock/today_clock.h"

#include <gtest/gtest.h>

#include <cmath>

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

}  // namespace
}  // namespace kavet
