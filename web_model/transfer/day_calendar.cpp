/*
 * Lists for the dbx marshaller, by name, the fields of both calendar classes, in the order the
 * header declares them.
 */
#include "web_model/transfer/day_calendar.h"

namespace kavet {

DBX_DEFINE_CLASS(TDayCalendar, "KavetWebIO", DBX_FIELD(DayNo), DBX_FIELD(ShiftNo),
                 DBX_FIELD(IsWorkDay), DBX_FIELD(IsHoliday))
DBX_DEFINE_CLASS(TExpandedDayCalendar, "KavetWebIO", DBX_FIELD(DayNo), DBX_FIELD(ShiftNo),
                 DBX_FIELD(AbsNo), DBX_FIELD(IsWorkDay), DBX_FIELD(IsHoliday), DBX_FIELD(IsActive))

}  // namespace kavet
