/*
 * Derives a one-letter Boolean form and builds format settings for date, time and number text.
 * Locale settings start from a language id packed with a sort id, and the default settings then
 * override single fields of the Bulgarian ones. The ISO settings start from the invariant ones
 * instead. The overloads with an output parameter assign the same results.
 */
#include "core/text/kavet_helpers.h"

#include "core/text/text_convertor.h"
#include "platform/rtl/locale_format.h"

namespace kavet {

char16_t TKavetBooleanHelper::ToChar(bool value) {
  return static_cast<char16_t>(TTextConvertor::BoolToString(value).front());
}

uint16_t TKavetLocaleHelper::MakeLangID(uint16_t PrimLangID, uint8_t SubLangID) {
  // The sublanguage sits above the low ten bits: 1 << 10 | 2 gives 0x0402. A primary id of 0x400
  // or more would run into it.
  return static_cast<uint16_t>(SubLangID << 10 | PrimLangID);
}

uint32_t TKavetLocaleHelper::MakeLCID(uint16_t LanguageId, uint16_t SortID) {
  return static_cast<uint32_t>(SortID) << 16 | LanguageId;
}

rtl::TFormatSettings TKavetLocaleHelper::GetFormatSettings(uint32_t LangId) {
  constexpr uint16_t kLangBulgarian = 2, kLangEnglish = 9, kSubLangDefault = 1;
  // LangId is only compared with 0 and is not itself used as a language id.
  const uint16_t language = LangId == 0 ? MakeLangID(kLangBulgarian, kSubLangDefault)
                                        : MakeLangID(kLangEnglish, kSubLangDefault);
  return rtl::LocaleFormatSettings(MakeLCID(language, 0));
}

void TKavetLocaleHelper::GetFormatSettings(uint32_t LangId, rtl::TFormatSettings& FormatSettings) {
  FormatSettings = GetFormatSettings(LangId);
}

rtl::TFormatSettings TKavetLocaleHelper::GetDefaultFormatSettings() {
  rtl::TFormatSettings settings = GetFormatSettings(0);
  settings.ShortDateFormat = "dd.MM.yyyy";
  settings.DateSeparator = '.';
  settings.ShortTimeFormat = "hh:mm";
  settings.TimeSeparator = ':';
  settings.LongTimeFormat = "hh:mm:ss";
  settings.DecimalSeparator = '.';
  return settings;
}

void TKavetLocaleHelper::GetDefaultFormatSettings(rtl::TFormatSettings& FormatSettings) {
  FormatSettings = GetDefaultFormatSettings();
}

rtl::TFormatSettings TKavetLocaleHelper::GetISO8601FormatSettings() {
  rtl::TFormatSettings settings = rtl::InvariantFormatSettings();
  settings.ShortDateFormat = "yyyy-MM-dd";
  settings.ShortTimeFormat = "hh:nn:ss.zzz";
  settings.DateSeparator = '-';
  return settings;
}

}  // namespace kavet
