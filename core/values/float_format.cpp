#include "core/values/float_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/values/value_text.h"

namespace kavet {

namespace {

// The sections of a pattern, split at ";" outside quotes.
std::vector<std::string> SplitSections(std::string_view pattern) {
  std::vector<std::string> sections(1);
  char quote = 0;
  for (char c : pattern) {
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == ';') {
      if (sections.size() == 3) break;
      sections.emplace_back();
      continue;
    }
    sections.back() += c;
  }
  return sections;
}

struct Layout {
  int int_placeholders = 0;  // "0" and "#" before the point
  int int_zeros = 0;         // placeholders from the first "0" to the point
  int frac_placeholders = 0;
  int frac_zeros = 0;  // up to the last "0" after the point
  bool has_point = false;
  bool thousands = false;
  bool scientific = false;
  bool exp_always_sign = false;
  char exp_letter = 'E';
  int exp_digits = 0;
};

bool IsExponentAt(std::string_view s, size_t i) {
  return (s[i] == 'E' || s[i] == 'e') && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-');
}

Layout Analyse(std::string_view section) {
  Layout layout;
  char quote = 0;
  bool seen_int_zero = false;
  for (size_t i = 0; i < section.size(); ++i) {
    char c = section[i];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '0' || c == '#') {
      if (layout.has_point) {
        ++layout.frac_placeholders;
        if (c == '0') layout.frac_zeros = layout.frac_placeholders;
      } else {
        ++layout.int_placeholders;
        if (c == '0') seen_int_zero = true;
        if (seen_int_zero) ++layout.int_zeros;
      }
    } else if (c == '.' && !layout.has_point) {
      layout.has_point = true;
    } else if (c == ',' && !layout.has_point) {
      layout.thousands = true;
    } else if (IsExponentAt(section, i) && !layout.scientific) {
      layout.scientific = true;
      layout.exp_letter = c;
      layout.exp_always_sign = section[i + 1] == '+';
      i += 2;
      while (i < section.size() && section[i] == '0' && layout.exp_digits < 4) {
        ++layout.exp_digits;
        ++i;
      }
      --i;
    }
  }
  return layout;
}

// Digits of |value| rounded to `decimals` places, an exact half away from
// zero (printf rounds it to even: 2.5 would show as 2). The exact decimal
// expansion of the double is written first (a double has at most
// 53 - exponent fraction digits, 1074 for the smallest), then rounded as text.
void FixedDigits(double value, int decimals, std::string& int_part, std::string& frac_part) {
  const double magnitude = std::fabs(value);
  int exponent = 0;
  std::frexp(magnitude, &exponent);
  const int exact = std::clamp(53 - exponent, 0, 1074);
  const int precision = std::max(exact, decimals);
  // 309 integer digits at most, the point and the terminator.
  std::vector<char> buffer(static_cast<size_t>(precision) + 320);
  std::snprintf(buffer.data(), buffer.size(), "%.*f", precision, magnitude);
  const std::string text(buffer.data());
  const size_t point = text.find('.');
  int_part = text.substr(0, point);
  frac_part = point == std::string::npos ? "" : text.substr(point + 1);
  if (static_cast<int>(frac_part.size()) <= decimals) return;
  const bool round_up = frac_part[static_cast<size_t>(decimals)] >= '5';
  frac_part.resize(static_cast<size_t>(decimals));
  if (!round_up) return;
  // Carry through the fraction, then the integer digits.
  for (std::string* digits : {&frac_part, &int_part}) {
    for (size_t i = digits->size(); i-- > 0;) {
      if ((*digits)[i] != '9') {
        ++(*digits)[i];
        return;
      }
      (*digits)[i] = '0';
    }
  }
  int_part.insert(int_part.begin(), '1');
}

std::string GroupThousands(const std::string& digits, char separator) {
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return out;
}

std::string Render(std::string_view section, const Layout& layout, double value,
                   char decimal_separator, char thousand_separator) {
  std::string int_digits, frac_digits, exponent_text;
  if (layout.scientific) {
    const int int_count = std::max(1, layout.int_placeholders);
    int exponent =
        value == 0 ? 0
                   : static_cast<int>(std::floor(std::log10(std::fabs(value)))) - (int_count - 1);
    double mantissa = value / std::pow(10.0, exponent);
    FixedDigits(mantissa, layout.frac_placeholders, int_digits, frac_digits);
    if (static_cast<int>(int_digits.size()) > int_count) {  // rounding carried into a new digit
      ++exponent;
      FixedDigits(value / std::pow(10.0, exponent), layout.frac_placeholders, int_digits,
                  frac_digits);
    }
    std::string exp_number = std::to_string(std::abs(exponent));
    if (static_cast<int>(exp_number.size()) < layout.exp_digits) {
      exp_number.insert(0, static_cast<size_t>(layout.exp_digits) - exp_number.size(), '0');
    }
    exponent_text += layout.exp_letter;
    if (exponent < 0) {
      exponent_text += '-';
    } else if (layout.exp_always_sign) {
      exponent_text += '+';
    }
    exponent_text += exp_number;
  } else {
    FixedDigits(value, layout.frac_placeholders, int_digits, frac_digits);
  }
  // Optional fraction digits are dropped from the end while they are zeros.
  while (static_cast<int>(frac_digits.size()) > layout.frac_zeros && !frac_digits.empty() &&
         frac_digits.back() == '0') {
    frac_digits.pop_back();
  }
  if (int_digits == "0" && layout.int_zeros == 0) int_digits.clear();
  if (static_cast<int>(int_digits.size()) < layout.int_zeros) {
    int_digits.insert(0, static_cast<size_t>(layout.int_zeros) - int_digits.size(), '0');
  }
  if (layout.thousands) int_digits = GroupThousands(int_digits, thousand_separator);

  // Walk the section: literals stay in place, the integer digits go out at the
  // first integer placeholder (the ones beyond the placeholders first), the
  // fraction digits one per fraction placeholder.
  std::string out;
  char quote = 0;
  bool in_fraction = false;
  bool integer_written = false;
  size_t frac_index = 0;
  for (size_t i = 0; i < section.size(); ++i) {
    char c = section[i];
    if (quote) {
      if (c == quote) {
        quote = 0;
      } else {
        out += c;
      }
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '0' || c == '#') {
      if (!in_fraction) {
        if (!integer_written) {
          out += int_digits;
          integer_written = true;
        }
      } else if (frac_index < frac_digits.size()) {
        out += frac_digits[frac_index++];
      }
    } else if (c == '.' && !in_fraction) {
      if (!integer_written) {
        out += int_digits;
        integer_written = true;
      }
      in_fraction = true;
      if (!frac_digits.empty()) out += decimal_separator;
    } else if (c == ',' && !in_fraction) {
      // Thousands separators are placed by the grouping above.
    } else if (IsExponentAt(section, i) && layout.scientific) {
      out += exponent_text;
      i += 2;
      while (i < section.size() && section[i] == '0') ++i;
      --i;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string FormatFloat(std::string_view pattern, double value, char decimal_separator,
                        char thousand_separator) {
  if (!std::isfinite(value)) return value_text::FloatToText(value, decimal_separator);
  std::vector<std::string> sections = SplitSections(pattern);
  // An empty pattern, or an empty section chosen, is the general form.
  size_t chosen = 0;
  bool negative_section = false;
  if (value < 0 && sections.size() >= 2 && !sections[1].empty()) {
    chosen = 1;
    negative_section = true;
  }
  if (value == 0 && sections.size() >= 3 && !sections[2].empty()) chosen = 2;
  const std::string& section = sections[chosen];
  if (section.empty()) return value_text::FloatToText(value, decimal_separator);

  const Layout layout = Analyse(section);
  if (layout.int_placeholders == 0 && layout.frac_placeholders == 0) {
    // A section without digit placeholders is a literal text.
    return Render(section, layout, 0, decimal_separator, thousand_separator);
  }
  std::string text = Render(section, layout, value, decimal_separator, thousand_separator);
  bool all_zero = true;
  for (char c : text) {
    if (c >= '1' && c <= '9') {
      all_zero = false;
      break;
    }
  }
  if (value < 0 && !negative_section && !all_zero) text = "-" + text;
  return text;
}

}  // namespace kavet
