/*
 * Reads numbers by reporting success as a bool; StrToInt turns a failure into an exception. Both
 * integer sizes share one template, which takes spaces, sign and prefix first, then fixes the
 * limit, then adds up digits in the unsigned type, where wrapping is defined. The Try functions
 * write their output only once the whole text is accepted, so the caller's value is untouched on
 * failure.
 */
#include "core/helpers/number_text.h"

#include <charconv>
#include <limits>
#include <string>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/unicode.h"

namespace kavet {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decimal text may reach the type's magnitude (one more for a negative
// number); hexadecimal text may fill every bit of the type's width and wraps
// into the signed range, as the run-time library reads "$FFFFFFFF" as -1.
template <class TSigned>
bool TryParseInteger(std::string_view text, TSigned& value) {
  using TUnsigned = std::make_unsigned_t<TSigned>;
  size_t pos = 0;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
    negative = text[pos] == '-';
    ++pos;
  }
  bool hex = false;
  // The sign is already consumed, so "-$10" reads as -16.
  if (pos < text.size() && (text[pos] == '$' || text[pos] == 'x' || text[pos] == 'X')) {
    hex = true;
    ++pos;
  } else if (pos + 1 < text.size() && text[pos] == '0' &&
             (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
    hex = true;
    pos += 2;
  }
  // Refuses text with no digits left, such as "", "-" or "0x".
  if (pos >= text.size()) return false;

  const TUnsigned magnitude_limit =
      hex ? std::numeric_limits<TUnsigned>::max()
          : static_cast<TUnsigned>(std::numeric_limits<TSigned>::max()) + (negative ? 1 : 0);
  const unsigned base = hex ? 16 : 10;
  TUnsigned result = 0;
  for (; pos < text.size(); ++pos) {
    const int digit =
        hex ? HexDigit(text[pos]) : (text[pos] >= '0' && text[pos] <= '9' ? text[pos] - '0' : -1);
    // Any other character refuses the whole text, a trailing space included.
    if (digit < 0) return false;
    // Tested before multiplying, so result cannot overflow. For int32_t the limit is 2147483647:
    // after 214748364 the digit 7 passes and 8 fails, while a minus sign raises the limit by one
    // and lets the 8 through.
    if (result > (magnitude_limit - static_cast<TUnsigned>(digit)) / base) return false;
    result = result * base + static_cast<TUnsigned>(digit);
  }
  // Negating as unsigned also covers the lowest value: 2147483648 stays the same bits and becomes
  // -2147483648 in the cast.
  if (negative) result = static_cast<TUnsigned>(0) - result;
  value = static_cast<TSigned>(result);
  return true;
}

}  // namespace

bool TryStrToInt(std::string_view text, int32_t& value) { return TryParseInteger(text, value); }

bool TryStrToInt64(std::string_view text, int64_t& value) { return TryParseInteger(text, value); }

bool TryStrToFloat(std::string_view text, double& value) {
  std::string_view trimmed = rtl::Trim(text);
  // std::from_chars accepts a leading minus but no plus.
  if (!trimmed.empty() && trimmed.front() == '+') trimmed.remove_prefix(1);
  if (trimmed.empty() || trimmed.front() == '+') return false;
  double result = 0;
  auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), result,
                                      std::chars_format::general);
  // Without the test of end, "1.5abc" would read as 1.5.
  if (error != std::errc() || end != trimmed.data() + trimmed.size()) return false;
  value = result;
  return true;
}

int32_t StrToInt(std::string_view text) {
  int32_t value = 0;
  if (!TryStrToInt(text, value)) {
    throw rtl::EConvertError(rtl::Format("'%s' is not a valid integer value", std::string(text)));
  }
  return value;
}

}  // namespace kavet
