#pragma once
// Boolean and locale helpers: the one-letter Boolean form and the format
// settings from which the date-time values start.

#include <cstdint>

#include "platform/rtl/datetime.h"

namespace kavet {

struct TKavetBooleanHelper {
  // 'T' or 'F': the first letter of the Boolean text ("True", "False").
  static char16_t ToChar(bool value);
};

struct TKavetLocaleHelper {
  static uint16_t MakeLangID(uint16_t PrimLangID, uint8_t SubLangID);
  static uint32_t MakeLCID(uint16_t LanguageId, uint16_t SortID);

  // 0 gives the Bulgarian settings (locale 0x0402), any other id those of
  // English, United States (0x0409).
  static rtl::TFormatSettings GetFormatSettings(uint32_t LangId);
  static void GetFormatSettings(uint32_t LangId, rtl::TFormatSettings& FormatSettings);
  // Bulgarian with "dd.MM.yyyy", '.', "hh:mm", ':', "hh:mm:ss" and '.' as the
  // decimal separator.
  static rtl::TFormatSettings GetDefaultFormatSettings();
  static void GetDefaultFormatSettings(rtl::TFormatSettings& FormatSettings);
  // Invariant with "yyyy-MM-dd", "hh:nn:ss.zzz" and '-'.
  static rtl::TFormatSettings GetISO8601FormatSettings();
};

}  // namespace kavet
