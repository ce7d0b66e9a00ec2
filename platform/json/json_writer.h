#pragma once
// The two compact JSON writers. Members are written in order, no white space,
// numbers as their kept text. Input strings are UTF-8; an invalid sequence is
// written as U+FFFD, never passed through.
//
//  - The ASCII writer (the response envelope's form): " \ and / are
//    escaped as \" \\ \/; backspace, tab, line feed, form feed and carriage
//    return as \b \t \n \f \r; every other character below 32 and every UTF-16
//    code unit above 127 as \u and four upper-case hex digits (characters
//    outside the basic plane as two escaped surrogates).
//  - The text writer (log lines): characters outside ASCII as they are
//    (UTF-8); " and \ escaped, control characters as above; "/" unescaped.

#include <memory>
#include <string>
#include <string_view>

#include "platform/json/json_value.h"

namespace json {

// Append the value's text to `out`. Writing N bytes holds at most about 2N
// bytes on the way, and `out` ends with little spare capacity (unless what
// is appended is shorter than what `out` held: it then grows as
// std::string::append grows it).
void WriteJSON(const Value& value, std::string& out);
void WriteText(const Value& value, std::string& out);

// The value's text (same as Value::ToJSON / Value::ToString).
std::string ToJSON(const Value& value);
std::string ToText(const Value& value);

// Append one string with its quotes, escaped as by the writer of that name.
void WriteJSONString(std::string_view text, std::string& out);
void WriteTextString(std::string_view text, std::string& out);

namespace detail {
class Buffer;
}

// One JSON text written piece by piece in the envelope's form (as WriteJSON
// writes it), for large answers written straight from where their data lies,
// with no tree of values in between. The caller writes the punctuation as
// raw pieces. Finish appends the whole text to `out` at once (with the same
// memory bound as WriteJSON); until then `out` is untouched.
class AsciiStreamWriter {
 public:
  explicit AsciiStreamWriter(std::string& out);
  AsciiStreamWriter(const AsciiStreamWriter&) = delete;
  AsciiStreamWriter& operator=(const AsciiStreamWriter&) = delete;
  ~AsciiStreamWriter();

  // As it is: punctuation, numbers' texts, literals.
  void Raw(std::string_view text);
  void Raw(char c);
  // Quoted and escaped.
  void String(std::string_view text);
  // The value as WriteJSON writes it.
  void Put(const Value& value);
  void Finish();

 private:
  std::unique_ptr<detail::Buffer> buffer_;
};

}  // namespace json
