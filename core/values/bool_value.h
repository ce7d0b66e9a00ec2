#pragma once
// TBoolValue: a Boolean read from the usual yes/no texts and written as
// "True" or "False".

#include <string>

#include "core/values/typed_value.h"

namespace kavet {

class TBoolValue : public TTypedValue<bool> {
 public:
  explicit TBoolValue(bool ProvideDefaultValue = false) : TTypedValue(ProvideDefaultValue) {}
  TBoolValue(bool Value, bool ProvideDefaultValue);
  // Empty, "0", "F", "FALSE", "N", "NO" are false; "1", "T", "TRUE", "Y",
  // "YES" true (any case); any other text raises.
  TBoolValue(const std::string& Value, bool ProvideDefaultValue);
  TBoolValue(const char* Value, bool ProvideDefaultValue)
      : TBoolValue(std::string(Value), ProvideDefaultValue) {}

  static TValueKind ClassValueKind() { return vkBoolean; }
  TValueKind GetValueKind() const override { return vkBoolean; }
  std::string GetTypeName() const override { return "boolean"; }
  std::string ClassName() const override { return "TBoolValue"; }

  // "F" or "T".
  static std::string GetAsStr1(bool Value) { return Value ? "T" : "F"; }

  dataset::Variant GetAsVariant() const override;
  void Assign(const TValueBase& ValObj) override { AssignSameClass(ValObj); }
  // "True" or "False"; the format string is ignored.
  std::string FormatValue(const std::string& FormatStr,
                          const std::string& ValueIfBlank) const override;
  // False before true.
  int CompareTo(const TValueBase& ValueObj) const override;

  bool IsEqual(const std::string& Value) const override { return GetValue() == Parse(Value); }
  bool IsNotEqual(const std::string& Value) const override { return GetValue() != Parse(Value); }
  // A false value answers false without reading the operand.
  bool LogicalAnd(const std::string& Value) const override { return GetValue() && Parse(Value); }
  bool LogicalOr(const std::string& Value) const override { return GetValue() || Parse(Value); }
  bool IsOperatorSupported(TOperatorKind OpKind) const override {
    return OpKind == voIsEqual || OpKind == voIsNotEqual;
  }

 protected:
  std::string ValueToString() const override { return GetValue() ? "True" : "False"; }
  void ValueFromString(const std::string& Value) override { SetValue(Parse(Value)); }

 private:
  bool Parse(const std::string& Value) const;
};

}  // namespace kavet
