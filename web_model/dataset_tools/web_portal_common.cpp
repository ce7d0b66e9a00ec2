/*
 * Builds the SQL condition for a period: APPDATE no later than its last day, and QuitDate missing
 * or later than its first. DateText writes both ends, so the whole of 2024 gives 01.01.2024 and
 * 31.12.2024.
 */
#include "web_model/dataset_tools/web_portal_common.h"

#include "core/shared/shared_dates.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format.h"
#include "web_model/clock/today_clock.h"

namespace kavet {

namespace {

std::string DateText(rtl::TDateTime value) {
  rtl::DateParts p = rtl::DecodeDateTime(value);
  return rtl::Format("%02d.%02d.%04d", p.day, p.month, p.year);
}

}  // namespace

std::string TWebPortalCommon::SQLAppQuitFilter(bool WholeYear, int Year, bool PutPrefix) {
  rtl::TDateTime from;
  rtl::TDateTime to;
  if (WholeYear) {
    from = rtl::EncodeDate(Year, 1, 1);
    to = rtl::EncodeDate(Year, 12, 31);
  } else {
    from = TTodayClock::Today();
    to = LastDayOfMonth(from);
  }
  // The comparison with the first day is strict, so a QuitDate on that very day drops the employee
  // from the list.
  std::string condition = rtl::Format(
      "(Employees.QuitDate>'%s' or Employees.QUITDATE is null) and (Employees.APPDATE<='%s')",
      DateText(from), DateText(to));
  return PutPrefix ? " and " + condition : condition;
}

}  // namespace kavet
