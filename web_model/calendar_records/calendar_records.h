#pragma once
// The day entries of the server's calendars. They travel inside array
// wrappers as records: each day is a JSON array of its fields in the order
// declared here, so the names, the order and the types are part of the
// protocol with the application server. A new record has every field zero or
// false.

#include <cstdint>
#include <string_view>

#include "platform/dbx/marshal_codec.h"

namespace kavet {

// The unit that names both records in the wrappers' wire ids.
inline constexpr std::string_view kCalendarTypesUnit = "Calendar.Types";

// One day of a calendar.
struct TDayCalendarRec {
  int32_t DayNo = 0;
  bool IsWorkDay = false;
  bool IsHoliday = false;
  int32_t ShiftNo = 0;
};

DBX_RECORD(TDayCalendarRec, DBX_FIELD(DayNo), DBX_FIELD(IsWorkDay), DBX_FIELD(IsHoliday),
           DBX_FIELD(ShiftNo))

// One day of an employee's calendar.
struct TExpandedDayCalendarRec {
  int32_t DayNo = 0;
  bool IsWorkDay = false;
  bool IsHoliday = false;
  bool IsActive = false;
  bool Reserved = false;  // read by nobody here
  int32_t ShiftNo = 0;
  int32_t AbsNo = 0;
  double WorkDH = 0;  // working hours of the day
};

DBX_RECORD(TExpandedDayCalendarRec, DBX_FIELD(DayNo), DBX_FIELD(IsWorkDay), DBX_FIELD(IsHoliday),
           DBX_FIELD(IsActive), DBX_FIELD(Reserved), DBX_FIELD(ShiftNo), DBX_FIELD(AbsNo),
           DBX_FIELD(WorkDH))

}  // namespace kavet
