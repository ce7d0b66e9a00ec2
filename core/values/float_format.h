#pragma once
// Display patterns for floating-point values, as the runtime library's
// FormatFloat reads them: "0" a digit always shown, "#" a digit shown when
// significant, the first "." the decimal point, "," anywhere in the integer
// part switches on thousands separators, "E+0"/"E-0"/"e+0"/"e-0" scientific
// notation with the exponent's minimum digits, text in quotes as it stands,
// and up to three sections separated by ";" (positive; negative; zero).

#include <string>
#include <string_view>

namespace kavet {

std::string FormatFloat(std::string_view pattern, double value, char decimal_separator = '.',
                        char thousand_separator = ' ');

}  // namespace kavet
