#pragma once
// The text form of JSON numbers: checking it, reading it, and writing a
// double the way the runtime library's JSON writer does (plain decimal).

#include <optional>
#include <string>
#include <string_view>

namespace json {

// Whether the text is one JSON number: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool IsNumberText(std::string_view text) noexcept;

// The shortest decimal that reads back as the same double, in plain notation
// for 1E-5 <= |value| < 1E15 ("0.1", "-2.5", "100000000000000") and with an
// exponent outside ("1E15", "1.5E-7"); zero is "0". The value must be finite.
std::string FormatDouble(double value);

// The number's value as a double; nothing when the text is no number or its
// value is out of the range of a double.
std::optional<double> ReadNumber(std::string_view text) noexcept;

}  // namespace json
