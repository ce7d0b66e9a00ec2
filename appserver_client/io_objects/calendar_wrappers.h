#pragma once
// The array wrappers of the calendar day records:
// "KavetDSCommon.TArrayWrapper<Calendar.Types.TDayCalendarRec>" and
// "KavetDSCommon.TArrayWrapper<Calendar.Types.TExpandedDayCalendarRec>";
// each day travels as a JSON array of its fields in declared order.

#include "appserver_client/io_objects/array_wrapper.h"
#include "web_model/calendar_records/calendar_records.h"

namespace kavet {

template <>
struct TArrayWrapperElement<TDayCalendarRec> {
  static constexpr std::string_view Name = "Calendar.Types.TDayCalendarRec";
};

template <>
struct TArrayWrapperElement<TExpandedDayCalendarRec> {
  static constexpr std::string_view Name = "Calendar.Types.TExpandedDayCalendarRec";
};

using TDayCalendarArrayWrapper = TArrayWrapper<TDayCalendarRec>;
using TExpandedDayCalendarArrayWrapper = TArrayWrapper<TExpandedDayCalendarRec>;

}  // namespace kavet
