#pragma once
// TDateTime: days since 1899-12-30 as a double, the fraction being the time of
// day. Format settings and the Delphi-style date-time format patterns
// ("dd.MM.yyyy HH:nn:ss.zzz", "ddMMyy_hhnnss", ...).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rtl {

using TDateTime = double;

constexpr double kMSecsPerDay = 86400000.0;

struct TFormatSettings {
  std::string ShortDateFormat = "dd.MM.yyyy";
  std::string LongDateFormat = "dd MMMM yyyy";
  std::string ShortTimeFormat = "hh:mm";
  std::string LongTimeFormat = "hh:mm:ss";
  char DateSeparator = '.';
  char TimeSeparator = ':';
  char DecimalSeparator = '.';
  char ThousandSeparator = ' ';
  std::string TimeAMString = "AM";
  std::string TimePMString = "PM";
  // Names for the "mmm", "mmmm", "ddd" and "dddd" patterns (UTF-8).
  std::array<std::string, 12> ShortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::array<std::string, 12> LongMonthNames = {"January",   "February", "March",    "April",
                                                "May",       "June",     "July",     "August",
                                                "September", "October",  "November", "December"};
  std::array<std::string, 7> ShortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  std::array<std::string, 7> LongDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                             "Thursday", "Friday", "Saturday"};
  // A two-digit year read by TryStrToDate falls within this many years
  // before the current year and the rest of its century window.
  int TwoDigitYearCenturyWindow = 50;
};

// The process's format settings. Each program fixes them at start
// (short date format "dd.MM.yyyy", '.' as date and decimal separator).
TFormatSettings& ProcessFormatSettings();

// The invariant settings ("MM/dd/yyyy", '/', ':', '.').
TFormatSettings InvariantFormatSettings();

// Encoding raises EConvertError for an invalid date or time.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int msec);
bool TryEncodeDate(int year, int month, int day, TDateTime& result);
bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& result);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec);

struct DateParts {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0, msec = 0;
  int day_of_week = 0;  // 1 = Sunday .. 7 = Saturday
};
// Rounds to the nearest millisecond, as the runtime library does.
DateParts DecodeDateTime(TDateTime value);

// Whether the value names a day from 0001-01-01 to 9999-12-31 (any time of
// it): finite, and neither end passed.
bool IsValidDateTime(TDateTime value);

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
TDateTime DateOf(TDateTime value);  // the date without the time
TDateTime TimeOf(TDateTime value);

// Local time of the machine.
TDateTime Now();
TDateTime Date();

// Delphi FormatDateTime patterns: d dd ddd dddd m mm mmm mmmm (minutes after h),
// yy yyyy h hh n nn s ss z zzz, am/pm, '/' and ':' as the separators of the
// settings, text in quotes as it stands. M and m are the same letter.
std::string FormatDateTime(std::string_view pattern, TDateTime value,
                           const TFormatSettings& settings = ProcessFormatSettings());

// Parses text of the settings' short date format (and an optional time).
bool TryStrToDateTime(std::string_view text, TDateTime& result,
                      const TFormatSettings& settings = ProcessFormatSettings());
bool TryStrToDate(std::string_view text, TDateTime& result,
                  const TFormatSettings& settings = ProcessFormatSettings());

// ISO 8601 text with milliseconds and "Z", as stored, no time-zone conversion:
// "2024-03-01T08:05:09.007Z".
std::string DateToISO8601(TDateTime value);
// Accepts dates, date-times with or without seconds and fractions, "Z" or an
// offset ("+02:00", "+0200"); with `return_utc` an offset is applied, else the
// local time as written is kept. False when the offset carries the value out
// of the date range (IsValidDateTime).
bool TryISO8601ToDate(std::string_view text, TDateTime& result, bool return_utc = true);

// Unix time conversions (seconds since 1970-01-01, UTC).
TDateTime UnixToDateTime(int64_t seconds);
int64_t DateTimeToUnix(TDateTime value);

// The machine's local offset from UTC in minutes at the given local time.
int LocalUtcOffsetMinutes(TDateTime local);

}  // namespace rtl
