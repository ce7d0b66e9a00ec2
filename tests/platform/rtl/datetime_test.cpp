/*
 * Pins down date-times held as a double: whole days counted from 1899-12-30, with the time of day
 * as the fraction. The tests move between that number and calendar parts, formatted text, ISO 8601
 * text, Unix seconds and the local clock, mostly by converting there and back. Before the base day
 * the fraction still counts forward in time although the number is negative, so many cases sit on
 * that side. The Try functions report failure by returning false and leave their output alone,
 * while the Encode functions throw.
 */
#include "platform/rtl/datetime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>

#include "platform/rtl/exceptions.h"
#include "tests/support/scoped_time_zone.h"

namespace rtl {
namespace {

// The serial -1.25 shows the rule for negative values: the whole part -1 names 29 December 1899,
// and the size of the fraction, 0.25, is 06:00 on that day. It is not a quarter of a day before
// the 29th.
TEST(DateTime, EncodesKnownSerialNumbers) {
  struct Case {
    int y, m, d, h, n, s, z;
    double serial;
  } cases[] = {
      {1899, 12, 30, 0, 0, 0, 0, 0.0},     {1900, 1, 1, 0, 0, 0, 0, 2.0},
      {1970, 1, 1, 0, 0, 0, 0, 25569.0},   {2000, 1, 1, 12, 0, 0, 0, 36526.5},
      {2024, 2, 29, 6, 0, 0, 0, 45351.25}, {1899, 12, 29, 6, 0, 0, 0, -1.25},
      {1, 1, 1, 0, 0, 0, 0, -693593.0},    {9999, 12, 31, 0, 0, 0, 0, 2958465.0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(EncodeDateTime(c.y, c.m, c.d, c.h, c.n, c.s, c.z), c.serial) << c.serial;
    DateParts p = DecodeDateTime(c.serial);
    EXPECT_EQ((std::array{p.year, p.month, p.day, p.hour, p.minute, p.second, p.msec}),
              (std::array{c.y, c.m, c.d, c.h, c.n, c.s, c.z}))
        << c.serial;
  }
  // Days of the week run from 1 for Sunday to 7 for Saturday.
  EXPECT_EQ(DecodeDateTime(EncodeDate(2024, 3, 1)).day_of_week, 6);  // a Friday
  EXPECT_EQ(DecodeDateTime(0).day_of_week, 7);                       // a Saturday
}

// A step of seven days samples one day a week across the calendar, which is still over half a
// million dates.
TEST(DateTime, EveryDayRoundTripsThroughDecode) {
  for (int serial = -693593; serial <= 2958465; serial += 7) {
    DateParts p = DecodeDateTime(serial);
    TDateTime back;
    ASSERT_TRUE(TryEncodeDate(p.year, p.month, p.day, back)) << serial;
    // Exact comparison is fine here, as whole day numbers of this size have no rounding in a
    // double.
    ASSERT_EQ(back, serial);
  }
  // Every millisecond of a day survives, also on the negative side.
  for (int ms = 0; ms < 86400000; ms += 86399) {
    // Splits a millisecond count into clock parts: 86399 becomes 0 h, 1 min, 26 s and 399 ms. The
    // loop's odd step makes the parts vary together.
    const TDateTime t = EncodeTime(ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
    for (TDateTime date : {EncodeDate(2024, 3, 1), EncodeDate(1800, 6, 15)}) {
      // For a day before the base the time is subtracted, because the fraction adds to the
      // magnitude: day -5 at noon is -5.5.
      DateParts p = DecodeDateTime(date >= 0 ? date + t : date - t);
      ASSERT_EQ(((p.hour * 60 + p.minute) * 60 + p.second) * 1000 + p.msec, ms);
    }
  }
}

TEST(DateTime, RejectsInvalidDatesAndTimes) {
  // A marker value: the check after both loops shows that none of the failed calls wrote to it.
  TDateTime value = 42;
  for (auto [y, m, d] : {std::array{2023, 2, 29},
                         {2024, 13, 1},
                         {2024, 0, 1},
                         {2024, 4, 31},
                         {0, 1, 1},
                         {10000, 1, 1},
                         {2024, 1, 0}}) {
    EXPECT_FALSE(TryEncodeDate(y, m, d, value)) << y << "-" << m << "-" << d;
    EXPECT_THROW(EncodeDate(y, m, d), EConvertError);
  }
  for (auto [h, n, s, z] :
       {std::array{24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000}, {-1, 0, 0, 0}}) {
    EXPECT_FALSE(TryEncodeTime(h, n, s, z, value));
    EXPECT_THROW(EncodeTime(h, n, s, z), EConvertError);
  }
  EXPECT_EQ(value, 42);
  // Values no date can stand for decode to zeros rather than failing.
  for (double bad : {1e300, -1e300, std::numeric_limits<double>::quiet_NaN()}) {
    // Infinite-looking sizes and NaN must be caught before any conversion to an integer, which
    // would be undefined in C++. Year 0 is outside the valid range, so it cannot be mistaken for a
    // real date.
    EXPECT_EQ(DecodeDateTime(bad).year, 0);
    EXPECT_EQ(DateToISO8601(bad), "0000-00-00T00:00:00.000Z");
  }
}

TEST(DateTime, CalendarHelpers) {
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_TRUE(IsLeapYear(2024));
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_FALSE(IsLeapYear(2023));
  EXPECT_EQ(DaysInMonth(2024, 2), 29);
  EXPECT_EQ(DaysInMonth(2023, 2), 28);
  EXPECT_EQ(DaysInMonth(2023, 12), 31);
  EXPECT_EQ(DaysInMonth(2023, 13), 0);
  EXPECT_EQ(DateOf(45351.75), 45351.0);
  EXPECT_DOUBLE_EQ(TimeOf(45351.75), 0.75);
  // The millisecond rounding carries into the next day.
  DateParts p = DecodeDateTime(EncodeDate(2024, 1, 1) + 0.99999999999);
  // The time is under a microsecond short of midnight, so it rounds to 24:00:00.000. That must
  // become 00:00 on the 2nd, not hour 24 on the 1st.
  EXPECT_EQ((std::array{p.day, p.hour, p.msec}), (std::array{2, 0, 0}));
}

// The cases cover rules that depend on context. "mm" is the month unless an hour came before it,
// while "nn" is minutes anywhere. An am/pm mark anywhere in the pattern turns the hours to a
// 12-hour clock, so 20:05 prints as 8:05 and 00:30 as 12. "c" leaves out a time of zero, and an
// empty pattern acts like "c". Quoted text is copied, even when the closing quote is absent.
TEST(DateTime, FormatsTheSystemsPatterns) {
  TFormatSettings settings;  // "dd.MM.yyyy", '.' and ':'
  const TDateTime morning = EncodeDateTime(2024, 3, 1, 8, 5, 9, 7);
  const TDateTime evening = EncodeDateTime(2024, 3, 1, 20, 5, 9, 7);
  struct Case {
    const char* pattern;
    TDateTime value;
    const char* expected;
  } cases[] = {
      {"dd.MM.yyyy HH:nn:ss.zzz", morning, "01.03.2024 08:05:09.007"},
      {"ddMMyy_hhnnss", evening, "010324_200509"},
      {"hh:mm", morning, "08:05"},  // m after an hour means minutes
      {"h:m:s", morning, "8:5:9"},
      {"d/m/yy", morning, "1.3.24"},  // '/' is the date separator of the settings
      {"yyyy-mm-dd'T'hh:nn", morning, "2024-03-01T08:05"},
      {"'hh' \"mm\" hh", morning, "hh mm 08"},
      {"h:nn am/pm", evening, "8:05 pm"},
      {"h:nn AM/PM", morning, "8:05 AM"},
      {"hh a/p", EncodeTime(0, 30, 0, 0), "12 a"},
      {"h AMPM", evening, "8 PM"},
      {"mmm mmmm ddd dddd", morning, "Mar March Fri Friday"},
      {"ddddd", morning, "01.03.2024"},
      {"c", morning, "01.03.2024 08:05:09"},
      {"c", EncodeDate(2024, 3, 1), "01.03.2024"},
      {"", morning, "01.03.2024 08:05:09"},
      {"tt", morning, "08:05:09"},
      {"yyy zz z", EncodeDate(99, 1, 1), "0099 00 0"},
      {"'unterminated", morning, "unterminated"},
      {"dd.MM.yyyy", -1.25, "29.12.1899"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatDateTime(c.pattern, c.value, settings), c.expected) << c.pattern;
  }
}

TEST(DateTime, Iso8601TextAsStored) {
  EXPECT_EQ(DateToISO8601(EncodeDateTime(2024, 3, 1, 8, 5, 9, 7)), "2024-03-01T08:05:09.007Z");
  EXPECT_EQ(DateToISO8601(-1.25), "1899-12-29T06:00:00.000Z");
  for (TDateTime value : {0.0, -1.25, 45351.123456, EncodeDateTime(1850, 7, 4, 23, 59, 59, 999),
                          EncodeDateTime(9999, 12, 31, 23, 59, 59, 999)}) {
    TDateTime back = 0;
    ASSERT_TRUE(TryISO8601ToDate(DateToISO8601(value), back)) << value;
    EXPECT_EQ(DateToISO8601(back), DateToISO8601(value));
    // Text keeps whole milliseconds, so the value may move by up to half of one, expressed here in
    // days.
    EXPECT_NEAR(back, value, 0.5 / kMSecsPerDay);
  }
}

TEST(DateTime, Iso8601ParsingWithOffsets) {
  struct Case {
    const char* text;
    // True applies the offset and yields UTC: 08:05:09+02:00 becomes 06:05:09. False keeps the
    // clock time as written and drops the offset.
    bool utc;
    const char* expected;  // as DateToISO8601 writes it
  } cases[] = {
      {"2024-03-01", true, "2024-03-01T00:00:00.000Z"},
      {"2024-03-01T08:05", true, "2024-03-01T08:05:00.000Z"},
      {"2024-03-01T08:05:09", true, "2024-03-01T08:05:09.000Z"},
      {"2024-03-01 08:05:09.5", true, "2024-03-01T08:05:09.500Z"},
      {"2024-03-01T08:05:09.12345Z", true, "2024-03-01T08:05:09.123Z"},
      {"2024-03-01T08:05:09+02:00", true, "2024-03-01T06:05:09.000Z"},
      {"2024-03-01T08:05:09+02:00", false, "2024-03-01T08:05:09.000Z"},
      {"2024-03-01T08:05:09-0130", true, "2024-03-01T09:35:09.000Z"},
      {"2024-03-01T01:00+03", true, "2024-02-29T22:00:00.000Z"},
      {"20240301T080509Z", true, "2024-03-01T08:05:09.000Z"},
      {"1899-12-30T01:00:00+02:00", true, "1899-12-29T23:00:00.000Z"},
  };
  for (const auto& c : cases) {
    TDateTime value = 0;
    ASSERT_TRUE(TryISO8601ToDate(c.text, value, c.utc)) << c.text;
    // The case that crosses the base day needs more than a subtraction: 01:00 less two hours is
    // -0.0417 as plain arithmetic, which reads as 01:00 on the base day again. The right value for
    // 23:00 the day before is about -1.9583.
    EXPECT_EQ(DateToISO8601(value), c.expected) << c.text;
  }
  // These mark the edges of the grammar: hours need minutes, a decimal point needs digits, an
  // offset needs two-digit hours, and nothing may follow the end.
  for (const char* bad : {"", "2024", "2024-3-1", "2024-02-30", "2024-03-01T25:00", "2024-03-01T08",
                          "2024-03-01T08:05:09+", "2024-03-01T08:05:09+2", "2024-03-01X",
                          "2024-03-01T08:05:09.Z", "2024-03-01T08:05:09Zjunk", "abcd-ef-gh"}) {
    TDateTime value = 7;
    EXPECT_FALSE(TryISO8601ToDate(bad, value)) << bad;
    EXPECT_EQ(value, 7);
  }
}

// A date-time names a day from 0001-01-01 to 9999-12-31 (any time of it);
// an offset must not carry a text past either end.
TEST(DateTime, TheDateRangeHasTwoEnds) {
  const struct {
    double value;
    bool valid;
  } values[] = {
      {0, true},
      {-693593, true},      // 0001-01-01
      {-693593.999, true},  // 0001-01-01 23:58:33
      {-693594, false},     // the day before
      {-693594.5, false},
      {2958465.999, true},  // 9999-12-31 23:58:33
      {2958466, false},     // 10000-01-01
      {1e300, false},
      {-1e300, false},
      {std::numeric_limits<double>::infinity(), false},
      {std::numeric_limits<double>::quiet_NaN(), false},
  };
  for (const auto& v : values) {
    // The lower bound looks lopsided because the first day stretches away from zero, from -693593
    // to just short of -693594. The last day runs upwards, to just short of 2958466.
    EXPECT_EQ(IsValidDateTime(v.value), v.valid) << v.value;
  }

  TDateTime value = 0;
  for (const char* past_an_end : {"0001-01-01T00:30:00+01:00", "9999-12-31T23:30:00-01:00"}) {
    // Set again on each pass, since the successful parse at the end of the previous one overwrote
    // it.
    value = 7;
    EXPECT_FALSE(TryISO8601ToDate(past_an_end, value, true)) << past_an_end;
    EXPECT_EQ(value, 7);
    // As written, without the offset, the text names a day of the range.
    EXPECT_TRUE(TryISO8601ToDate(past_an_end, value, false)) << past_an_end;
  }
  // An offset near an end is accepted if the result stays in range: 01:30 less one hour is 00:30
  // on the first day.
  ASSERT_TRUE(TryISO8601ToDate("0001-01-01T01:30:00+01:00", value, true));
  EXPECT_EQ(DateToISO8601(value), "0001-01-01T00:30:00.000Z");
  ASSERT_TRUE(TryISO8601ToDate("9999-12-31T22:30:00-01:00", value, true));
  EXPECT_EQ(DateToISO8601(value), "9999-12-31T23:30:00.000Z");
}

TEST(DateTime, ParsesTextOfTheShortDateFormat) {
  TFormatSettings settings;
  settings.ShortDateFormat = "dd.MM.yyyy";
  TDateTime value = 0;
  ASSERT_TRUE(TryStrToDate("01.03.2024", value, settings));
  EXPECT_EQ(value, EncodeDate(2024, 3, 1));
  // Parsing is looser than the format: leading space, single digits and missing seconds are
  // accepted.
  ASSERT_TRUE(TryStrToDateTime(" 1.3.2024 8:05", value, settings));
  EXPECT_EQ(value, EncodeDateTime(2024, 3, 1, 8, 5, 0, 0));
  ASSERT_TRUE(TryStrToDateTime("01.03.2024 20:05:09.007", value, settings));
  EXPECT_EQ(DateToISO8601(value), "2024-03-01T20:05:09.007Z");
  ASSERT_TRUE(TryStrToDateTime("01.03.2024 8:05 PM", value, settings));
  EXPECT_EQ(DateToISO8601(value), "2024-03-01T20:05:00.000Z");
  ASSERT_TRUE(TryStrToDateTime("08:05", value, settings));  // a time alone
  // Without a date the day part is zero, so the result equals the bare time fraction.
  EXPECT_EQ(value, EncodeTime(8, 5, 0, 0));
  ASSERT_TRUE(TryStrToDate("1.3.24", value, settings));  // two-digit year in the window
  EXPECT_EQ(DecodeDateTime(value).year, 2024);

  const TFormatSettings invariant = InvariantFormatSettings();
  // The same digits mean another day under other settings: the invariant format puts the month
  // first, so this is 1 March and not 3 January.
  ASSERT_TRUE(TryStrToDate("03/01/2024", value, invariant));
  EXPECT_EQ(value, EncodeDate(2024, 3, 1));
  TFormatSettings iso;
  iso.ShortDateFormat = "yyyy-MM-dd";
  iso.DateSeparator = '-';
  ASSERT_TRUE(TryStrToDate("2024-03-01", value, iso));
  EXPECT_EQ(value, EncodeDate(2024, 3, 1));

  value = 7;
  for (const char* bad : {"", "2024-03-01", "31.02.2024", "01.03.2024 x", "01.03.2024 25:00",
                          "01.03.2024 13:00 PM", "1.", "99999999999999.1.1"}) {
    EXPECT_FALSE(TryStrToDateTime(bad, value, settings)) << bad;
  }
  // Text that the date-time parser would take is refused here, because a time may not follow when
  // just a date is asked for.
  EXPECT_FALSE(TryStrToDate("01.03.2024 08:05", value, settings));
  EXPECT_EQ(value, 7);
}

TEST(DateTime, UnixSeconds) {
  EXPECT_EQ(UnixToDateTime(0), 25569.0);
  // 1 March 2024 is serial 45352, which is 19783 days after 25569. Times 86400, plus 29109 seconds
  // for 08:05:09, that gives the expected number.
  EXPECT_EQ(DateTimeToUnix(EncodeDateTime(2024, 3, 1, 8, 5, 9, 0)), 1709280309);
  // The last value falls before the base day, where the serial is negative: it lies on day -1052
  // at 54400 seconds, so its serial is about -1052.63.
  for (int64_t seconds : {int64_t{0}, int64_t{1709280309}, int64_t{-86399}, int64_t{-2300000000}}) {
    EXPECT_EQ(DateTimeToUnix(UnixToDateTime(seconds)), seconds);
  }
  EXPECT_EQ(DateToISO8601(UnixToDateTime(-2300000000)), "1897-02-11T15:06:40.000Z");
  // Seconds far past any date give a value outside the calendar, not an overflow.
  for (int64_t seconds : {INT64_MAX, INT64_MIN, int64_t{1} << 50}) {
    const TDateTime far = UnixToDateTime(seconds);
    EXPECT_EQ(DateToISO8601(far), "0000-00-00T00:00:00.000Z") << seconds;
    // The sign survives, so values beyond the calendar still sort on the correct side of it.
    EXPECT_EQ(far > 0, seconds > 0) << seconds;
  }
}

using kavet::testing_support::ScopedTimeZone;

TEST(DateTime, LocalTimeFollowsTheMachinesZone) {
  // POSIX zone strings count westward, so EET-2 means two hours ahead of UTC. Summer time runs
  // from the last Sunday of March to the last Sunday of October. A fixed rule makes the expected
  // offsets independent of the machine.
  ScopedTimeZone zone("EET-2EEST,M3.5.0/3,M10.5.0/4");
  EXPECT_EQ(LocalUtcOffsetMinutes(EncodeDateTime(2024, 1, 15, 12, 0, 0, 0)), 120);
  EXPECT_EQ(LocalUtcOffsetMinutes(EncodeDateTime(2024, 7, 15, 12, 0, 0, 0)), 180);
  const int64_t local = DateTimeToUnix(Now());
  const int64_t utc = static_cast<int64_t>(std::time(nullptr));
  // Now carries local clock time, so reading it as Unix seconds overshoots real UTC by exactly the
  // zone's offset. The two seconds of tolerance cover the gap between the clock reads and the
  // dropped fractions.
  EXPECT_NEAR(static_cast<double>(local - utc), LocalUtcOffsetMinutes(Now()) * 60.0, 2.0);
  EXPECT_EQ(Date(), DateOf(Now()));
}

}  // namespace
}  // namespace rtl
