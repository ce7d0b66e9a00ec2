/*
 * Turns numbers, dates and Booleans into text and back for the dataset layer. The parsers trim
 * their input and return an empty optional when they find no value, leaving it to the caller
 * whether that is an error. TextToBool builds on TextToFloat; TextToFloat and DateTimeToText look
 * up the process's format settings at each call.
 */
#include "platform/dataset/conversions.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/rtl/unicode.h"

namespace dataset::conv {

std::string FloatToText(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15G", value);
  std::string text(buf);
  // "%G" writes "1E+20" and "1.5E-07"; the runtime library writes "1E20" and "1.5E-7".
  auto e = text.find('E');
  if (e == std::string::npos) return text;
  std::string mantissa = text.substr(0, e);
  std::string exponent = text.substr(e + 1);
  bool negative = !exponent.empty() && exponent[0] == '-';
  // Skips the sign and leading zeros only: "-07" gives "7", while "+20" gives "20".
  size_t digits = exponent.find_first_not_of("+-0");
  std::string out = mantissa + "E";
  if (negative) out += '-';
  out += digits == std::string::npos ? "0" : exponent.substr(digits);
  return out;
}

std::optional<int64_t> TextToInt64(std::string_view text) {
  text = rtl::Trim(text);
  // from_chars accepts a minus sign but no plus.
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  int64_t value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up: "12x" stops at the x and is refused, as is a number beyond 64
  // bits.
  if (ec != std::errc() || ptr != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::optional<double> TextToFloat(std::string_view text) {
  text = rtl::Trim(text);
  std::string copy(text);
  char separator = rtl::ProcessFormatSettings().DecimalSeparator;
  // With ',' as separator both "1,5" and "1.5" read as 1.5, but "1.234,5" becomes "1.234.5" and is
  // refused.
  if (separator != '.') {
    for (char& c : copy) {
      if (c == separator) c = '.';
    }
  }
  std::string_view s = copy;
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  double value = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || ptr != s.data() + s.size() || s.empty()) return std::nullopt;
  return value;
}

std::string DateTimeToText(rtl::TDateTime value, DateTimeKind kind) {
  const auto& settings = rtl::ProcessFormatSettings();
  switch (kind) {
    case DateTimeKind::Date:
      return rtl::FormatDateTime(settings.ShortDateFormat, value);
    case DateTimeKind::Time:
      return rtl::FormatDateTime(settings.LongTimeFormat, value);
    case DateTimeKind::DateTime:
      break;
  }
  std::string text = rtl::FormatDateTime(settings.ShortDateFormat, value);
  if (rtl::TimeOf(value) != 0) text += " " + rtl::FormatDateTime(settings.LongTimeFormat, value);
  return text;
}

std::optional<rtl::TDateTime> TextToDateTime(std::string_view text) {
  text = rtl::Trim(text);
  rtl::TDateTime value = 0;
  // The process's format goes first, so it decides for a text that both would accept.
  if (rtl::TryStrToDateTime(text, value)) return value;
  if (rtl::TryISO8601ToDate(text, value, false)) return value;
  return std::nullopt;
}

std::optional<bool> TextToBool(std::string_view text) {
  text = rtl::Trim(text);
  if (text.empty()) return std::nullopt;
  // Numbers are settled before letters: "0" is false, "-2" true.
  if (auto number = TextToFloat(text)) return *number != 0;
  switch (text[0]) {
    case 'T':
    case 't':
    case 'Y':
    case 'y':
      return true;
    case 'F':
    case 'f':
    case 'N':
    case 'n':
      return false;
    default:
      return std::nullopt;
  }
}

}  // namespace dataset::conv
