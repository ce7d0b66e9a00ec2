/*
 * Checks a month by trying to encode its first day, and converts optional text to an integer,
 * giving nullopt for absent or unconvertible text.
 */
#include "web_model/parsers/parse_helpers.h"

#include "core/helpers/number_text.h"
#include "platform/rtl/datetime.h"

namespace kavet {

bool IsValidMonth(int32_t year, int32_t month) {
  rtl::TDateTime first_day = 0;
  return rtl::TryEncodeDate(year, month, 1, first_day);
}

std::optional<int32_t> TextToInteger(const std::optional<std::string>& text) {
  int32_t value = 0;
  if (text && TryStrToInt(*text, value)) {
    return value;
  }
  return std::nullopt;
}

}  // namespace kavet
