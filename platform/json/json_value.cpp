/*
 * Implements a JSON value as one variant whose active alternative is its kind. Numbers are held as
 * text: constructors and FromNumberText produce it, and numeric reads parse it anew on each call,
 * through WholeNumber or ReadNumber. Direct accessors check the kind and raise through KindError,
 * while lookups by name answer with null or false. The non-const accessors reuse the const ones,
 * so each check exists once.
 */
#include "platform/json/json_value.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "platform/json/json_number.h"
#include "platform/json/json_writer.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"

namespace json {

namespace {

template <typename Int>
std::string IntegerText(Int value) {
  // The longest 64-bit values take 20 characters, sign included, so the conversion cannot run out
  // of room.
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// The number's value as a whole number of type Int, if it is one in range.
template <typename Int>
std::optional<Int> WholeNumber(const std::string& text) {
  // Integer text is parsed directly first because a double would round large values:
  // 9007199254740993 would become 9007199254740992. "5.0" stops at the point and "1e2" at the e,
  // so both go on to the second reading.
  Int value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc() && end == text.data() + text.size()) {
    return value;
  }
  // "5.0", "1e2": read as a double and accept a whole value in range.
  const std::optional<double> real = ReadNumber(text);
  if (!real || std::trunc(*real) != *real) {
    return std::nullopt;
  }
  // The bounds as doubles: the lower one is exact, the upper one is 2^N and
  // thus just out of range.
  constexpr double kLow = static_cast<double>(std::numeric_limits<Int>::min());
  constexpr double kHigh = -kLow;
  // This test must precede the cast, as converting a double that does not fit is undefined. For a
  // 32-bit int, 2147483647.0 passes and 2147483648.0 is refused.
  if (*real < kLow || *real >= kHigh) {
    return std::nullopt;
  }
  return static_cast<Int>(*real);
}

// Bounds check shared by Get and Pairs. The index is unsigned, so a negative argument arrives as a
// huge number and fails the same test.
template <typename Item>
const Item& CheckedAt(const std::vector<Item>& items, std::size_t index) {
  if (index >= items.size()) {
    throw rtl::EArgumentOutOfRangeException(
        rtl::Format("Index %d out of bounds (%d)", index, items.size()));
  }
  return items[index];
}

// Takes the result of GetValue as it is, null meaning a missing member. The output is written only
// on success, so a default the caller put there survives a failure.
template <typename Int>
bool TryGetWhole(const Value* value, Int& out) {
  if (!value || !value->IsNumber()) {
    return false;
  }
  const std::optional<Int> whole = WholeNumber<Int>(value->NumberText());
  if (whole) {
    out = *whole;
  }
  return whole.has_value();
}

}  // namespace

const char* KindName(Kind kind) noexcept {
  switch (kind) {
    case Kind::Null:
      return "null";
    case Kind::Bool:
      return "boolean";
    case Kind::Number:
      return "number";
    case Kind::String:
      return "string";
    case Kind::Array:
      return "array";
    case Kind::Object:
      return "object";
  }
  return "unknown";
}

// One overload per integer type keeps calls unambiguous and the digits exact: 18446744073709551615
// is stored in full although AsInt64 refuses it.
Value::Value(int value) : data_(NumberData{IntegerText(value)}) {}
Value::Value(unsigned value) : data_(NumberData{IntegerText(value)}) {}
Value::Value(long value) : data_(NumberData{IntegerText(value)}) {}
Value::Value(unsigned long value) : data_(NumberData{IntegerText(value)}) {}
Value::Value(long long value) : data_(NumberData{IntegerText(value)}) {}
Value::Value(unsigned long long value) : data_(NumberData{IntegerText(value)}) {}

// The storage starts out as null and stays so for NaN and the infinities, which FormatDouble must
// not be given.
Value::Value(double value) {
  if (std::isfinite(value)) {
    data_ = NumberData{FormatDouble(value)};
  }
}

// A null pointer gives an empty string value, not a JSON null; std::string cannot be built from a
// null pointer.
Value::Value(const char* text) : data_(std::string(text ? text : "")) {}
Value::Value(std::string text) : data_(std::move(text)) {}
Value::Value(std::string_view text) : data_(std::string(text)) {}
Value::Value(Array items) : data_(std::move(items)) {}
Value::Value(Members members) : data_(std::move(members)) {}

Value Value::NewObject() { return Value(Members{}); }
Value Value::NewArray() { return Value(Array{}); }

// The check matters because the writer emits number text unescaped and unchanged. The storage is
// set directly, since the string constructors would make a String.
Value Value::FromNumberText(std::string_view text) {
  if (!IsNumberText(text)) {
    throw rtl::EJSONException(rtl::Format("\"%s\" is not a JSON number", std::string(text)));
  }
  Value result;
  result.data_ = NumberData{std::string(text)};
  return result;
}

// Defaulted here, where Member is complete. Copying and destroying recurse once per nesting level.
Value::Value(const Value&) = default;
Value& Value::operator=(const Value&) = default;
Value::Value(Value&&) noexcept = default;
Value& Value::operator=(Value&&) noexcept = default;
Value::~Value() = default;

// A new kind must take the same position in both lists, or every kind test shifts.
Kind Value::GetKind() const noexcept {
  // The variant's alternatives are in the order of Kind.
  return static_cast<Kind>(data_.index());
}

bool Value::IsTrue() const noexcept {
  const bool* b = std::get_if<bool>(&data_);
  return b && *b;
}

// Not the negation of IsTrue: both are false for a value that is no Boolean.
bool Value::IsFalse() const noexcept {
  const bool* b = std::get_if<bool>(&data_);
  return b && !*b;
}

// Never returns, which lets the accessors end on this call without a return value.
void Value::KindError(Kind wanted) const {
  throw rtl::EJSONException(
      rtl::Format("JSON value is %s, not %s", KindName(GetKind()), KindName(wanted)));
}

const std::string& Value::AsString() const {
  if (const auto* s = std::get_if<std::string>(&data_)) {
    return *s;
  }
  KindError(Kind::String);
}

const std::string& Value::NumberText() const {
  if (const auto* n = std::get_if<NumberData>(&data_)) {
    return n->text;
  }
  KindError(Kind::Number);
}

// NumberText raises first on another kind; the error below is for numbers that do not fit, such as
// 5.5.
int Value::AsInt() const {
  const std::string& text = NumberText();
  if (auto value = WholeNumber<int>(text)) {
    return *value;
  }
  throw rtl::EJSONException(rtl::Format("JSON number %s is not a 32-bit integer", text));
}

std::int64_t Value::AsInt64() const {
  const std::string& text = NumberText();
  if (auto value = WholeNumber<std::int64_t>(text)) {
    return *value;
  }
  throw rtl::EJSONException(rtl::Format("JSON number %s is not a 64-bit integer", text));
}

double Value::AsDouble() const {
  const std::string& text = NumberText();
  if (auto value = ReadNumber(text)) {
    return *value;
  }
  throw rtl::EJSONException(rtl::Format("JSON number %s is out of range", text));
}

bool Value::AsBool() const {
  if (const bool* b = std::get_if<bool>(&data_)) {
    return *b;
  }
  KindError(Kind::Bool);
}

// An empty result may be an empty string or a container; only the kind tells them apart.
std::string Value::Text() const {
  switch (GetKind()) {
    case Kind::Null:
      return "null";
    case Kind::Bool:
      return IsTrue() ? "true" : "false";
    case Kind::Number:
      return NumberText();
    case Kind::String:
      return AsString();
    case Kind::Array:
    case Kind::Object:
      break;
  }
  return std::string();
}

std::size_t Value::Count() const noexcept {
  if (const auto* items = std::get_if<Array>(&data_)) {
    return items->size();
  }
  if (const auto* members = std::get_if<Members>(&data_)) {
    return members->size();
  }
  return 0;
}

const Array& Value::Elements() const {
  if (const auto* items = std::get_if<Array>(&data_)) {
    return *items;
  }
  KindError(Kind::Array);
}

// The cast to const selects the other overload; without it this function would call itself
// forever. Removing const again is valid because this object is not const.
Array& Value::Elements() { return const_cast<Array&>(static_cast<const Value*>(this)->Elements()); }

// The item is a copy of its own, so a value may be added to itself. Growth can move the elements
// and invalidate references obtained earlier from Get.
Value& Value::Add(Value item) {
  Elements().push_back(std::move(item));
  return *this;
}

const Value& Value::Get(std::size_t index) const { return CheckedAt(Elements(), index); }

Value& Value::Get(std::size_t index) {
  return const_cast<Value&>(static_cast<const Value*>(this)->Get(index));
}

const Members& Value::GetMembers() const {
  if (const auto* members = std::get_if<Members>(&data_)) {
    return *members;
  }
  KindError(Kind::Object);
}

Members& Value::GetMembers() {
  return const_cast<Members&>(static_cast<const Value*>(this)->GetMembers());
}

// Names are not checked for duplicates: a second "a" is appended, and GetValue still finds the
// first.
Value& Value::AddPair(std::string name, Value value) {
  GetMembers().push_back(Member{std::move(name), std::move(value)});
  return *this;
}

// Scans in order, comparing names byte for byte. The pointer leads into the member list, so adding
// or removing members can invalidate it.
const Value* Value::GetValue(std::string_view name) const noexcept {
  if (const auto* members = std::get_if<Members>(&data_)) {
    for (const Member& member : *members) {
      if (member.name == name) {
        return &member.value;
      }
    }
  }
  return nullptr;
}

Value* Value::GetValue(std::string_view name) noexcept {
  return const_cast<Value*>(static_cast<const Value*>(this)->GetValue(name));
}

// A value that is no object also gives the "not found" error, not a kind error.
const Value& Value::At(std::string_view name) const {
  if (const Value* value = GetValue(name)) {
    return *value;
  }
  throw rtl::EJSONException(rtl::Format("Value '%s' not found", std::string(name)));
}

// Nothing is converted: a number or null under this name gives false and leaves the output
// untouched.
bool Value::TryGetValue(std::string_view name, std::string& out) const {
  const Value* value = GetValue(name);
  if (!value || !value->IsString()) {
    return false;
  }
  out = value->AsString();
  return true;
}

bool Value::TryGetValue(std::string_view name, int& out) const {
  return TryGetWhole(GetValue(name), out);
}

bool Value::TryGetValue(std::string_view name, std::int64_t& out) const {
  return TryGetWhole(GetValue(name), out);
}

bool Value::TryGetValue(std::string_view name, double& out) const {
  const Value* value = GetValue(name);
  if (!value || !value->IsNumber()) {
    return false;
  }
  // A number beyond the range of a double, such as 1e999, also gives false.
  auto real = ReadNumber(value->NumberText());
  if (real) {
    out = *real;
  }
  return real.has_value();
}

bool Value::TryGetValue(std::string_view name, bool& out) const {
  const Value* value = GetValue(name);
  if (!value || !value->IsBool()) {
    return false;
  }
  out = value->IsTrue();
  return true;
}

std::optional<Member> Value::RemovePair(std::string_view name) {
  auto* members = std::get_if<Members>(&data_);
  if (!members) {
    return std::nullopt;
  }
  for (auto it = members->begin(); it != members->end(); ++it) {
    if (it->name == name) {
      // Moved out before the erase, which shifts later members into this slot and invalidates the
      // iterator. With two members "a", the second becomes the one found.
      Member removed = std::move(*it);
      members->erase(it);
      return removed;
    }
  }
  return std::nullopt;
}

const Member& Value::Pairs(std::size_t index) const { return CheckedAt(GetMembers(), index); }

Member& Value::Pairs(std::size_t index) {
  return const_cast<Member&>(static_cast<const Value*>(this)->Pairs(index));
}

// The qualifier is needed: inside the class, the plain name would find this member instead of the
// writer's function.
std::string Value::ToJSON() const { return json::ToJSON(*this); }
std::string Value::ToString() const { return json::ToText(*this); }

// Kinds are compared first, then contents in order: objects with the same members in another order
// differ, and so do 1 and 1.0.
bool operator==(const Value& a, const Value& b) { return a.data_ == b.data_; }

}  // namespace json
