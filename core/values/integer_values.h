#pragma once
// The integer kinds: 32-bit (TIntValue), 64-bit (TInt64Value) and unsigned
// 8-bit (TByteValue).

#include <cstdint>
#include <string>

#include "core/values/typed_value.h"

namespace kavet {

class TIntValue : public TIntegerValueBase<int32_t, 32> {
 public:
  explicit TIntValue(bool ProvideDefaultValue = false) : TIntegerValueBase(ProvideDefaultValue) {}
  TIntValue(int32_t Value, bool ProvideDefaultValue);
  // The text must be a valid integer.
  TIntValue(const std::string& Value, bool ProvideDefaultValue);

  static TValueKind ClassValueKind() { return vkInteger; }
  TValueKind GetValueKind() const override { return vkInteger; }
  std::string GetTypeName() const override { return "System.integer"; }
  std::string ClassName() const override { return "TIntValue"; }

  // A 32-bit variant.
  dataset::Variant GetAsVariant() const override;
};

class TInt64Value : public TIntegerValueBase<int64_t, 64> {
 public:
  explicit TInt64Value(bool AProvideDefaultValue = false)
      : TIntegerValueBase(AProvideDefaultValue) {}
  TInt64Value(int64_t AValue, bool AProvideDefaultValue);
  TInt64Value(const std::string& AValue, bool AProvideDefaultValue);

  static TValueKind ClassValueKind() { return vkInt64; }
  TValueKind GetValueKind() const override { return vkInt64; }
  std::string GetTypeName() const override { return "System.Int64"; }
  std::string ClassName() const override { return "TInt64Value"; }
};

class TByteValue : public TOrderedValue<uint8_t> {
 public:
  explicit TByteValue(bool ProvideDefaultValue = false) : TOrderedValue(ProvideDefaultValue) {}
  TByteValue(uint8_t Value, bool ProvideDefaultValue);

  static TValueKind ClassValueKind() { return vkByte; }
  TValueKind GetValueKind() const override { return vkByte; }
  std::string GetTypeName() const override { return "byte"; }
  std::string ClassName() const override { return "TByteValue"; }

  // Bytes have no variant form.
  dataset::Variant GetAsVariant() const override;
  void Assign(const TValueBase& ValObj) override { AssignSameClass(ValObj); }
  std::string FormatValue(const std::string& FormatStr,
                          const std::string& ValueIfBlank) const override;
  // The difference of the two stored values.
  int CompareTo(const TValueBase& ValueObj) const override;

 protected:
  std::string ValueToString() const override { return std::to_string(GetValue()); }
  // Integer text; the value is the low 8 bits of the number.
  uint8_t ParseOperand(const std::string& Value) const override;
};

}  // namespace kavet
