#include "core/values/format_settings_provider.h"

#include <utility>

#include "core/helpers/class_factory.h"
#include "core/text/kavet_helpers.h"
#include "core/text/text_convertor.h"

namespace kavet {

TFormatSettingsProvider::TFormatSettingsProvider()
    : TFormatSettingsProvider(TKavetLocaleHelper::GetDefaultFormatSettings()) {}

TFormatSettingsProvider::TFormatSettingsProvider(rtl::TFormatSettings Settings)
    : FFormatSettings(std::move(Settings)) {
  // A window of a century or more would let a two-digit year mean a year a
  // full century away from today.
  if (FFormatSettings.TwoDigitYearCenturyWindow >= 100) {
    FFormatSettings.TwoDigitYearCenturyWindow = 50;
  }
}

void TFormatSettingsProvider::SetDateFormat(const std::string& Value) {
  FFormatSettings.ShortDateFormat = Value;
  // The separators the formats use are single characters of ASCII.
  const char16_t separator = TTextConvertor::GetDateSeparator(Value);
  FFormatSettings.DateSeparator = separator < 0x80 ? static_cast<char>(separator) : '.';
}

void TFormatSettingsProvider::SetTimeFormat(const std::string& Value) {
  FFormatSettings.LongTimeFormat = Value;
}

std::shared_ptr<IFormatSettingsProvider> TFormatSettingsProviderFactory::CreateInstance() {
  return std::make_shared<TFormatSettingsProvider>();
}

std::shared_ptr<IFormatSettingsProvider> GetFormatSettingsProvider() {
  return ProcessWideInstance<TFormatSettingsProviderFactory>();
}

}  // namespace kavet
