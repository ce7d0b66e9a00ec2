/*
 * Keeps a date-time as a day count and converts it to and from text with the formats of a
 * provider. Values start on the process-wide provider and move to their own once a format is set.
 * ParseOperand and ValueToString follow the value's provider, while ParseValue and explicit
 * patterns in FormatValue use process-wide settings.
 */
#include "core/values/datetime_value.h"

#include <cmath>

namespace kavet {

TDateTimeValue::TDateTimeValue(bool ProvideDefaultValue, TDateTimeValueMode AMode)
    : TOrderedValue(ProvideDefaultValue),
      FFormatSettingsProvider(GetFormatSettingsProvider()),
      FMode(AMode) {}

TDateTimeValue::TDateTimeValue(rtl::TDateTime Value, bool ProvideDefaultValue,
                               TDateTimeValueMode AMode)
    : TDateTimeValue(ProvideDefaultValue, AMode) {
  InitValue(Value);
}

TDateTimeValue::TDateTimeValue(const std::string& Value, bool ProvideDefaultValue,
                               TDateTimeValueMode AMode)
    : TDateTimeValue(ProvideDefaultValue, AMode) {
  // The delegated constructor has to run first, because ParseOperand reads through the provider it
  // sets.
  InitValue(ParseOperand(Value));
}

std::string TDateTimeValue::DateFormat() const {
  return FFormatSettingsProvider->GetFormatSettings().ShortDateFormat;
}

void TDateTimeValue::SetDateFormat(const std::string& Value) {
  OwnProvider();
  FFormatSettingsProvider->SetDateFormat(Value);
}

std::string TDateTimeValue::TimeFormat() const {
  return FFormatSettingsProvider->GetFormatSettings().LongTimeFormat;
}

void TDateTimeValue::SetTimeFormat(const std::string& Value) {
  OwnProvider();
  FFormatSettingsProvider->SetTimeFormat(Value);
}

void TDateTimeValue::OwnProvider() {
  // A value that still shares the process-wide provider gets one of its own,
  // so that its formats never reach other values.
  if (FFormatSettingsProvider == GetFormatSettingsProvider()) {
    FFormatSettingsProvider = TFormatSettingsProviderFactory::CreateInstance();
  }
}

rtl::TDateTime TDateTimeValue::ParseValue(const std::string& DateTimeStr) {
  rtl::TDateTime result = 0;
  if (!rtl::TryStrToDateTime(DateTimeStr, result,
                             GetFormatSettingsProvider()->GetFormatSettings())) {
    // Zero is also a valid date-time, so a caller cannot tell a failed parse from a real zero.
    return 0;
  }
  return result;
}

dataset::Variant TDateTimeValue::GetAsVariant() const {
  return HasValue() ? dataset::Variant::FromDateTime(GetValue()) : dataset::Variant();
}

std::string TDateTimeValue::FormatValue(const std::string& FormatStr,
                                        const std::string& ValueIfBlank) const {
  if (!HasValue()) return ValueIfBlank;
  // Without a pattern the value's own formats apply; with one, the process settings do.
  if (FormatStr.empty()) return ValueToString();
  return rtl::FormatDateTime(FormatStr, GetValue(), rtl::ProcessFormatSettings());
}

// Cuts toward zero, so 2.75 becomes 2 as a date and 0.75 as a time, and -1.25 becomes -1 and
// -0.25.
rtl::TDateTime TDateTimeValue::Normalize(rtl::TDateTime Value) const {
  switch (FMode) {
    case dtmDateOnly:
      return std::trunc(Value);
    case dtmTimeOnly:
      return Value - std::trunc(Value);
    default:
      return Value;
  }
}

std::string TDateTimeValue::ValueToString() const {
  const rtl::TFormatSettings settings = FFormatSettingsProvider->GetFormatSettings();
  const rtl::TDateTime value = GetValue();
  // Day zero counts as no date: 0.5 shows just the time, and so does 0 itself.
  if (std::trunc(value) == 0) return rtl::FormatDateTime(settings.LongTimeFormat, value, settings);
  std::string text = rtl::FormatDateTime(settings.ShortDateFormat, value, settings);
  const rtl::DateParts parts = rtl::DecodeDateTime(value);
  // Tests the decoded parts rather than the fraction, so the time appears only if some part down
  // to the millisecond is set: 2.0 gives the date alone, 2.5 the date and time.
  if (parts.hour != 0 || parts.minute != 0 || parts.second != 0 || parts.msec != 0) {
    text += ' ';
    text += rtl::FormatDateTime(settings.LongTimeFormat, value, settings);
  }
  return text;
}

// Unlike ParseValue, raises on text that does not parse.
rtl::TDateTime TDateTimeValue::ParseOperand(const std::string& Value) const {
  rtl::TDateTime result = 0;
  if (!rtl::TryStrToDateTime(Value, result, FFormatSettingsProvider->GetFormatSettings())) {
    RaiseInvalidValue(Value);
  }
  return result;
}

}  // namespace kavet
