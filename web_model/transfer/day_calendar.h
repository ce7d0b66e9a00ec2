/*
 * Turns one server calendar record into a marshalled object by copying its fields one for one,
 * with no checks. An object made by a default constructor has every field zero or false.
 */
#pragma once
// The calendar days as the portal sees them, made from the server's records.

#include <cstdint>

#include "platform/dbx/json_marshal.h"
#include "web_model/calendar_records/calendar_records.h"

namespace kavet {

class TDayCalendar : public dbx::TMarshalObject {
  DBX_CLASS(TDayCalendar, dbx::TMarshalObject)
 public:
  TDayCalendar() = default;
  // Explicit, so that a record is not turned into a portal object by an unnoticed conversion.
  explicit TDayCalendar(const TDayCalendarRec& Rec)
      : DayNo(Rec.DayNo),
        ShiftNo(Rec.ShiftNo),
        IsWorkDay(Rec.IsWorkDay),
        IsHoliday(Rec.IsHoliday) {}

  int32_t DayNo = 0;
  int32_t ShiftNo = 0;
  bool IsWorkDay = false;
  bool IsHoliday = false;
};

class TExpandedDayCalendar : public dbx::TMarshalObject {
  DBX_CLASS(TExpandedDayCalendar, dbx::TMarshalObject)
 public:
  TExpandedDayCalendar() = default;
  // A new field has to be copied here and named in the DBX_DEFINE_CLASS list as well as declared
  // below.
  explicit TExpandedDayCalendar(const TExpandedDayCalendarRec& Rec)
      : DayNo(Rec.DayNo),
        ShiftNo(Rec.ShiftNo),
        AbsNo(Rec.AbsNo),
        IsWorkDay(Rec.IsWorkDay),
        IsHoliday(Rec.IsHoliday),
        IsActive(Rec.IsActive) {}

  int32_t DayNo = 0;
  int32_t ShiftNo = 0;
  int32_t AbsNo = 0;
  bool IsWorkDay = false;
  bool IsHoliday = false;
  bool IsActive = false;
};

}  // namespace kavet
