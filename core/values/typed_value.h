#pragma once
// The part that every simple value class shares: the stored field, its
// getter and setter with the null and changed bookkeeping, Assign, SameAs and
// the comparisons with a text operand for kinds that are ordered.

#include <string>

#include "core/values/value_base.h"
#include "core/values/value_text.h"

namespace kavet {

template <typename T>
class TTypedValue : public TValueBase {
 public:
  using ValueType = T;
  using TValueBase::TValueBase;

  // The value; when null the kind's default with ProvideDefaultValue, else
  // an error.
  T GetValue() const {
    if (HasValue()) return Normalize(FValue);
    if (ProvideDefaultValue()) return T{};
    RaiseValueNotSet();
  }
  void SetValue(T Value) {
    Value = Normalize(Value);
    NoteSet(!(Value == FValue));
    FValue = std::move(Value);
  }
  T Value() const { return GetValue(); }

  bool SameAs(const TValueBase& ValObj) const override {
    CheckType(ValObj);
    const auto& other = Other(ValObj);
    if (!HasValue() || !other.HasValue()) return false;
    return GetValue() == other.GetValue();
  }

 protected:
  // Constructors set their value through the setter, then mark it unchanged.
  void InitValue(T Value) {
    SetValue(std::move(Value));
    ResetValueChanged();
  }

  // Applied whenever the value is stored or read (date-time modes).
  virtual T Normalize(T Value) const { return Value; }

  // The other value as this class's stored type; a value of another class
  // raises the type-mismatch error rather than being misread.
  const TTypedValue<T>& Other(const TValueBase& ValObj) const {
    auto* other = dynamic_cast<const TTypedValue<T>*>(&ValObj);
    if (!other) {
      CheckType(ValObj);
      RaiseInvalidAssign(ValObj);
    }
    return *other;
  }

  void AssignSameClass(const TValueBase& ValObj) {
    if (!IsSameClass(ValObj)) RaiseInvalidAssign(ValObj);
    const auto& other = Other(ValObj);
    AssignNullState(other);
    if (other.HasValue()) FValue = other.GetValue();
  }

  // The other value's stored field.
  const T& StoredOf(const TValueBase& ValueObj) const { return Other(ValueObj).FValue; }

  // Three-way order of the stored fields, whatever the null flags say.
  int CompareStored(const TValueBase& ValueObj) const {
    const T& other = Other(ValueObj).FValue;
    return FValue < other ? -1 : (other < FValue ? 1 : 0);
  }

  T FValue{};
};

// Integers, floats, date-times and bytes: the six order comparisons against
// the parsed operand.
template <typename T>
class TOrderedValue : public TTypedValue<T> {
 public:
  using TTypedValue<T>::TTypedValue;

  bool IsEqual(const std::string& Value) const override { return Order(Value) == 0; }
  bool IsNotEqual(const std::string& Value) const override { return Order(Value) != 0; }
  bool IsGreater(const std::string& Value) const override { return Order(Value) > 0; }
  bool IsGreaterOrEqual(const std::string& Value) const override { return Order(Value) >= 0; }
  bool IsLower(const std::string& Value) const override { return Order(Value) < 0; }
  bool IsLowerOrEqual(const std::string& Value) const override { return Order(Value) <= 0; }
  bool IsOperatorSupported(TOperatorKind OpKind) const override {
    return static_cast<int>(OpKind) <= static_cast<int>(voIsGreaterOrEqual);
  }

 protected:
  // Parses an operand by the class's rule; raises the invalid-value error.
  virtual T ParseOperand(const std::string& Value) const = 0;

  void ValueFromString(const std::string& Value) override { this->SetValue(ParseOperand(Value)); }

  // The current value against the parsed operand: negative, zero, positive.
  virtual int Order(const std::string& Value) const {
    const T operand = ParseOperand(Value);
    const T current = this->GetValue();
    return current < operand ? -1 : (operand < current ? 1 : 0);
  }
};

// The 32- and 64-bit integers: decimal text, printf-like display.
template <typename T, int Bits>
class TIntegerValueBase : public TOrderedValue<T> {
 public:
  using TOrderedValue<T>::TOrderedValue;

  // The value, or -1 when null.
  T AsItemID() const { return this->HasValue() ? this->GetValue() : -1; }

  dataset::Variant GetAsVariant() const override {
    return this->HasValue() ? dataset::Variant(static_cast<long long>(this->GetValue()))
                            : dataset::Variant();
  }
  void Assign(const TValueBase& ValObj) override { this->AssignSameClass(ValObj); }
  std::string FormatValue(const std::string& FormatStr,
                          const std::string& ValueIfBlank) const override {
    if (!this->HasValue()) return ValueIfBlank;
    if (FormatStr.empty()) return ValueToString();
    return value_text::FormatOne(FormatStr, this->GetValue());
  }
  int CompareTo(const TValueBase& ValueObj) const override { return this->CompareStored(ValueObj); }

 protected:
  std::string ValueToString() const override { return std::to_string(this->GetValue()); }
  T ParseOperand(const std::string& Value) const override {
    auto parsed = value_text::ParseInteger(Value, Bits);
    if (!parsed) this->RaiseInvalidValue(Value);
    return static_cast<T>(*parsed);
  }
};

}  // namespace kavet
