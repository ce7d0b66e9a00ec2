#pragma once
// TStringValue: Unicode text. Comparisons with an operand ignore case, the
// order of two values (CompareTo) regards it. TCustomValueBase and
// TArrayValueBase are the bases of text-held values that collect items
// (the e-mail attachment list).

#include <string>

#include "core/values/typed_value.h"

namespace kavet {

class TStringValue : public TOrderedValue<std::string> {
 public:
  TStringValue() : TOrderedValue(false) {}
  // An empty text leaves the value null.
  explicit TStringValue(const std::string& Value, bool ProvideDefaultValue = false,
                        bool AOutputEscaping = false);
  explicit TStringValue(const char* Value, bool ProvideDefaultValue = false,
                        bool AOutputEscaping = false)
      : TStringValue(std::string(Value), ProvideDefaultValue, AOutputEscaping) {}

  static TValueKind ClassValueKind() { return vkString; }
  TValueKind GetValueKind() const override { return vkString; }
  std::string GetTypeName() const override { return "_string"; }
  std::string ClassName() const override { return "TStringValue"; }

  dataset::Variant GetAsVariant() const override;
  void Assign(const TValueBase& ValObj) override { AssignSameClass(ValObj); }
  std::string FormatValue(const std::string& FormatStr,
                          const std::string& ValueIfBlank) const override;
  // Locale order with regard to case.
  int CompareTo(const TValueBase& ValueObj) const override;

  bool StartsWith(const std::string& Value) const override;
  bool DoesNotStartWith(const std::string& Value) const override { return !StartsWith(Value); }
  bool Contains(const std::string& Value) const override;
  bool IsOperatorSupported(TOperatorKind OpKind) const override {
    return static_cast<int>(OpKind) <= static_cast<int>(voDoesNotStartWith);
  }

 protected:
  std::string ValueToString() const override { return GetValue(); }
  std::string ParseOperand(const std::string& Value) const override { return Value; }
  // The six comparisons with an operand ignore case.
  int Order(const std::string& Value) const override;
};

class TCustomValueBase : public TStringValue {
 public:
  using TStringValue::TStringValue;
  // Adds one item; the result is a text of the implementation's choosing.
  virtual std::string Add(const std::string& AValue) = 0;
};

// Base of array-valued fields.
class TArrayValueBase : public TCustomValueBase {
 public:
  TArrayValueBase() { SetDataType(vdtArray); }
};

}  // namespace kavet
