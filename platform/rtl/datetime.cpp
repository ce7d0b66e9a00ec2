/*
 * Encodes, decodes, formats and parses dates held as a double: whole days from 1899-12-30 plus the
 * time of day as a fraction. Decoding first rounds to whole milliseconds, then splits day and time
 * with integer arithmetic. Before 1899-12-30 the fraction is subtracted from the day, so shifts by
 * an offset go through a linear count and back. Formatting decodes the value once and walks the
 * pattern; parsing walks the text with a cursor and hands the fields to the TryEncode functions,
 * which check their ranges.
 */
#include "platform/rtl/datetime.h"

#include <time.h>

#include <cmath>
#include <cstdlib>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"

namespace rtl {

namespace {

// Days from 0001-01-01 (day 1) to 1899-12-30 (day 0 of TDateTime).
constexpr int64_t kDateDelta = 693594;
// The integer twin of kMSecsPerDay, for exact division and remainder.
constexpr int64_t kMSecsPerDayInt = 86400000;
constexpr int64_t kUnixDateDelta = 25569;  // 1970-01-01
// Beyond 9999-12-31 (and before 0001-01-01) no date can be decoded.
constexpr double kMaxDateTime = 2958466.0;
// Day number 0, the day before 0001-01-01, which itself is -693593.
constexpr double kMinDateTime = -693594.0;

// Indexed by leap year (0 or 1) and month 1 to 12; column 0 only fills the place so that the month
// needs no shift. March starts after 59 days, or 60 in a leap year.
constexpr int kDaysBeforeMonth[2][13] = {
    {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334},
    {0, 0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335},
};

// Reaches one day lower than IsValidDateTime. A value on that extra day has no date, but
// DecodeDateTime still reads its time of day.
bool InRange(TDateTime value) {
  return std::isfinite(value) && value > kMinDateTime - 1 && value < kMaxDateTime;
}

// Milliseconds of the value, rounded half to even like the runtime library;
// 0 for a value no date can stand for (infinite, NaN, beyond year 9999).
int64_t RoundMs(TDateTime value) {
  if (!InRange(value)) return 0;
  // In range the product stays below about 2.6e14, far inside what a double and an int64_t hold
  // exactly.
  return static_cast<int64_t>(std::nearbyint(value * kMSecsPerDay));
}

// A TDateTime keeps the time of day as the absolute value of its fraction, so
// before 1899-12-30 it does not grow linearly. Offsets and Unix seconds are
// computed on a linear millisecond count (day * 86400000 + time of day).
int64_t ToLinearMs(TDateTime value) {
  // Division truncates toward zero, so -1.25 (1899-12-29 06:00) is -108000000 ms, day -1 and time
  // 21600000, which gives the linear count -64800000. Here a later moment always has a larger
  // count.
  const int64_t ms = RoundMs(value);
  const int64_t days = ms / kMSecsPerDayInt;
  const int64_t time = std::llabs(ms) % kMSecsPerDayInt;
  return days * kMSecsPerDayInt + time;
}

// The inverse of ToLinearMs: -64800000 becomes day -1 with 21600000 ms, and so -1.25 again.
TDateTime FromLinearMs(int64_t linear) {
  int64_t days = linear / kMSecsPerDayInt;
  int64_t time = linear % kMSecsPerDayInt;
  // The remainder of a negative count is negative; borrowing a day brings the time back into 0 to
  // 86399999.
  if (time < 0) {
    time += kMSecsPerDayInt;
    --days;
  }
  const double fraction = static_cast<double>(time) / kMSecsPerDay;
  return days >= 0 ? static_cast<double>(days) + fraction : static_cast<double>(days) - fraction;
}

// The date must be a whole number of days. Day -1 at 06:00 is -1.25, not -0.75.
TDateTime Combine(TDateTime date, TDateTime time) { return date >= 0 ? date + time : date - time; }

// Changes ASCII letters only and whatever the locale, so the bytes of UTF-8 characters stay as
// they are.
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

bool StartsWithNoCase(std::string_view text, size_t pos, std::string_view prefix) {
  // pos must not exceed the text's size, or the unsigned subtraction would wrap. An empty prefix
  // counts as no match.
  if (prefix.empty() || text.size() - pos < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (UpperAscii(text[pos + i]) != UpperAscii(prefix[i])) return false;
  }
  return true;
}

// The digits are a minimum width, not a limit: 5 with width 2 gives "05", and 12 with width 1
// gives "12".
void AppendNumber(std::string& out, int value, int digits) { out += Format("%0*d", digits, value); }

// The FormatDateTime engine: one pass over the pattern, nested at most once
// for the patterns that stand for a format of the settings ("c", "ddddd", "t").
class DateTimeFormatter {
 public:
  DateTimeFormatter(TDateTime value, const TFormatSettings& settings)
      : parts_(DecodeDateTime(value)), settings_(settings) {}

  void Append(std::string_view format, int level, std::string& out) const {
    // The caller's pattern runs at level 0 and a format from the settings at level 1. A token in
    // that format which stands for another format would be level 2 and adds nothing, so a format
    // naming itself cannot recurse forever.
    if (level >= 2) return;
    char last_token = ' ';
    bool use_12_hour = false;
    size_t pos = 0;
    while (pos < format.size()) {
      const char starter = format[pos++];
      char token = UpperAscii(starter);
      if (token >= 'A' && token <= 'Z') {
        // An M whose last letter token was H means minutes. Separators and quoted text do not
        // change last_token, so "hh:mm" prints minutes, while a further "mm" after it is the month
        // again, because the token stored is N.
        if (token == 'M' && last_token == 'H') token = 'N';
        last_token = token;
      }
      // Consumes the rest of the run and returns its length. Repeats must match the first letter's
      // case, so "dD" is two tokens of length one. A branch that skipped this call would see the
      // repeats as new tokens.
      const auto count = [&]() {
        int n = 1;
        while (pos < format.size() && format[pos] == starter) ++pos, ++n;
        return n;
      };
      switch (token) {
        case 'Y': {
          const int n = count();
          // One or two letters give the year within its century (2005 as "05"); three or more give
          // four digits.
          if (n <= 2) {
            AppendNumber(out, parts_.year % 100, 2);
          } else {
            AppendNumber(out, parts_.year, 4);
          }
          break;
        }
        case 'M': {
          const int n = count();
          if (n <= 2) {
            AppendNumber(out, parts_.month, n);
          } else if (parts_.month >= 1) {
            // Reached only with a month of 1 or more: a value without a date has no month, and the
            // index would fall before the array.
            out += n == 3 ? settings_.ShortMonthNames[parts_.month - 1]
                          : settings_.LongMonthNames[parts_.month - 1];
          }
          break;
        }
        case 'D': {
          const int n = count();
          if (n <= 2) {
            AppendNumber(out, parts_.day, n);
          } else if (n <= 4) {
            // Same guard as for the month: a value without a date has no weekday name to print.
            if (parts_.day_of_week >= 1) {
              out += n == 3 ? settings_.ShortDayNames[parts_.day_of_week - 1]
                            : settings_.LongDayNames[parts_.day_of_week - 1];
            }
          } else {
            // Five letters stand for the short date format, six or more for the long one.
            Append(n == 5 ? settings_.ShortDateFormat : settings_.LongDateFormat, level + 1, out);
          }
          break;
        }
        case 'H': {
          const int n = count();
          // The marker usually comes after the hour, so it is looked for ahead. Once a marker is
          // found or passed, the later hours at this level use the 12-hour clock too.
          if (!use_12_hour) use_12_hour = TwelveHourClockAhead(format, pos);
          int hour = parts_.hour;
          // Hour 0 prints as 12 and 13 as 1, while 12 stays 12.
          if (use_12_hour) {
            if (hour == 0) {
              hour = 12;
            } else if (hour > 12) {
              hour -= 12;
            }
          }
          AppendNumber(out, hour, n > 2 ? 2 : n);
          break;
        }
        case 'N': {
          const int n = count();
          AppendNumber(out, parts_.minute, n > 2 ? 2 : n);
          break;
        }
        case 'S': {
          const int n = count();
          AppendNumber(out, parts_.second, n > 2 ? 2 : n);
          break;
        }
        case 'Z': {
          const int n = count();
          // Pads but never cuts: 7 ms is "7" with one letter and "007" with three, and 123 ms is
          // "123" with either.
          AppendNumber(out, parts_.msec, n > 3 ? 3 : n);
          break;
        }
        case 'T': {
          const int n = count();
          Append(n == 1 ? settings_.ShortTimeFormat : settings_.LongTimeFormat, level + 1, out);
          break;
        }
        case 'C': {
          // The length does not matter, but the run must still be consumed, or "cc" would print
          // the value twice.
          count();
          Append(settings_.ShortDateFormat, level + 1, out);
          // At midnight the time is left out. Milliseconds do not count, so 00:00:00.500 prints
          // the date alone.
          if (parts_.hour != 0 || parts_.minute != 0 || parts_.second != 0) {
            out += ' ';
            Append(settings_.LongTimeFormat, level + 1, out);
          }
          break;
        }
        case 'A': {
          // Back to the letter A itself, as pos already stands behind it.
          const size_t at = pos - 1;
          const bool pm = parts_.hour >= 12;
          if (StartsWithNoCase(format, at, "AM/PM")) {
            // Copied from the pattern, so its case is kept: "am/pm" gives "am" or "pm", and
            // "AM/PM" gives "AM" or "PM".
            out.append(format.substr(pm ? at + 3 : at, 2));
            pos = at + 5;
            use_12_hour = true;
          } else if (StartsWithNoCase(format, at, "A/P")) {
            out.append(format.substr(pm ? at + 2 : at, 1));
            pos = at + 3;
            use_12_hour = true;
          } else if (StartsWithNoCase(format, at, "AMPM")) {
            // This marker prints the texts of the settings in place of letters from the pattern.
            out += pm ? settings_.TimePMString : settings_.TimeAMString;
            pos = at + 4;
            use_12_hour = true;
          } else {
            out += starter;
          }
          break;
        }
        case '/':
          // A separator set to the null character means none is written.
          if (settings_.DateSeparator != '\0') out += settings_.DateSeparator;
          break;
        case ':':
          if (settings_.TimeSeparator != '\0') out += settings_.TimeSeparator;
          break;
        case '\'':
        case '"': {
          // Text in quotes is copied without them, up to the next quote of the same kind. With no
          // closing quote it runs to the end of the pattern.
          const size_t end = format.find(starter, pos);
          const size_t stop = end == std::string_view::npos ? format.size() : end;
          out.append(format.substr(pos, stop - pos));
          pos = end == std::string_view::npos ? format.size() : end + 1;
          break;
        }
        default:
          out += starter;
          break;
      }
    }
  }

 private:
  // Whether an am/pm marker follows before the next hour token (outside quotes).
  static bool TwelveHourClockAhead(std::string_view format, size_t pos) {
    bool quoted = false;
    for (; pos < format.size(); ++pos) {
      const char c = format[pos];
      if (c == '\'' || c == '"') {
        quoted = !quoted;
      } else if (!quoted && (c == 'A' || c == 'a')) {
        // The first unquoted A decides, even when it starts no marker. An hour token met earlier
        // ends the search, so at 13:00 "hh - hh am/pm" prints "13 - 01 pm".
        return StartsWithNoCase(format, pos, "AM/PM") || StartsWithNoCase(format, pos, "A/P") ||
               StartsWithNoCase(format, pos, "AMPM");
      } else if (!quoted && (c == 'H' || c == 'h')) {
        return false;
      }
    }
    return false;
  }

  DateParts parts_;
  // Held by reference: the settings must outlive the formatter.
  const TFormatSettings& settings_;
};

// A small cursor over text being parsed.
struct Scanner {
  // The cursor does not own the text. Its methods keep pos at or below the size, which
  // StartsWithNoCase depends on.
  std::string_view text;
  size_t pos = 0;

  bool AtEnd() const { return pos >= text.size(); }
  void SkipBlanks() {
    while (pos < text.size() && text[pos] == ' ') ++pos;
  }
  // On a mismatch pos stays put, so callers can use this to test for an optional separator.
  bool Char(char c) {
    if (pos < text.size() && text[pos] == c) {
      ++pos;
      return true;
    }
    return false;
  }
  // Up to `max_digits` decimal digits; `digits` receives how many were read.
  bool Number(int& value, int& digits, int max_digits = 9) {
    // The default of nine digits keeps the value inside an int (at most 999999999). Digits beyond
    // the limit are left unread, and with no digit at all the value is 0.
    value = 0;
    digits = 0;
    while (pos < text.size() && digits < max_digits && text[pos] >= '0' && text[pos] <= '9') {
      value = value * 10 + (text[pos] - '0');
      ++pos, ++digits;
    }
    return digits > 0;
  }
  bool Number(int& value) {
    int digits;
    return Number(value, digits);
  }
  // Exactly `digits` decimal digits.
  bool Fixed(int& value, int digits) {
    // Steps back on failure. Digits beyond the wanted count are left for the next read, which is
    // how "20240131" splits into 2024, 01 and 31.
    int read;
    const size_t start = pos;
    if (!Number(value, read, digits) || read != digits) {
      pos = start;
      return false;
    }
    return true;
  }
  // Fraction digits after a separator, as milliseconds (further digits dropped).
  bool Milliseconds(int& msec) {
    int digits = 0;
    msec = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
      if (digits < 3) msec = msec * 10 + (text[pos] - '0');
      ++pos, ++digits;
    }
    // Fills up to three digits: ".5" is 500 ms and ".1239" is 123 ms.
    for (int d = digits; d < 3; ++d) msec *= 10;
    return digits > 0;
  }
};

enum class DateOrder { MDY, DMY, YMD };

// The first y, m or d in the format settles the order: "dd.mm.yyyy" gives DMY. A format with none
// of these letters counts as MDY.
DateOrder GetDateOrder(std::string_view format) {
  for (char c : format) {
    switch (UpperAscii(c)) {
      case 'Y':
        return DateOrder::YMD;
      case 'M':
        return DateOrder::MDY;
      case 'D':
        return DateOrder::DMY;
      default:
        break;
    }
  }
  return DateOrder::MDY;
}

int CurrentYear() { return DecodeDateTime(Now()).year; }

bool ScanDate(Scanner& s, const TFormatSettings& settings, TDateTime& result) {
  s.SkipBlanks();
  int n1, n2, n3 = 0, l1, l2, l3 = 0;
  if (!s.Number(n1, l1) || !s.Char(settings.DateSeparator) || !s.Number(n2, l2)) return false;
  // A separator with no number behind it is consumed all the same, so with "." as separator
  // "31.12." reads as a day and month without a year.
  const bool three = s.Char(settings.DateSeparator) && s.Number(n3, l3);
  const DateOrder order = GetDateOrder(settings.ShortDateFormat);
  int year, month, day, year_digits;
  if (three) {
    switch (order) {
      case DateOrder::MDY:
        year = n3, year_digits = l3, month = n1, day = n2;
        break;
      case DateOrder::DMY:
        year = n3, year_digits = l3, month = n2, day = n1;
        break;
      case DateOrder::YMD:
      default:
        year = n1, year_digits = l1, month = n2, day = n3;
        break;
    }
  } else {
    // Without a year the current one is used; four digits are claimed so that the century step
    // below leaves it alone. Year-first order then reads the two numbers as month and day.
    year = CurrentYear(), year_digits = 4;
    if (order == DateOrder::DMY) {
      day = n1, month = n2;
    } else {
      month = n1, day = n2;
    }
  }
  // A year of one or two digits is placed in the hundred years from base on. With the current year
  // 2025 and a window of 50, base is 1975: "80" becomes 1980, and "30" becomes 1930, then 2030. A
  // year written "0099" stays 99.
  if (year <= 99 && year_digits <= 2) {
    const int base = CurrentYear() - settings.TwoDigitYearCenturyWindow;
    year += base / 100 * 100;
    if (settings.TwoDigitYearCenturyWindow > 0 && year < base) year += 100;
  }
  // Trailing blanks go here so that the caller finds either the end of the text or the start of a
  // time.
  s.SkipBlanks();
  return TryEncodeDate(year, month, day, result);
}

bool ScanTime(Scanner& s, const TFormatSettings& settings, TDateTime& result) {
  s.SkipBlanks();
  int hour, minute = 0, second = 0, msec = 0;
  // Only the hour is required: "14" is a complete time. Once a separator is there, a number must
  // follow it.
  if (!s.Number(hour)) return false;
  if (s.Char(settings.TimeSeparator)) {
    if (!s.Number(minute)) return false;
    if (s.Char(settings.TimeSeparator)) {
      if (!s.Number(second)) return false;
      if (s.Char(settings.DecimalSeparator) && !s.Milliseconds(msec)) return false;
    }
  }
  s.SkipBlanks();
  const auto marker = [&](std::string_view word) {
    if (StartsWithNoCase(s.text, s.pos, word)) {
      s.pos += word.size();
      return true;
    }
    return false;
  };
  // With a marker the hour may be at most 12: 12 AM becomes 0, 12 PM stays 12, 1 PM becomes 13,
  // and 13 PM is refused.
  if (marker("AM") || (!settings.TimeAMString.empty() && marker(settings.TimeAMString))) {
    if (hour > 12) return false;
    if (hour == 12) hour = 0;
  } else if (marker("PM") || (!settings.TimePMString.empty() && marker(settings.TimePMString))) {
    if (hour > 12) return false;
    if (hour < 12) hour += 12;
  }
  s.SkipBlanks();
  return TryEncodeTime(hour, minute, second, msec, result);
}

}  // namespace

TFormatSettings& ProcessFormatSettings() {
  // One object for the process: a change made through the reference is seen by later callers.
  static TFormatSettings settings;
  return settings;
}

TFormatSettings InvariantFormatSettings() {
  // A fresh copy each time. Fields not set here, such as month and day names, keep the defaults of
  // TFormatSettings.
  TFormatSettings settings;
  settings.ShortDateFormat = "MM/dd/yyyy";
  settings.LongDateFormat = "dddd, dd MMMMM yyyy HH:mm:ss";
  settings.ShortTimeFormat = "hh:mm";
  settings.LongTimeFormat = "hh:mm:ss";
  settings.DateSeparator = '/';
  settings.TimeSeparator = ':';
  settings.DecimalSeparator = '.';
  settings.ThousandSeparator = ',';
  return settings;
}

bool IsValidDateTime(TDateTime value) {
  // The time of day is the fraction's absolute value, so the first day
  // runs from -693593 down to just above -693594.
  return std::isfinite(value) && value > kMinDateTime && value < kMaxDateTime;
}

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Answers 0 for a month that does not exist, so no day can fit in it.
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& result) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month)) {
    return false;
  }
  // Counts the days of the full years before this one, with a leap day every 4 years, except every
  // 100, but again every 400. For 1970-01-01 that is 718685 + 492 - 19 + 4 = 719162, plus day 1,
  // minus kDateDelta: 25569.
  const int64_t y = year - 1;
  const int64_t day_number =
      y * 365 + y / 4 - y / 100 + y / 400 + kDaysBeforeMonth[IsLeapYear(year) ? 1 : 0][month] + day;
  result = static_cast<double>(day_number - kDateDelta);
  return true;
}

bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& result) {
  // Hour 24 and second 60 are refused, so the result is at least 0 and below 1; 18:00 is 0.75. On
  // failure result is left untouched.
  if (hour < 0 || hour >= 24 || minute < 0 || minute >= 60 || second < 0 || second >= 60 ||
      msec < 0 || msec >= 1000) {
    return false;
  }
  result = (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + msec) / kMSecsPerDay;
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime result;
  if (!TryEncodeDate(year, month, day, result)) {
    throw EConvertError("Invalid argument to date encode");
  }
  return result;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec) {
  TDateTime result;
  if (!TryEncodeTime(hour, minute, second, msec, result)) {
    throw EConvertError("Invalid argument to time encode");
  }
  return result;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec) {
  return Combine(EncodeDate(year, month, day), EncodeTime(hour, minute, second, msec));
}

DateParts DecodeDateTime(TDateTime value) {
  DateParts parts;
  if (!InRange(value)) return parts;
  // Day and time are split from the same rounded count, so a positive value just short of midnight
  // carries into the next day instead of showing a 60th second.
  const int64_t ms = RoundMs(value);
  const int64_t time = std::llabs(ms) % kMSecsPerDayInt;
  int64_t t = ms / kMSecsPerDayInt + kDateDelta;  // 1 = 0001-01-01
  parts.hour = static_cast<int>(time / 3600000);
  parts.minute = static_cast<int>(time / 60000 % 60);
  parts.second = static_cast<int>(time / 1000 % 60);
  parts.msec = static_cast<int>(time % 1000);
  // No date before 0001-01-01; the time fields stay filled in.
  if (t <= 0) return parts;
  // Sunday is 1 and Saturday 7: day 1, a Monday, gives 2.
  parts.day_of_week = static_cast<int>(t % 7 + 1);
  --t;
  // Days in 1, 4, 100 and 400 years: 365, 1461, 36524 and 146097. The count, now from zero, is
  // divided by the longest cycle first.
  constexpr int64_t kD1 = 365, kD4 = kD1 * 4 + 1, kD100 = kD4 * 25 - 1, kD400 = kD100 * 4 + 1;
  int64_t year = 1 + t / kD400 * 400;
  t %= kD400;
  int64_t i = t / kD100, d = t % kD100;
  // The last day of a 400-year cycle divides to a fifth century that does not exist; it belongs to
  // the end of the fourth. The same happens below with the last day of a leap year.
  if (i == 4) --i, d += kD100;
  year += i * 100;
  year += d / kD4 * 4;
  d %= kD4;
  i = d / kD1, d %= kD1;
  if (i == 4) --i, d += kD1;
  year += i;
  const bool leap = IsLeapYear(static_cast<int>(year));
  // Here d is the day of the year from zero. In a leap year 59 stays in February and gives day 59
  // - 31 + 1 = 29; in a common year it is March 1.
  int month = 1;
  while (month < 12 && d >= kDaysBeforeMonth[leap ? 1 : 0][month + 1]) ++month;
  parts.year = static_cast<int>(year);
  parts.month = month;
  parts.day = static_cast<int>(d - kDaysBeforeMonth[leap ? 1 : 0][month] + 1);
  return parts;
}

// Truncation, not floor: -1.25 belongs to day -1.
TDateTime DateOf(TDateTime value) { return std::trunc(value); }

// Negative for a negative value (-0.25 for -1.25), which still decodes to the same time of day.
TDateTime TimeOf(TDateTime value) { return value - std::trunc(value); }

TDateTime Now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  // Local time. A leap second reported as 60 is held at 59, because EncodeTime would raise on it.
  return EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                        local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec,
                        static_cast<int>(now.tv_nsec / 1000000));
}

TDateTime Date() { return DateOf(Now()); }

std::string FormatDateTime(std::string_view pattern, TDateTime value,
                           const TFormatSettings& settings) {
  std::string out;
  DateTimeFormatter formatter(value, settings);
  // An empty pattern means "c": the short date, and the time unless it is midnight.
  formatter.Append(pattern.empty() ? std::string_view("c") : pattern, 0, out);
  return out;
}

bool TryStrToDate(std::string_view text, TDateTime& result, const TFormatSettings& settings) {
  Scanner s{text};
  TDateTime date;
  // The whole text must be used up; result is written only on success.
  if (!ScanDate(s, settings, date) || !s.AtEnd()) return false;
  result = date;
  return true;
}

bool TryStrToDateTime(std::string_view text, TDateTime& result, const TFormatSettings& settings) {
  Scanner s{text};
  TDateTime date, time = 0;
  // A date alone leaves the time at 0, which is midnight.
  if (ScanDate(s, settings, date) && (s.AtEnd() || ScanTime(s, settings, time)) && s.AtEnd()) {
    result = Combine(date, time);
    return true;
  }
  // A new cursor, as the first attempt has moved the old one. A time alone gives a value below 1,
  // on day 0.
  Scanner only_time{text};
  if (ScanTime(only_time, settings, time) && only_time.AtEnd()) {
    result = time;
    return true;
  }
  return false;
}

std::string DateToISO8601(TDateTime value) {
  // The value is printed as it stands, with no shift, so it has to be in UTC already for the Z to
  // hold.
  const DateParts p = DecodeDateTime(value);
  return Format("%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", p.year, p.month, p.day, p.hour, p.minute,
                p.second, p.msec);
}

bool TryISO8601ToDate(std::string_view text, TDateTime& result, bool return_utc) {
  Scanner s{text};
  int year, month, day;
  if (!s.Fixed(year, 4)) return false;
  // The first hyphen picks the form: both hyphens or neither. "2024-01-31" and "20240131" pass,
  // "2024-0131" does not.
  const bool extended = s.Char('-');
  if (!s.Fixed(month, 2) || (extended && !s.Char('-')) || !s.Fixed(day, 2)) return false;
  TDateTime date;
  if (!TryEncodeDate(year, month, day, date)) return false;
  int hour = 0, minute = 0, second = 0, msec = 0;
  int offset_minutes = 0;
  if (!s.AtEnd()) {
    if (!(s.Char('T') || s.Char('t') || s.Char(' '))) return false;
    if (!s.Fixed(hour, 2)) return false;
    const bool colon = s.Char(':');
    if (!s.Fixed(minute, 2)) return false;
    // Seconds are optional. They follow a second colon, or come directly as digits when the hour
    // and minute had no colon ("T101530").
    if ((colon && s.Char(':')) ||
        (!colon && !s.AtEnd() && text[s.pos] >= '0' && text[s.pos] <= '9')) {
      if (!s.Fixed(second, 2)) return false;
      if ((s.Char('.') || s.Char(',')) && !s.Milliseconds(msec)) return false;
    }
    if (s.Char('Z') || s.Char('z')) {
      // UTC as written
    } else if (!s.AtEnd() && (text[s.pos] == '+' || text[s.pos] == '-')) {
      const int sign = text[s.pos++] == '-' ? -1 : 1;
      int oh, om = 0;
      if (!s.Fixed(oh, 2)) return false;
      const bool offset_colon = s.Char(':');
      // Accepts "+03", "+0300" and "+03:00". After a colon the minutes are required, and without
      // one anything left must start with them.
      if ((offset_colon || !s.AtEnd()) && !s.Fixed(om, 2)) return false;
      if (oh > 23 || om > 59) return false;
      offset_minutes = sign * (oh * 60 + om);
    }
    if (!s.AtEnd()) return false;
  }
  TDateTime time;
  if (!TryEncodeTime(hour, minute, second, msec, time)) return false;
  TDateTime value = Combine(date, time);
  // 10:00+03:00 is 07:00 in UTC, hence the subtraction. Without return_utc the clock time is kept
  // as written and the offset is only checked. A text with no zone is treated like one with Z.
  if (return_utc && offset_minutes != 0) {
    value = FromLinearMs(ToLinearMs(value) - int64_t{offset_minutes} * 60000);
    // The shift can leave the calendar: 0001-01-01T00:00+01:00 falls in the day before the first
    // one.
    if (!IsValidDateTime(value)) return false;
  }
  result = value;
  return true;
}

TDateTime UnixToDateTime(int64_t seconds) {
  // Past the years a TDateTime can stand for, the millisecond count would
  // overflow; such a value names no date, so plain arithmetic is enough.
  constexpr int64_t kLimit = (static_cast<int64_t>(kMaxDateTime) - kUnixDateDelta + 1) * 86400;
  if (seconds > kLimit || seconds < -kLimit) {
    return static_cast<double>(kUnixDateDelta) + static_cast<double>(seconds) / 86400.0;
  }
  // Added up in whole seconds before the split, so -1 gives 1969-12-31 23:59:59.
  return FromLinearMs((kUnixDateDelta * 86400 + seconds) * 1000);
}

int64_t DateTimeToUnix(TDateTime value) {
  // A value that RoundMs cannot use counts as day 0 and gives -2209161600.
  const int64_t ms = ToLinearMs(value) - kUnixDateDelta * kMSecsPerDayInt;
  // Rounded to the nearest second.
  const int64_t shifted = ms + 500;
  // Rounds down on both sides of zero, since plain division would cut toward it. With the 500
  // added, 1500 ms gives 2, -1500 ms gives -1 and -1501 ms gives -2.
  return shifted >= 0 ? shifted / 1000 : -((-shifted + 999) / 1000);
}

int LocalUtcOffsetMinutes(TDateTime local) {
  const DateParts p = DecodeDateTime(local);
  tm parts{};
  parts.tm_year = p.year - 1900;
  parts.tm_mon = p.month - 1;
  parts.tm_mday = p.day;
  parts.tm_hour = p.hour;
  parts.tm_min = p.minute;
  parts.tm_sec = p.second;
  // Minus one lets mktime find out from the time zone rules whether summer time applies at that
  // moment.
  parts.tm_isdst = -1;
  mktime(&parts);  // fills tm_gmtoff for that local time
  // tm_gmtoff is in seconds and positive east of Greenwich: 10800 gives 180.
  return static_cast<int>(parts.tm_gmtoff / 60);
}

}  // namespace rtl
