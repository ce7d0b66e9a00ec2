/*
 * Converts a value of one of several types to the type a caller asks for, or raises
 * rtl::EVariantError when that is impossible. Each conversion switches on VarType, which is read
 * from the alternative stored in value_. AsInteger builds on AsInt64, while AsBoolean and
 * AsDateTime fall back on AsDouble for the types they do not treat themselves. Null converts to
 * zero, false or empty instead of failing.
 */
#include "platform/dataset/variant.h"

#include <cmath>
#include <limits>

#include "platform/dataset/conversions.h"
#include "platform/rtl/exceptions.h"

namespace dataset {

namespace {

const char* VarTypeName(TVarType type) {
  switch (type) {
    case TVarType::varNull:
      return "Null";
    case TVarType::varBoolean:
      return "Boolean";
    case TVarType::varInteger:
      return "Integer";
    case TVarType::varInt64:
      return "Int64";
    case TVarType::varDouble:
      return "Double";
    case TVarType::varDate:
      return "Date";
    case TVarType::varString:
      return "UnicodeString";
    case TVarType::varBytes:
      return "Array Byte";
  }
  return "Unknown";
}

[[noreturn]] void CannotConvert(TVarType from, TVarType to) {
  throw rtl::EVariantError(rtl::Format("Could not convert variant of type (%s) into type (%s)",
                                       VarTypeName(from), VarTypeName(to)));
}

// Rounds by the current floating-point mode, by default halves to the even neighbour: 2.5 gives 2
// and 3.5 gives 4. The source type serves only the error message.
int64_t RoundToInt64(double value, TVarType from) {
  double r = std::nearbyint(value);
  // The upper bound is exclusive because 2^63 is a double but does not fit int64_t, while -2^63
  // does. Written as a negated test, it also rejects NaN, for which both comparisons are false.
  if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) {
    CannotConvert(from, TVarType::varInt64);
  }
  return static_cast<int64_t>(r);
}

}  // namespace

Variant Variant::FromDateTime(rtl::TDateTime value) {
  Variant v;
  // The Date wrapper keeps a date apart from a plain double, so VarType can tell them apart.
  v.value_ = Date{value};
  return v;
}

// The enumerators must stand in the same order as the alternatives of value_, since the index is
// cast directly.
TVarType Variant::VarType() const { return static_cast<TVarType>(value_.index()); }

bool Variant::AsBoolean() const {
  switch (VarType()) {
    case TVarType::varNull:
      return false;
    case TVarType::varBoolean:
      return std::get<bool>(value_);
    case TVarType::varString: {
      const auto& s = std::get<std::string>(value_);
      if (auto b = conv::TextToBool(s)) return *b;
      CannotConvert(TVarType::varString, TVarType::varBoolean);
    }
    case TVarType::varBytes:
      CannotConvert(TVarType::varBytes, TVarType::varBoolean);
    default:
      // Only numbers and dates get here; anything but zero is true.
      return AsDouble() != 0;
  }
}

int32_t Variant::AsInteger() const {
  // All types are converted and rounded as 64-bit first, so only the narrower range remains to be
  // tested: 3000000000 passes AsInt64 but fails here.
  int64_t v = AsInt64();
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
    CannotConvert(VarType(), TVarType::varInteger);
  }
  return static_cast<int32_t>(v);
}

int64_t Variant::AsInt64() const {
  switch (VarType()) {
    case TVarType::varNull:
      return 0;
    case TVarType::varBoolean:
      return std::get<bool>(value_) ? 1 : 0;
    case TVarType::varInteger:
      return std::get<int32_t>(value_);
    case TVarType::varInt64:
      return std::get<int64_t>(value_);
    case TVarType::varDouble:
      return RoundToInt64(std::get<double>(value_), VarType());
    case TVarType::varDate:
      return RoundToInt64(std::get<Date>(value_).value, VarType());
    case TVarType::varString: {
      const auto& s = std::get<std::string>(value_);
      // The integer form is tried first because a double cannot hold every 64-bit value exactly.
      // The second attempt takes text such as "2.5", which rounds to 2.
      if (auto i = conv::TextToInt64(s)) return *i;
      if (auto f = conv::TextToFloat(s)) return RoundToInt64(*f, TVarType::varString);
      CannotConvert(TVarType::varString, TVarType::varInt64);
    }
    case TVarType::varBytes:
      break;
  }
  // Reached by byte arrays only, as the other cases return or throw.
  CannotConvert(VarType(), TVarType::varInt64);
}

double Variant::AsDouble() const {
  switch (VarType()) {
    case TVarType::varNull:
      return 0;
    case TVarType::varBoolean:
      return std::get<bool>(value_) ? 1 : 0;
    case TVarType::varInteger:
      return std::get<int32_t>(value_);
    case TVarType::varInt64:
      return static_cast<double>(std::get<int64_t>(value_));
    case TVarType::varDouble:
      return std::get<double>(value_);
    case TVarType::varDate:
      return std::get<Date>(value_).value;
    case TVarType::varString: {
      if (auto f = conv::TextToFloat(std::get<std::string>(value_))) return *f;
      CannotConvert(TVarType::varString, TVarType::varDouble);
    }
    case TVarType::varBytes:
      break;
  }
  CannotConvert(VarType(), TVarType::varDouble);
}

rtl::TDateTime Variant::AsDateTime() const {
  if (VarType() == TVarType::varString) {
    if (auto d = conv::TextToDateTime(std::get<std::string>(value_))) return *d;
    CannotConvert(TVarType::varString, TVarType::varDate);
  }
  // A number is taken as a date value as it stands, and null gives 0. Byte arrays raise the error
  // for varDouble, not varDate.
  return AsDouble();
}

std::string Variant::AsString() const {
  switch (VarType()) {
    case TVarType::varNull:
      return {};
    case TVarType::varBoolean:
      return conv::BoolToText(std::get<bool>(value_));
    case TVarType::varInteger:
      return std::to_string(std::get<int32_t>(value_));
    case TVarType::varInt64:
      return std::to_string(std::get<int64_t>(value_));
    case TVarType::varDouble:
      return conv::FloatToText(std::get<double>(value_));
    case TVarType::varDate:
      // A date value does not know whether it was set as date, time or both, so the full date-time
      // form is used.
      return conv::DateTimeToText(std::get<Date>(value_).value, conv::DateTimeKind::DateTime);
    case TVarType::varString:
      return std::get<std::string>(value_);
    case TVarType::varBytes: {
      const auto& b = std::get<TBytes>(value_);
      // The bytes are copied unchanged, without any decoding; AsBytes does the reverse for
      // strings.
      return std::string(b.begin(), b.end());
    }
  }
  return {};
}

TBytes Variant::AsBytes() const {
  switch (VarType()) {
    case TVarType::varNull:
      return {};
    case TVarType::varBytes:
      return std::get<TBytes>(value_);
    case TVarType::varString: {
      const auto& s = std::get<std::string>(value_);
      return TBytes(s.begin(), s.end());
    }
    default:
      // Numbers, Booleans and dates have no byte form here and are refused.
      CannotConvert(VarType(), TVarType::varBytes);
  }
}

// Values are equal only when their types are too: an Integer 1 differs from an Int64 1 or a Double
// 1.
bool Variant::operator==(const Variant& other) const { return value_ == other.value_; }

}  // namespace dataset
