#pragma once
// Typed values of command parameters, shared by the client and the server
// end so that both read and write them the same way.
//
// A parameter list is addressed by position from 0. A setter on a position
// past the end grows the list (the positions in between stay null); a getter
// past the end raises. Getters of a null value give the type's neutral value
// (0, false, empty text) and nullptr for streams and JSON values. Numbers read
// back through another numeric getter when the value fits; any other type
// mismatch raises TDBXError.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/json/json_value.h"
#include "platform/rtl/datetime.h"

namespace dbx {

using TBytes = std::vector<std::uint8_t>;

// A read-only stream over bytes held by a value. Reads advance the position
// and return how many bytes they gave (0 at the end).
class TDBXStream {
 public:
  TDBXStream() = default;
  explicit TDBXStream(TBytes bytes) : bytes_(std::move(bytes)) {}

  std::size_t Read(void* buffer, std::size_t count);
  std::size_t Size() const noexcept { return bytes_.size(); }
  std::size_t Position() const noexcept { return position_; }
  // Clamped to the size.
  void SetPosition(std::size_t position) noexcept;
  const TBytes& Bytes() const noexcept { return bytes_; }

 private:
  TBytes bytes_;
  std::size_t position_ = 0;
};

// The wire type tags of docs/appserver-protocol.md, in this order.
enum class TDBXDataType : std::uint8_t {
  Null,
  Int32,
  Int64,
  UInt16,
  UInt8,
  Boolean,
  Double,
  DateTime,
  String,
  Stream,
  JSONValue,
};

// "null", "int32", "int64", "uint16", "uint8", "boolean", "double",
// "datetime", "string", "stream", "json".
const char* DataTypeName(TDBXDataType type) noexcept;
// False for an unknown name.
bool DataTypeFromName(std::string_view name, TDBXDataType& type) noexcept;

class TDBXValue {
 public:
  TDBXDataType GetDataType() const noexcept { return type_; }
  bool IsNull() const noexcept { return type_ == TDBXDataType::Null; }
  void SetNull();

  void SetInt32(std::int32_t value);
  void SetInt64(std::int64_t value);
  void SetUInt16(std::uint16_t value);
  void SetUInt8(std::uint8_t value);
  void SetBoolean(bool value);
  void SetDouble(double value);
  void SetDateTime(rtl::TDateTime value);
  void SetString(std::string value);
  // The value keeps its own copy of the bytes; the caller's data stays the
  // caller's.
  void SetStream(TBytes bytes);
  void SetStream(std::string_view bytes);
  void SetJSONValue(json::Value value);

  std::int32_t GetInt32() const;
  std::int64_t GetInt64() const;
  std::uint16_t GetUInt16() const;
  std::uint8_t GetUInt8() const;
  bool GetBoolean() const;
  double GetDouble() const;
  rtl::TDateTime GetDateTime() const;
  std::string GetString() const;
  // The value's own text, not copied (valid until the value changes);
  // nullptr when null.
  const std::string* GetStringText() const;
  // The value's own stream (it keeps ownership; the pointer is valid until
  // the value changes). Each call rewinds it to position 0. nullptr when null.
  TDBXStream* GetStream();
  // The stream's bytes without touching its position; nullptr when null.
  const TBytes* GetStreamBytes() const;
  // The value's JSON (it keeps ownership); nullptr when null.
  const json::Value* GetJSONValue() const;

  // Property-style spellings of the same accessors.
  std::int32_t AsInt32() const { return GetInt32(); }
  std::int64_t AsInt64() const { return GetInt64(); }
  bool AsBoolean() const { return GetBoolean(); }
  double AsDouble() const { return GetDouble(); }
  std::string AsString() const { return GetString(); }

  friend bool operator==(const TDBXValue& a, const TDBXValue& b);

 private:
  using Data = std::variant<std::monostate, std::int64_t, double, bool, std::string,
                            std::shared_ptr<TDBXStream>, std::shared_ptr<json::Value>>;
  std::int64_t IntegerIn(std::int64_t low, std::int64_t high, const char* wanted) const;
  [[noreturn]] void Mismatch(const char* wanted) const;

  TDBXDataType type_ = TDBXDataType::Null;
  Data data_;
};

class TDBXParameter {
 public:
  TDBXValue& Value() noexcept { return value_; }
  const TDBXValue& Value() const noexcept { return value_; }
  TDBXDataType GetDataType() const noexcept { return value_.GetDataType(); }

 private:
  TDBXValue value_;
};

class TDBXParameterList {
 public:
  std::size_t Count() const noexcept { return items_.size(); }
  // Grows the list up to and including `index` (new positions are null).
  TDBXParameter& Parameter(std::size_t index);
  // Raises TDBXError "Parameter index %d out of range (count %d)".
  const TDBXParameter& Parameter(std::size_t index) const;
  TDBXParameter& operator[](std::size_t index) { return Parameter(index); }
  const TDBXParameter& operator[](std::size_t index) const { return Parameter(index); }
  // The value at an existing position (no growth); raises past the end.
  TDBXValue& At(std::size_t index);
  const TDBXValue& At(std::size_t index) const { return Parameter(index).Value(); }
  void SetCount(std::size_t count);
  void Clear() { items_.clear(); }

 private:
  // A deque, so that growing the list leaves references to earlier
  // parameters valid (call.Out(n) = call.In(0) is safe).
  std::deque<TDBXParameter> items_;
};

}  // namespace dbx
