#include "platform/rtl/locale_format.h"

namespace rtl {

namespace {

// What Windows reports for bg-BG, with the thousands separator (a no-break
// space there) as a plain space, since the setting holds one byte.
TFormatSettings Bulgarian() {
  TFormatSettings s;
  s.ShortDateFormat = "d.M.yyyy";
  s.LongDateFormat = "d MMMM yyyy 'г.'";
  s.ShortTimeFormat = "H:mm";
  s.LongTimeFormat = "H:mm:ss";
  s.DateSeparator = '.';
  s.TimeSeparator = ':';
  s.DecimalSeparator = ',';
  s.ThousandSeparator = ' ';
  s.TimeAMString = "пр.об.";
  s.TimePMString = "сл.об.";
  s.ShortMonthNames = {"яну", "фев", "март", "апр", "май", "юни",
                       "юли", "авг", "сеп",  "окт", "ное", "дек"};
  s.LongMonthNames = {"януари", "февруари", "март",      "април",    "май",     "юни",
                      "юли",    "август",   "септември", "октомври", "ноември", "декември"};
  s.ShortDayNames = {"нд", "пн", "вт", "ср", "чт", "пт", "сб"};
  s.LongDayNames = {"неделя", "понеделник", "вторник", "сряда", "четвъртък", "петък", "събота"};
  return s;
}

// What Windows reports for en-US (its "tt" marker is "AMPM" in these patterns).
TFormatSettings EnglishUS() {
  TFormatSettings s;
  s.ShortDateFormat = "M/d/yyyy";
  s.LongDateFormat = "dddd, MMMM d, yyyy";
  s.ShortTimeFormat = "h:mm AMPM";
  s.LongTimeFormat = "h:mm:ss AMPM";
  s.DateSeparator = '/';
  s.TimeSeparator = ':';
  s.DecimalSeparator = '.';
  s.ThousandSeparator = ',';
  s.TimeAMString = "AM";
  s.TimePMString = "PM";
  return s;  // English names are the defaults
}

}  // namespace

TFormatSettings LocaleFormatSettings(uint32_t lcid) {
  return (lcid & 0xFFFF) == kLocaleBulgarian ? Bulgarian() : EnglishUS();
}

}  // namespace rtl
