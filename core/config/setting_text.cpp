/*
 * Turns setting text into int or bool and back, taking a number only when the parser consumes the
 * trimmed text whole; the bool parser answers false for bad text instead of reporting it.
 */
#include "core/config/setting_text.h"

#include <charconv>
#include <cmath>

#include "platform/rtl/unicode.h"

namespace kavet {

std::optional<int> TextToInt(std::string_view Text) {
  std::string_view trimmed = rtl::Trim(Text);
  // std::from_chars takes a minus sign but no plus, so one plus is dropped here: "+7" gives 7.
  if (!trimmed.empty() && trimmed.front() == '+') trimmed.remove_prefix(1);
  int value = 0;
  const char* end = trimmed.data() + trimmed.size();
  auto [stop, error] = std::from_chars(trimmed.data(), end, value);
  // 2147483648 fails through error, "12a" because stop falls short of end.
  if (trimmed.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

int TextToIntDef(std::string_view Text, int Default) { return TextToInt(Text).value_or(Default); }

bool TextToBool(std::string_view Text) {
  const std::string_view trimmed = rtl::Trim(Text);
  if (rtl::SameTextAscii(trimmed, "True")) return true;
  if (rtl::SameTextAscii(trimmed, "False") || trimmed.empty()) return false;
  double number = 0;
  std::string_view digits = trimmed;
  if (digits.front() == '+') digits.remove_prefix(1);
  const char* end = digits.data() + digits.size();
  auto [stop, error] = std::from_chars(digits.data(), end, number);
  // NaN compares unequal to 0 and would otherwise count as true.
  if (error != std::errc() || stop != end || std::isnan(number)) return false;
  return number != 0;
}

std::string IntToText(int Value) { return std::to_string(Value); }

std::string BoolToText(bool Value) { return Value ? "1" : "0"; }

}  // namespace kavet
