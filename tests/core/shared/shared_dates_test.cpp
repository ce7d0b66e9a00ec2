/*
 * Checks the month-end calculation and the process-wide date format.
 */
#include "core/shared/shared_dates.h"

#include <gtest/gtest.h>

namespace kavet {
namespace {

TEST(SharedDates, LastDayOfMonth) {
  // 1900 is not a leap year but 2000 is. The last two rows carry a time of day, which the result
  // drops. The 1899 date lies before day zero of TDateTime, so its serial value is negative.
  struct Case {
    rtl::TDateTime date;
    rtl::TDateTime last;
  } cases[] = {
      {rtl::EncodeDate(2024, 2, 10), rtl::EncodeDate(2024, 2, 29)},
      {rtl::EncodeDate(2023, 2, 1), rtl::EncodeDate(2023, 2, 28)},
      {rtl::EncodeDate(1900, 2, 15), rtl::EncodeDate(1900, 2, 28)},
      {rtl::EncodeDate(2000, 2, 15), rtl::EncodeDate(2000, 2, 29)},
      {rtl::EncodeDate(2024, 4, 30), rtl::EncodeDate(2024, 4, 30)},
      {rtl::EncodeDateTime(2024, 12, 31, 23, 59, 59, 999), rtl::EncodeDate(2024, 12, 31)},
      {rtl::EncodeDateTime(1899, 12, 1, 6, 0, 0, 0), rtl::EncodeDate(1899, 12, 31)},
  };
  for (const auto& c : cases) EXPECT_EQ(LastDayOfMonth(c.date), c.last) << c.date;
}

TEST(SharedDates, ProcessDateFormat) {
  rtl::TFormatSettings& settings = rtl::ProcessFormatSettings();
  // The settings are shared by the whole process, so they are saved here and put back at the end
  // for the tests that follow.
  const rtl::TFormatSettings saved = settings;
  settings.ShortDateFormat = "M/d/yyyy";
  settings.DateSeparator = '/';
  settings.DecimalSeparator = ',';
  InitProcessDateFormat();
  EXPECT_EQ(settings.ShortDateFormat, "dd.MM.yyyy");
  EXPECT_EQ(settings.DateSeparator, '.');
  EXPECT_EQ(settings.DecimalSeparator, '.');
  rtl::TDateTime value = 0;
  ASSERT_TRUE(rtl::TryStrToDate("01.03.2024", value));
  // "ddddd" stands for the short date format, so this goes through the pattern just set.
  EXPECT_EQ(rtl::FormatDateTime("ddddd", value), "01.03.2024");
  settings = saved;
}

}  // namespace
}  // namespace kavet
