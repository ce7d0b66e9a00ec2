/*
 * Holds the typed values that calls carry, with checked reading, and the parameter list that
 * contains them. Each setter stores a type tag and its data together, and the getters check the
 * tag before they touch the data, so the two must change in step. Null can be read as any type and
 * gives zero, false, an empty string or a null pointer; other mismatches raise TDBXError. The list
 * grows on mutable access by Parameter, while At and constant access raise an error past the end.
 */
#include "platform/dbx/dbx_value.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/dbx/dbx_errors.h"
#include "platform/rtl/format.h"

namespace dbx {

namespace {

// Indexed by the numeric value of TDBXDataType in both directions, so the names must stay in the
// enum's order and a new type needs its name at the matching place.
constexpr const char* kTypeNames[] = {"null",   "int32",    "int64",  "uint16", "uint8", "boolean",
                                      "double", "datetime", "string", "stream", "json"};

bool IsInteger(TDBXDataType type) {
  return type == TDBXDataType::Int32 || type == TDBXDataType::Int64 ||
         type == TDBXDataType::UInt16 || type == TDBXDataType::UInt8;
}

}  // namespace

// Returns fewer bytes than asked for near the end: with 4 left, a request for 10 gives 4 and the
// next gives 0. position_ never exceeds the size, so the subtraction cannot wrap.
std::size_t TDBXStream::Read(void* buffer, std::size_t count) {
  std::size_t available = bytes_.size() - position_;
  std::size_t n = std::min(count, available);
  // Skips memcpy when there is nothing to copy, as the pointers may then be null.
  if (n > 0) {
    std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
  }
  return n;
}

// Clamps to the end, which keeps the rule that Read depends on.
void TDBXStream::SetPosition(std::size_t position) noexcept {
  position_ = std::min(position, bytes_.size());
}

const char* DataTypeName(TDBXDataType type) noexcept {
  auto index = static_cast<std::size_t>(type);
  return index < std::size(kTypeNames) ? kTypeNames[index] : "unknown";
}

// The match is exact, including case; type is left untouched when the name is unknown.
bool DataTypeFromName(std::string_view name, TDBXDataType& type) noexcept {
  for (std::size_t i = 0; i < std::size(kTypeNames); ++i) {
    if (name == kTypeNames[i]) {
      type = static_cast<TDBXDataType>(i);
      return true;
    }
  }
  return false;
}

void TDBXValue::SetNull() {
  type_ = TDBXDataType::Null;
  data_ = std::monostate{};
}

// Every integer width is stored as int64, so IntegerIn can read them all in one way; the tag alone
// remembers the width.
void TDBXValue::SetInt32(std::int32_t value) {
  type_ = TDBXDataType::Int32;
  data_ = static_cast<std::int64_t>(value);
}

void TDBXValue::SetInt64(std::int64_t value) {
  type_ = TDBXDataType::Int64;
  data_ = value;
}

void TDBXValue::SetUInt16(std::uint16_t value) {
  type_ = TDBXDataType::UInt16;
  data_ = static_cast<std::int64_t>(value);
}

void TDBXValue::SetUInt8(std::uint8_t value) {
  type_ = TDBXDataType::UInt8;
  data_ = static_cast<std::int64_t>(value);
}

void TDBXValue::SetBoolean(bool value) {
  type_ = TDBXDataType::Boolean;
  data_ = value;
}

void TDBXValue::SetDouble(double value) {
  type_ = TDBXDataType::Double;
  data_ = value;
}

void TDBXValue::SetDateTime(rtl::TDateTime value) {
  type_ = TDBXDataType::DateTime;
  data_ = value;
}

void TDBXValue::SetString(std::string value) {
  type_ = TDBXDataType::String;
  data_ = std::move(value);
}

// Makes a new stream object each time instead of refilling the old one.
void TDBXValue::SetStream(TBytes bytes) {
  type_ = TDBXDataType::Stream;
  data_ = std::make_shared<TDBXStream>(std::move(bytes));
}

void TDBXValue::SetStream(std::string_view bytes) { SetStream(TBytes(bytes.begin(), bytes.end())); }

void TDBXValue::SetJSONValue(json::Value value) {
  type_ = TDBXDataType::JSONValue;
  data_ = std::make_shared<json::Value>(std::move(value));
}

// Always throws, so the getters go on to std::get only when the tag fits.
void TDBXValue::Mismatch(const char* wanted) const {
  throw TDBXError(rtl::Format("Cannot read a %s value as %s", DataTypeName(type_), wanted));
}

// The check is on the value, not the stored width: an int64 holding 200 can be read as uint8,
// while 300 raises an error. Null gives 0, so a caller that must tell it from a real zero has to
// test IsNull.
std::int64_t TDBXValue::IntegerIn(std::int64_t low, std::int64_t high, const char* wanted) const {
  if (IsNull()) {
    return 0;
  }
  if (!IsInteger(type_)) {
    Mismatch(wanted);
  }
  std::int64_t value = std::get<std::int64_t>(data_);
  if (value < low || value > high) {
    throw TDBXError(rtl::Format("Value %d is out of the range of %s", value, wanted));
  }
  return value;
}

std::int32_t TDBXValue::GetInt32() const {
  return static_cast<std::int32_t>(IntegerIn(std::numeric_limits<std::int32_t>::min(),
                                             std::numeric_limits<std::int32_t>::max(), "int32"));
}

std::int64_t TDBXValue::GetInt64() const {
  return IntegerIn(std::numeric_limits<std::int64_t>::min(),
                   std::numeric_limits<std::int64_t>::max(), "int64");
}

std::uint16_t TDBXValue::GetUInt16() const {
  return static_cast<std::uint16_t>(IntegerIn(0, 65535, "uint16"));
}

std::uint8_t TDBXValue::GetUInt8() const {
  return static_cast<std::uint8_t>(IntegerIn(0, 255, "uint8"));
}

bool TDBXValue::GetBoolean() const {
  if (IsNull()) {
    return false;
  }
  if (type_ != TDBXDataType::Boolean) {
    Mismatch("boolean");
  }
  return std::get<bool>(data_);
}

// Accepts dates and integers as well. Integers beyond 2^53 may be rounded: 9007199254740993 comes
// back as 9007199254740992.
double TDBXValue::GetDouble() const {
  if (IsNull()) {
    return 0.0;
  }
  if (type_ == TDBXDataType::Double || type_ == TDBXDataType::DateTime) {
    return std::get<double>(data_);
  }
  if (IsInteger(type_)) {
    return static_cast<double>(std::get<std::int64_t>(data_));
  }
  Mismatch("double");
}

// Accepts a plain double, as dates are stored as one, but not an integer, unlike GetDouble.
rtl::TDateTime TDBXValue::GetDateTime() const {
  if (IsNull()) {
    return 0.0;
  }
  if (type_ != TDBXDataType::DateTime && type_ != TDBXDataType::Double) {
    Mismatch("datetime");
  }
  return std::get<double>(data_);
}

// Null and empty text look the same here; GetStringText tells them apart by returning nullptr for
// null.
std::string TDBXValue::GetString() const {
  const std::string* text = GetStringText();
  return text != nullptr ? *text : std::string();
}

const std::string* TDBXValue::GetStringText() const {
  if (IsNull()) {
    return nullptr;
  }
  if (type_ != TDBXDataType::String) {
    Mismatch("string");
  }
  // Points into this value, so it is valid only until the value is set again or destroyed.
  return &std::get<std::string>(data_);
}

TDBXStream* TDBXValue::GetStream() {
  if (IsNull()) {
    return nullptr;
  }
  if (type_ != TDBXDataType::Stream) {
    Mismatch("stream");
  }
  auto& stream = std::get<std::shared_ptr<TDBXStream>>(data_);
  // Each call rewinds, so the caller reads from the first byte; it also moves the position for
  // anyone still reading through an earlier pointer. The value keeps ownership.
  stream->SetPosition(0);
  return stream.get();
}

const TBytes* TDBXValue::GetStreamBytes() const {
  if (IsNull()) {
    return nullptr;
  }
  if (type_ != TDBXDataType::Stream) {
    Mismatch("stream");
  }
  return &std::get<std::shared_ptr<TDBXStream>>(data_)->Bytes();
}

const json::Value* TDBXValue::GetJSONValue() const {
  if (IsNull()) {
    return nullptr;
  }
  if (type_ != TDBXDataType::JSONValue) {
    Mismatch("json");
  }
  return std::get<std::shared_ptr<json::Value>>(data_).get();
}

// Types must match first, so an int32 of 5 differs from an int64 of 5. Two nulls are equal.
bool operator==(const TDBXValue& a, const TDBXValue& b) {
  if (a.type_ != b.type_) {
    return false;
  }
  switch (a.type_) {
    // Streams and JSON are held by shared pointer; comparing the variants would compare addresses,
    // so the contents are compared instead. A stream's read position does not count.
    case TDBXDataType::Stream:
      return std::get<std::shared_ptr<TDBXStream>>(a.data_)->Bytes() ==
             std::get<std::shared_ptr<TDBXStream>>(b.data_)->Bytes();
    case TDBXDataType::JSONValue:
      return *std::get<std::shared_ptr<json::Value>>(a.data_) ==
             *std::get<std::shared_ptr<json::Value>>(b.data_);
    default:
      return a.data_ == b.data_;
  }
}

// Grows the list to reach the index: asking for 3 in an empty list creates four parameters.
TDBXParameter& TDBXParameterList::Parameter(std::size_t index) {
  if (index >= items_.size()) {
    items_.resize(index + 1);
  }
  return items_[index];
}

const TDBXParameter& TDBXParameterList::Parameter(std::size_t index) const {
  if (index >= items_.size()) {
    throw TDBXError(
        rtl::Format("Parameter index %d out of range (count %d)", index, items_.size()));
  }
  return items_[index];
}

TDBXValue& TDBXParameterList::At(std::size_t index) {
  // Going through the constant overload gives the range check instead of growth. Casting the const
  // away is valid because this object is not constant here.
  return const_cast<TDBXParameter&>(std::as_const(*this).Parameter(index)).Value();
}

// A smaller count drops parameters from the end; a larger one appends default ones.
void TDBXParameterList::SetCount(std::size_t count) { items_.resize(count); }

}  // namespace dbx
