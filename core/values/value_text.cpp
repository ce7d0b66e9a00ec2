#include "core/values/value_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stringpiece.h>
#include <unicode/utypes.h>

#include "core/helpers/number_text.h"
#include "platform/rtl/unicode.h"

namespace kavet::value_text {

std::optional<int64_t> ParseInteger(std::string_view text, int bits) {
  // The runtime reader skips leading blanks; an operand with blanks is no
  // integer here (an item after ", " in a list of operands is refused).
  if (text.empty() || text.front() == ' ') return std::nullopt;
  if (bits <= 32) {
    int32_t value = 0;
    if (!TryStrToInt(text, value)) return std::nullopt;
    return value;
  }
  int64_t value = 0;
  if (!TryStrToInt64(text, value)) return std::nullopt;
  return value;
}

std::optional<double> ParseFloat(std::string_view text, char decimal_separator) {
  // The runtime's float reader skips blanks before and after the number.
  text = rtl::Trim(text);
  std::string normal;
  normal.reserve(text.size());
  size_t pos = 0;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    if (text[pos] == '-') normal += '-';
    ++pos;
  }
  size_t digits = 0;
  bool seen_separator = false;
  for (; pos < text.size(); ++pos) {
    char c = text[pos];
    if (c >= '0' && c <= '9') {
      normal += c;
      ++digits;
    } else if (c == decimal_separator && !seen_separator) {
      normal += '.';
      seen_separator = true;
    } else {
      break;
    }
  }
  if (digits == 0) return std::nullopt;
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    normal += 'e';
    ++pos;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) normal += text[pos++];
    size_t exp_digits = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, ++exp_digits) {
      normal += text[pos];
    }
    if (exp_digits == 0) return std::nullopt;
  }
  if (pos != text.size()) return std::nullopt;
  double value = 0;
  auto [end, ec] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
  if (ec != std::errc() || end != normal.data() + normal.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::string FloatToText(double value, char decimal_separator) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  if (value == 0) return "0";

  // 15 significant digits: d.dddddddddddddde±x
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
  std::string text(buffer);
  size_t e = text.find('e');
  std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
  int exponent = std::atoi(text.c_str() + e + 1);  // value = d.ddd × 10^exponent
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = value < 0 ? "-" : "";
  // The runtime library's decimal exponent is one more (0.ddd × 10^n).
  const int decimal_exponent = exponent + 1;
  if (decimal_exponent > 15 || decimal_exponent < -3) {
    out += digits[0];
    if (digits.size() > 1) {
      out += decimal_separator;
      out += digits.substr(1);
    }
    out += 'E';
    out += std::to_string(exponent);
    return out;
  }
  if (exponent < 0) {
    out += '0';
    out += decimal_separator;
    out.append(static_cast<size_t>(-exponent - 1), '0');
    out += digits;
    return out;
  }
  const size_t int_digits = static_cast<size_t>(exponent) + 1;
  if (digits.size() <= int_digits) {
    out += digits;
    out.append(int_digits - digits.size(), '0');
  } else {
    out += digits.substr(0, int_digits);
    out += decimal_separator;
    out += digits.substr(int_digits);
  }
  return out;
}

namespace {

// One collator per strength, made on first use. Comparing is a const
// operation of the collator and safe from several threads at once.
std::unique_ptr<icu::Collator> MakeBulgarianCollator(icu::Collator::ECollationStrength strength) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> collator(
      icu::Collator::createInstance(icu::Locale("bg", "BG"), status));
  if (U_FAILURE(status) || !collator) {
    throw rtl::Exception(
        rtl::Format("The Bulgarian text order is not available: %s", u_errorName(status)));
  }
  // ICU's Bulgarian order puts Cyrillic before Latin; the platform's locale
  // order (and every text order the system showed so far) keeps Latin first.
  const int32_t no_reordering = UCOL_REORDER_CODE_NONE;
  collator->setReorderCodes(&no_reordering, 1, status);
  collator->setStrength(strength);
  if (U_FAILURE(status)) {
    throw rtl::Exception(
        rtl::Format("The Bulgarian text order is not available: %s", u_errorName(status)));
  }
  return collator;
}

const icu::Collator& BulgarianCollator(bool ignore_case) {
  // Tertiary: letters, then accents (Ё after Е), then case (small first).
  static const std::unique_ptr<icu::Collator> with_case =
      MakeBulgarianCollator(icu::Collator::TERTIARY);
  // Secondary: letters and accents only.
  static const std::unique_ptr<icu::Collator> without_case =
      MakeBulgarianCollator(icu::Collator::SECONDARY);
  return ignore_case ? *without_case : *with_case;
}

}  // namespace

int CompareLocale(std::string_view a, std::string_view b, bool ignore_case) {
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult result =
      BulgarianCollator(ignore_case)
          .compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                       icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
  if (U_FAILURE(status)) {
    throw rtl::Exception(rtl::Format("Texts cannot be compared: %s", u_errorName(status)));
  }
  return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

std::string QuotedSql(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '\'';
  for (char c : text) {
    if (c == '\'') out += '\'';
    out += c;
  }
  out += '\'';
  return out;
}

}  // namespace kavet::value_text
