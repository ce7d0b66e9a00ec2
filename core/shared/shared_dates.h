#pragma once
// The process-wide date format and date helpers shared by both programs.

#include "platform/rtl/datetime.h"

namespace kavet {

// Fixes the process's format settings: short date format "dd.MM.yyyy", '.'
// as the date and the decimal separator. Each program's main calls it at
// start, before any text is parsed or formatted with those settings.
void InitProcessDateFormat();

// The date (without time) of the last day of the given date's month.
rtl::TDateTime LastDayOfMonth(rtl::TDateTime Date);

}  // namespace kavet
