/*
 * Moves a nullable double between text, variants and other value kinds. Text is parsed and written
 * with the decimal separator of the process's format settings, fetched anew on each call. The
 * constructors here go through InitValue, so a new value counts as unchanged.
 */
#include "core/values/float_value.h"

#include "core/values/datetime_value.h"
#include "core/values/float_format.h"
#include "core/values/integer_values.h"
#include "core/values/value_text.h"
#include "platform/rtl/datetime.h"

namespace kavet {

TFloatValue::TFloatValue(double Value, bool ProvideDefaultValue)
    : TOrderedValue(ProvideDefaultValue) {
  InitValue(Value);
}

TFloatValue::TFloatValue(const std::string& Value, bool ProvideDefaultValue)
    : TOrderedValue(ProvideDefaultValue) {
  InitValue(ParseOperand(Value));
}

dataset::Variant TFloatValue::GetAsVariant() const {
  return HasValue() ? dataset::Variant(GetValue()) : dataset::Variant();
}

void TFloatValue::Assign(const TValueBase& ValObj) {
  // A TInt64Value or TByteValue is no TIntValue, so it ends in AssignSameClass, which raises for
  // another class.
  if (auto* int_value = dynamic_cast<const TIntValue*>(&ValObj)) {
    AssignNullState(ValObj);
    // After a null source FValue keeps its earlier number, which CompareTo still reads.
    if (int_value->HasValue()) FValue = int_value->GetValue();
  } else if (auto* date_value = dynamic_cast<const TDateTimeValue*>(&ValObj)) {
    AssignNullState(ValObj);
    if (date_value->HasValue()) FValue = date_value->GetValue();
  } else {
    AssignSameClass(ValObj);
  }
}

std::string TFloatValue::FormatValue(const std::string& FormatStr,
                                     const std::string& ValueIfBlank) const {
  // Tested before GetValue, so ValueIfBlank wins even where ProvideDefaultValue would yield 0.
  if (!HasValue()) return ValueIfBlank;
  if (FormatStr.empty()) return ValueToString();
  const rtl::TFormatSettings& settings = rtl::ProcessFormatSettings();
  return FormatFloat(FormatStr, GetValue(), settings.DecimalSeparator, settings.ThousandSeparator);
}

std::string TFloatValue::ValueToString() const {
  return value_text::FloatToText(GetValue(), rtl::ProcessFormatSettings().DecimalSeparator);
}

double TFloatValue::ParseOperand(const std::string& Value) const {
  auto parsed = value_text::ParseFloat(Value, rtl::ProcessFormatSettings().DecimalSeparator);
  if (!parsed) RaiseInvalidValue(Value);
  return *parsed;
}

}  // namespace kavet
