/*
 * Sets the process-wide date and decimal text format, and finds month ends from year and month, so
 * February 2024 gives the 29th.
 */
#include "core/shared/shared_dates.h"

namespace kavet {

void InitProcessDateFormat() {
  rtl::TFormatSettings& settings = rtl::ProcessFormatSettings();
  settings.ShortDateFormat = "dd.MM.yyyy";
  settings.DateSeparator = '.';
  settings.DecimalSeparator = '.';
}

rtl::TDateTime LastDayOfMonth(rtl::TDateTime Date) {
  const rtl::DateParts parts = rtl::DecodeDateTime(Date);
  return rtl::EncodeDate(parts.year, parts.month, rtl::DaysInMonth(parts.year, parts.month));
}

}  // namespace kavet
