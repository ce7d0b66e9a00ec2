#pragma once
// Reading numbers from text as the run-time library does: integers with
// leading spaces, a sign and decimal digits, or hexadecimal digits after "$",
// "x", "X", "0x" or "0X", up to the end of the text; floating-point numbers
// with '.' as the decimal separator.

#include <cstdint>
#include <string_view>

namespace kavet {

bool TryStrToInt(std::string_view text, int32_t& value);
bool TryStrToInt64(std::string_view text, int64_t& value);
// Leading and trailing white space are allowed around the number.
bool TryStrToFloat(std::string_view text, double& value);

// rtl::EConvertError "'%s' is not a valid integer value" for text that is not one.
int32_t StrToInt(std::string_view text);

}  // namespace kavet
