/*
 * Keeps text as a value and compares it in two ways: CompareTo orders the stored fields with
 * regard to case, while the operand tests ignore case and read through GetValue, which raises on
 * null unless a default is provided.
 */
#include "core/values/string_value.h"

#include "core/values/value_text.h"
#include "platform/rtl/unicode.h"

namespace kavet {

TStringValue::TStringValue(const std::string& Value, bool ProvideDefaultValue, bool AOutputEscaping)
    : TOrderedValue(ProvideDefaultValue) {
  SetOutputEscaping(AOutputEscaping);
  // SetValue would mark even empty text as held, so it is skipped to keep the value null.
  if (!Value.empty()) SetValue(Value);
  ResetValueChanged();
}

dataset::Variant TStringValue::GetAsVariant() const {
  return HasValue() ? dataset::Variant(GetValue()) : dataset::Variant();
}

std::string TStringValue::FormatValue(const std::string& FormatStr,
                                      const std::string& ValueIfBlank) const {
  if (!HasValue()) return ValueIfBlank;
  if (FormatStr.empty()) return GetValue();
  return value_text::FormatOne(FormatStr, GetValue());
}

int TStringValue::CompareTo(const TValueBase& ValueObj) const {
  return value_text::CompareLocale(FValue, StoredOf(ValueObj), false);
}

bool TStringValue::StartsWith(const std::string& Value) const {
  // An empty operand matches every held text, as it does in Contains.
  return rtl::UpperCase(GetValue()).starts_with(rtl::UpperCase(Value));
}

bool TStringValue::Contains(const std::string& Value) const {
  return rtl::UpperCase(GetValue()).find(rtl::UpperCase(Value)) != std::string::npos;
}

int TStringValue::Order(const std::string& Value) const {
  return value_text::CompareLocale(GetValue(), Value, true);
}

}  // namespace kavet
