#pragma once
// TFloatValue: a 64-bit floating-point value, read and written with the
// process's decimal separator.

#include <string>

#include "core/values/typed_value.h"

namespace kavet {

class TFloatValue : public TOrderedValue<double> {
 public:
  explicit TFloatValue(bool ProvideDefaultValue = false) : TOrderedValue(ProvideDefaultValue) {}
  TFloatValue(double Value, bool ProvideDefaultValue);
  TFloatValue(const std::string& Value, bool ProvideDefaultValue);

  static TValueKind ClassValueKind() { return vkFloat; }
  TValueKind GetValueKind() const override { return vkFloat; }
  std::string GetTypeName() const override { return "float"; }
  std::string ClassName() const override { return "TFloatValue"; }

  dataset::Variant GetAsVariant() const override;
  // Also takes integer and date-time values, converted to a float.
  void Assign(const TValueBase& ValObj) override;
  // A float pattern ("0.00", "#,##0.0", "0.0E+00", sections by ";").
  std::string FormatValue(const std::string& FormatStr,
                          const std::string& ValueIfBlank) const override;
  // -1, 0 or 1 by the sign of the difference.
  int CompareTo(const TValueBase& ValueObj) const override { return CompareStored(ValueObj); }

 protected:
  std::string ValueToString() const override;
  double ParseOperand(const std::string& Value) const override;
};

}  // namespace kavet
