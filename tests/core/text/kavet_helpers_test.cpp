/*
 * Pins the results of small helpers for boolean letters, locale identifiers and format settings.
 * The settings test reads two locales by index, then the default and ISO 8601 settings, and
 * formats one fixed moment to show that the separate pattern fields work together.
 */
#include "core/text/kavet_helpers.h"

#include <gtest/gtest.h>

#include "core/text/text_convertor.h"

namespace kavet {
namespace {

TEST(KavetHelpers, BooleanLetters) {
  EXPECT_EQ(TKavetBooleanHelper::ToChar(true), u'T');
  EXPECT_EQ(TKavetBooleanHelper::ToChar(false), u'F');
}

TEST(KavetHelpers, LocaleIds) {
  EXPECT_EQ(TKavetLocaleHelper::MakeLangID(2, 1), 0x0402);
  EXPECT_EQ(TKavetLocaleHelper::MakeLCID(TKavetLocaleHelper::MakeLangID(2, 1), 0), 0x0402u);
  // The sublanguage sits above the 10 bits of the language, 0x400 + 9 = 0x409, and the sort id
  // above the low 16 bits, which adds 0x10000.
  EXPECT_EQ(TKavetLocaleHelper::MakeLCID(TKavetLocaleHelper::MakeLangID(9, 1), 1), 0x10409u);
}

TEST(KavetHelpers, FormatSettingsOfTheLocales) {
  const rtl::TFormatSettings bg = TKavetLocaleHelper::GetFormatSettings(0);
  EXPECT_EQ(bg.ShortDateFormat, "d.M.yyyy");
  EXPECT_EQ(bg.DecimalSeparator, ',');
  EXPECT_EQ(bg.LongMonthNames[0], "януари");
  const rtl::TFormatSettings en = TKavetLocaleHelper::GetFormatSettings(1);
  EXPECT_EQ(en.ShortDateFormat, "M/d/yyyy");
  EXPECT_EQ(en.DateSeparator, '/');
  EXPECT_EQ(en.LongMonthNames[0], "January");

  rtl::TFormatSettings def;
  TKavetLocaleHelper::GetDefaultFormatSettings(def);
  EXPECT_EQ(def.ShortDateFormat, "dd.MM.yyyy");
  EXPECT_EQ(def.DateSeparator, '.');
  EXPECT_EQ(def.ShortTimeFormat, "hh:mm");
  EXPECT_EQ(def.TimeSeparator, ':');
  EXPECT_EQ(def.LongTimeFormat, "hh:mm:ss");
  EXPECT_EQ(def.DecimalSeparator, '.');
  // Day names start with Sunday, so index 1 is Monday.
  EXPECT_EQ(def.LongDayNames[1], "понеделник");  // the rest stays Bulgarian
  const rtl::TDateTime when = rtl::EncodeDateTime(2024, 3, 1, 8, 5, 9, 7);
  // The pattern "c" joins ShortDateFormat and LongTimeFormat, hence the seconds.
  EXPECT_EQ(rtl::FormatDateTime("c", when, def), "01.03.2024 08:05:09");
  EXPECT_EQ(rtl::FormatDateTime("dddd d mmmm", when, def), "петък 1 март");
  EXPECT_EQ(TTextConvertor::GetDateSeparator(def.ShortDateFormat), u'.');

  const rtl::TFormatSettings iso = TKavetLocaleHelper::GetISO8601FormatSettings();
  EXPECT_EQ(iso.ShortDateFormat, "yyyy-MM-dd");
  EXPECT_EQ(iso.ShortTimeFormat, "hh:nn:ss.zzz");
  EXPECT_EQ(iso.DateSeparator, '-');
  EXPECT_EQ(iso.TimeSeparator, ':');
  // Here "ddddd" and "t" take the short date and short time patterns, so the milliseconds come
  // from the zzz in ShortTimeFormat.
  EXPECT_EQ(rtl::FormatDateTime("ddddd t", when, iso), "2024-03-01 08:05:09.007");
}

}  // namespace
}  // namespace kavet
