#pragma once
// Text rules shared by the value classes: number parsing and printing in the
// runtime library's forms, locale-style text comparison, SQL quoting and the
// printf-like display formats.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"

namespace kavet::value_text {

// Integer text of 32 or 64 bits as the runtime library reads it (optional
// sign, decimal digits or "$"/"0x" hexadecimal, "$FFFFFFFF" is -1), but
// without white space.
std::optional<int64_t> ParseInteger(std::string_view text, int bits);

// A decimal number: optional sign, digits with one optional decimal separator
// (at least one digit), optional exponent, with blanks (rtl::Trim) around it
// skipped. No white space inside, no thousands separators, no NaN or
// infinities.
std::optional<double> ParseFloat(std::string_view text, char decimal_separator);

// The general form with up to 15 significant digits: fixed notation for
// decimal exponents from -4 to 14 ("0.0001", "123456789012345"), otherwise
// "1.5E20" / "1E-5". NaN and the infinities give "NAN", "INF", "-INF".
std::string FloatToText(double value, char decimal_separator);

// Text order of the Bulgarian locale (ICU collation): letters first (Ё sorts
// with Е, Latin before Cyrillic), then accents (Е before Ё); with
// `ignore_case` false, case last (a small letter before its capital).
// -1, 0 or 1.
int CompareLocale(std::string_view a, std::string_view b, bool ignore_case);

// The text in single quotes with every single quote doubled.
std::string QuotedSql(std::string_view text);

// A printf-like display format applied to one argument. A format that does
// not fit the argument raises rtl::EConvertError as the runtime library does.
template <typename T>
std::string FormatOne(const std::string& format, const T& value) {
  try {
    return rtl::Format(format, value);
  } catch (const std::exception&) {
    throw rtl::EConvertError(
        rtl::Format("Format '%s' invalid or incompatible with argument", format));
  }
}

}  // namespace kavet::value_text
