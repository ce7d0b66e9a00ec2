/*
 * Builds the integer kinds and gives bytes their own format, parse and comparison rules, while the
 * wider kinds take theirs from TIntegerValueBase. Constructors taking text run ParseOperand before
 * InitValue, so invalid text raises and no object comes into being.
 */
#include "core/values/integer_values.h"

#include "core/values/value_text.h"

namespace kavet {

TIntValue::TIntValue(int32_t Value, bool ProvideDefaultValue)
    : TIntegerValueBase(ProvideDefaultValue) {
  InitValue(Value);
}

TIntValue::TIntValue(const std::string& Value, bool ProvideDefaultValue)
    : TIntegerValueBase(ProvideDefaultValue) {
  InitValue(ParseOperand(Value));
}

dataset::Variant TIntValue::GetAsVariant() const {
  return HasValue() ? dataset::Variant(static_cast<int>(GetValue())) : dataset::Variant();
}

TInt64Value::TInt64Value(int64_t AValue, bool AProvideDefaultValue)
    : TIntegerValueBase(AProvideDefaultValue) {
  InitValue(AValue);
}

TInt64Value::TInt64Value(const std::string& AValue, bool AProvideDefaultValue)
    : TIntegerValueBase(AProvideDefaultValue) {
  InitValue(ParseOperand(AValue));
}

TByteValue::TByteValue(uint8_t Value, bool ProvideDefaultValue)
    : TOrderedValue(ProvideDefaultValue) {
  InitValue(Value);
}

dataset::Variant TByteValue::GetAsVariant() const { RaiseNotImplemented("GetAsVariant"); }

std::string TByteValue::FormatValue(const std::string& FormatStr,
                                    const std::string& ValueIfBlank) const {
  if (!HasValue()) return ValueIfBlank;
  if (FormatStr.empty()) return ValueToString();
  // uint8_t is a character type, so the widening passes a number to the formatter.
  return value_text::FormatOne(FormatStr, static_cast<int>(GetValue()));
}

int TByteValue::CompareTo(const TValueBase& ValueObj) const {
  // 3 against 10 gives -7, so only the sign matches what CompareStored would return.
  return static_cast<int>(FValue) - static_cast<int>(StoredOf(ValueObj));
}

uint8_t TByteValue::ParseOperand(const std::string& Value) const {
  auto parsed = value_text::ParseInteger(Value, 32);
  if (!parsed) RaiseInvalidValue(Value);
  // Text "300" becomes 44 (300 - 256) and so compares equal to a held 44.
  return static_cast<uint8_t>(*parsed & 0xFF);
}

}  // namespace kavet
