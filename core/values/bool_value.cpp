/*
 * Turns yes/no texts into a Boolean and back. Parse is the single reader of text, shared by the
 * text constructor, the comparisons and the logical operators, so they accept the same words.
 */
#include "core/values/bool_value.h"

#include "platform/rtl/unicode.h"

namespace kavet {

TBoolValue::TBoolValue(bool Value, bool ProvideDefaultValue) : TTypedValue(ProvideDefaultValue) {
  InitValue(Value);
}

TBoolValue::TBoolValue(const std::string& Value, bool ProvideDefaultValue)
    : TTypedValue(ProvideDefaultValue) {
  InitValue(Parse(Value));
}

dataset::Variant TBoolValue::GetAsVariant() const {
  return HasValue() ? dataset::Variant(GetValue()) : dataset::Variant();
}

std::string TBoolValue::FormatValue(const std::string&, const std::string& ValueIfBlank) const {
  if (!HasValue()) return ValueIfBlank;
  return ValueToString();
}

int TBoolValue::CompareTo(const TValueBase& ValueObj) const {
  // Gives -1, 0 or 1 from the stored flags, without asking whether either value is blank.
  return static_cast<int>(FValue) - static_cast<int>(StoredOf(ValueObj));
}

bool TBoolValue::Parse(const std::string& Value) const {
  const std::string upper = rtl::AsciiUpperCase(Value);
  if (upper.empty() || upper == "0" || upper == "F" || upper == "FALSE" || upper == "N" ||
      upper == "NO") {
    return false;
  }
  if (upper == "1" || upper == "T" || upper == "TRUE" || upper == "Y" || upper == "YES")
    return true;
  // Must not return, as no result follows it.
  RaiseInvalidValue(Value);
}

}  // namespace kavet
