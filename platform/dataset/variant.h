#pragma once
// A small variant: the values that key lookups (Locate), statement
// parameters and field values are exchanged as. Null is a value of its own.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/dataset/field_type.h"
#include "platform/rtl/datetime.h"

namespace dataset {

enum class TVarType : uint8_t {
  varNull,
  varBoolean,
  varInteger,  // 32-bit
  varInt64,
  varDouble,
  varDate,  // TDateTime
  varString,
  varBytes,
};

class Variant {
 public:
  Variant() = default;  // null
  Variant(bool value) : value_(value) {}
  Variant(int value) : value_(static_cast<int32_t>(value)) {}
  Variant(unsigned value) : value_(static_cast<int64_t>(value)) {}
  Variant(long value) : value_(static_cast<int64_t>(value)) {}
  Variant(long long value) : value_(static_cast<int64_t>(value)) {}
  Variant(double value) : value_(value) {}
  Variant(std::string value) : value_(std::move(value)) {}
  Variant(std::string_view value) : value_(std::string(value)) {}
  Variant(const char* value) : value_(std::string(value)) {}
  Variant(TBytes value) : value_(std::move(value)) {}

  static Variant Null() { return Variant(); }
  static Variant FromDateTime(rtl::TDateTime value);

  TVarType VarType() const;
  bool IsNull() const { return value_.index() == 0; }

  // Conversions as the runtime library makes them; null reads as 0, false
  // or the empty text. A text that is not a number raises rtl::EVariantError.
  bool AsBoolean() const;
  int32_t AsInteger() const;
  int64_t AsInt64() const;
  double AsDouble() const;
  rtl::TDateTime AsDateTime() const;
  std::string AsString() const;
  TBytes AsBytes() const;

  // Same type and same value (null equals null).
  bool operator==(const Variant& other) const;

 private:
  struct Date {
    rtl::TDateTime value;
    bool operator==(const Date&) const = default;
  };
  std::variant<std::monostate, bool, int32_t, int64_t, double, Date, std::string, TBytes> value_;
};

using TVariantArray = std::vector<Variant>;

}  // namespace dataset
