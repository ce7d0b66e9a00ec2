/*
 * Checks that calendar day records travel as bare JSON arrays, where position alone ties a value
 * to its field, by reading arrays into records and writing records back as text.
 */
#include "web_model/calendar_records/calendar_records.h"

#include <gtest/gtest.h>

#include "platform/json/json_parser.h"

namespace kavet {
namespace {

TEST(CalendarRecords, ExpandedDayTravelsAsEightValuesInDeclaredOrder) {
  TExpandedDayCalendarRec day;
  dbx::TUnmarshalContext in;
  // The numbers 12, 2, 7 and 7.5 all differ, so two of them swapped would show.
  dbx::TJSONCodec<TExpandedDayCalendarRec>::Read(json::Parse("[12,true,false,false,true,2,7,7.5]"),
                                                 day, in);
  EXPECT_EQ(day.DayNo, 12);
  EXPECT_TRUE(day.IsWorkDay);
  EXPECT_FALSE(day.IsHoliday);
  EXPECT_FALSE(day.IsActive);
  EXPECT_TRUE(day.Reserved);
  EXPECT_EQ(day.ShiftNo, 2);
  EXPECT_EQ(day.AbsNo, 7);
  EXPECT_DOUBLE_EQ(day.WorkDH, 7.5);

  dbx::TMarshalContext out;
  EXPECT_EQ(dbx::TJSONCodec<TExpandedDayCalendarRec>::Write(day, out).ToJSON(),
            "[12,true,false,false,true,2,7,7.5]");
}

TEST(CalendarRecords, DayTravelsAsFourValuesAndShortArraysFail) {
  TDayCalendarRec day;
  dbx::TUnmarshalContext in;
  dbx::TJSONCodec<TDayCalendarRec>::Read(json::Parse("[3,false,true,1]"), day, in);
  EXPECT_EQ(day.DayNo, 3);
  EXPECT_TRUE(day.IsHoliday);
  EXPECT_EQ(day.ShiftNo, 1);
  // Without the fourth value, ShiftNo, the read throws instead of falling back to a default.
  EXPECT_THROW(dbx::TJSONCodec<TDayCalendarRec>::Read(json::Parse("[3,false,true]"), day, in),
               dbx::EConversionError);

  // A record nobody filled writes zeros and false, so its fields have defined starting values.
  const TExpandedDayCalendarRec fresh;
  dbx::TMarshalContext out;
  EXPECT_EQ(dbx::TJSONCodec<TExpandedDayCalendarRec>::Write(fresh, out).ToJSON(),
            "[0,false,false,false,false,0,0,0]");
}

}  // namespace
}  // namespace kavet
