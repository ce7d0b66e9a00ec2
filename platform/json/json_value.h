#pragma once
// The JSON values of the runtime library: one value type with value semantics
// (copies are deep, moves are cheap) standing in for the TJSONValue family.
//
//  - Objects keep their members in the order they were added, duplicate
//    names included; a lookup by name finds the FIRST member of that name.
//  - Numbers keep their text: a parsed number is written back exactly as it
//    was read, an integer built by the program exactly as its decimal form,
//    a double as the shortest plain decimal that reads back equal.
//  - Typed reads (AsString, AsInt, ...) raise rtl::EJSONException on a value
//    of another kind; GetValue/TryGetValue report a missing member without
//    raising.
//
// Parsing is in platform/json/json_parser.h, writing in
// platform/json/json_writer.h; ToJSON/ToString below are shortcuts to the two
// writers.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace json {

enum class Kind : std::uint8_t { Null, Bool, Number, String, Array, Object };

// "null", "boolean", "number", "string", "array", "object".
const char* KindName(Kind kind) noexcept;

class Value;
struct Member;
using Array = std::vector<Value>;
using Members = std::vector<Member>;

class Value {
 public:
  // Null.
  Value() noexcept;
  Value(std::nullptr_t) noexcept;
  Value(bool value);
  // Integers: the number's text is their decimal form.
  Value(int value);
  Value(unsigned value);
  Value(long value);
  Value(unsigned long value);
  Value(long long value);
  Value(unsigned long long value);
  // Shortest plain decimal that reads back equal ("0.1", "2.5", "1234567.5");
  // an exponent ("1E20", "1E-7") only outside 1E-5 <= |v| < 1E15. NaN and
  // the infinities have no JSON form and give null.
  Value(double value);
  // Strings (UTF-8).
  Value(const char* text);
  Value(char* text);
  Value(std::string text);
  Value(std::string_view text);
  // Any other pointer would silently become a Boolean.
  template <typename T>
  Value(T*) = delete;

  Value(Array items);
  Value(Members members);

  // An empty object or array to add to.
  static Value NewObject();
  static Value NewArray();
  // A number from its JSON text, kept as written ("12", "-0.50", "1e3").
  // Raises rtl::EJSONException when the text is not a JSON number.
  static Value FromNumberText(std::string_view text);

  Value(const Value&);
  Value& operator=(const Value&);
  Value(Value&&) noexcept;
  Value& operator=(Value&&) noexcept;
  ~Value();

  // A deep copy (same as copying).
  Value Clone() const { return *this; }

  Kind GetKind() const noexcept;
  bool IsNull() const noexcept { return GetKind() == Kind::Null; }
  bool IsBool() const noexcept { return GetKind() == Kind::Bool; }
  bool IsTrue() const noexcept;
  bool IsFalse() const noexcept;
  bool IsNumber() const noexcept { return GetKind() == Kind::Number; }
  bool IsString() const noexcept { return GetKind() == Kind::String; }
  bool IsArray() const noexcept { return GetKind() == Kind::Array; }
  bool IsObject() const noexcept { return GetKind() == Kind::Object; }

  // ---- typed reads; each raises rtl::EJSONException on another kind -----
  // The string's text.
  const std::string& AsString() const;
  // A number read as an integer: integer text in range, or a number text
  // whose value is a whole number in range ("5", "-3", "5.0", "1e2").
  int AsInt() const;
  std::int64_t AsInt64() const;
  double AsDouble() const;
  bool AsBool() const;
  // The number's text as kept.
  const std::string& NumberText() const;

  // The value's text, as TJSONValue.Value gives it: a string's text, a
  // number's text, "true"/"false", "null"; empty for arrays and objects.
  std::string Text() const;

  // ---- arrays and objects ---------------------------------------------
  // Items of an array, members of an object; 0 for any other kind.
  std::size_t Count() const noexcept;

  // Arrays. Raise rtl::EJSONException on another kind; Get raises
  // rtl::EArgumentOutOfRangeException for an index out of range.
  Value& Add(Value item);  // returns *this, so that adds chain
  const Value& Get(std::size_t index) const;
  Value& Get(std::size_t index);
  const Value& Items(std::size_t index) const { return Get(index); }
  Value& Items(std::size_t index) { return Get(index); }
  const Array& Elements() const;
  Array& Elements();

  // Objects. Raise rtl::EJSONException on another kind (lookups excepted).
  Value& AddPair(std::string name, Value value);  // returns *this
  // The first member of that name, or nullptr (also when this is no object).
  const Value* GetValue(std::string_view name) const noexcept;
  Value* GetValue(std::string_view name) noexcept;
  // The first member of that name; raises rtl::EJSONException
  // "Value 'name' not found" when there is none.
  const Value& At(std::string_view name) const;
  // Typed lookup of the first member of that name: false when it is missing
  // or of another kind (for integers: not a whole number in range).
  bool TryGetValue(std::string_view name, std::string& out) const;
  bool TryGetValue(std::string_view name, int& out) const;
  bool TryGetValue(std::string_view name, std::int64_t& out) const;
  bool TryGetValue(std::string_view name, double& out) const;
  bool TryGetValue(std::string_view name, bool& out) const;
  // Removes the first member of that name and returns it; nothing when there
  // is none or this is no object.
  std::optional<Member> RemovePair(std::string_view name);
  const Member& Pairs(std::size_t index) const;
  Member& Pairs(std::size_t index);
  const Members& GetMembers() const;
  Members& GetMembers();

  // ---- text --------------------------------------------------------------
  // Compact text with every character below 32, "/" and every UTF-16 code
  // unit above 127 escaped (the envelope's form).
  std::string ToJSON() const;
  // Compact text with non-ASCII characters as they are (UTF-8); only what
  // JSON requires is escaped.
  std::string ToString() const;

  // Deep equality; numbers compare by their text.
  friend bool operator==(const Value& a, const Value& b);

 private:
  struct NumberData {
    std::string text;
    bool operator==(const NumberData&) const = default;
  };
  using Data = std::variant<std::monostate, bool, NumberData, std::string, Array, Members>;
  Data data_;

  [[noreturn]] void KindError(Kind wanted) const;
};

struct Member {
  std::string name;
  Value value;

  friend bool operator==(const Member&, const Member&) = default;
};

// Defined here, where Member is complete, because constructing the storage
// needs the destructors of all its alternatives.
inline Value::Value() noexcept = default;
inline Value::Value(std::nullptr_t) noexcept {}
inline Value::Value(bool value) : data_(value) {}
inline Value::Value(char* text) : Value(static_cast<const char*>(text)) {}

}  // namespace json
