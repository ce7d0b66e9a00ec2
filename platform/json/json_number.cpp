/*
 * Checks, writes and reads JSON number text independently of the process locale, so a decimal
 * comma set elsewhere changes nothing. IsNumberText walks the grammar once by index, FormatDouble
 * lays out the digits of std::to_chars anew, and ReadNumber turns text into a finite double. The
 * one lasting state is the C locale that ReadNumber creates on first need.
 */
#include "platform/json/json_number.h"

#include <locale.h>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace json {

namespace {

bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

}  // namespace

bool IsNumberText(std::string_view text) noexcept {
  size_t i = 0;
  const size_t n = text.size();
  if (i < n && text[i] == '-') {
    ++i;
  }
  if (i >= n || !IsDigit(text[i])) {
    return false;
  }
  // A leading zero stands alone: for "01" the index stops at the 1 and the final test against the
  // length fails.
  if (text[i] == '0') {
    ++i;
  } else {
    while (i < n && IsDigit(text[i])) {
      ++i;
    }
  }
  if (i < n && text[i] == '.') {
    ++i;
    if (i >= n || !IsDigit(text[i])) {
      return false;
    }
    while (i < n && IsDigit(text[i])) {
      ++i;
    }
  }
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
      ++i;
    }
    if (i >= n || !IsDigit(text[i])) {
      return false;
    }
    while (i < n && IsDigit(text[i])) {
      ++i;
    }
  }
  return i == n;
}

std::string FormatDouble(double value) {
  if (value == 0) {
    return "0";  // negative zero too
  }
  // Shortest round-trip digits in scientific form: "d.ddde[+-]xx".
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  std::string_view sci(buffer, result.ptr - buffer);
  const bool negative = sci.front() == '-';
  if (negative) {
    sci.remove_prefix(1);
  }
  const size_t e = sci.find('e');
  std::string digits;
  digits.reserve(e);
  for (char c : sci.substr(0, e)) {
    if (c != '.') {
      digits += c;
    }
  }
  // Copied because atoi needs a terminating NUL; it takes the sign and the leading zero, so "+06"
  // gives 6.
  int exponent = std::atoi(std::string(sci.substr(e + 1)).c_str());

  std::string out;
  out.reserve(32);
  if (negative) {
    out += '-';
  }
  const int count = static_cast<int>(digits.size());
  if (exponent >= -5 && exponent < 15) {
    if (exponent < 0) {
      out += "0.";
      // 0.00015 has digits 15 and exponent -4, so three zeros follow the point.
      out.append(static_cast<size_t>(-exponent - 1), '0');
      out += digits;
    } else if (count <= exponent + 1) {
      out += digits;
      out.append(static_cast<size_t>(exponent + 1 - count), '0');
    } else {
      // 1234567.5 has digits 12345675 and exponent 6: seven digits go before the point, one after.
      out.append(digits, 0, static_cast<size_t>(exponent + 1));
      out += '.';
      out.append(digits, static_cast<size_t>(exponent + 1));
    }
  } else {
    out += digits[0];
    if (count > 1) {
      out += '.';
      out.append(digits, 1);
    }
    out += 'E';
    out += std::to_string(exponent);
  }
  return out;
}

std::optional<double> ReadNumber(std::string_view text) noexcept {
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // An out-of-range result still ends after the whole number, so "1e999x" is refused here and
  // never reaches strtod_l. Empty text passes this test and fails below as invalid.
  if (end != text.data() + text.size()) {
    return std::nullopt;
  }
  if (error == std::errc::result_out_of_range) {
    // from_chars refuses underflow as well as overflow; a value too small
    // for a double reads as zero, as strtod in the C locale reads it.
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    const std::string copy(text);
    value = strtod_l(copy.c_str(), nullptr, c_locale);
  } else if (error != std::errc()) {
    return std::nullopt;
  }
  // Overflow such as "1e999" comes back from strtod_l as infinity; from_chars itself also accepts
  // "inf" and "nan".
  if (!std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

}  // namespace json
