/*
 * Scans an id list once from left to right, one integer per round of the loop, and accepts it only
 * if the text ends after a complete number.
 */
#include "gateway/processors/employee/server_answers.h"

#include <cctype>

namespace kavet {

bool IsIntegerList(std::string_view Text) {
  std::size_t at = 0;
  auto skip_blanks = [&] {
    while (at < Text.size() && Text[at] == ' ') ++at;
  };
  while (true) {
    skip_blanks();
    if (at < Text.size() && Text[at] == '-') ++at;
    const std::size_t digits = at;
    while (at < Text.size() && std::isdigit(static_cast<unsigned char>(Text[at]))) ++at;
    // Every round needs at least one digit, so an empty text, "-", "3,,4" and the trailing comma
    // of "3," all fail here.
    if (at == digits) return false;
    skip_blanks();
    if (at == Text.size()) return true;
    if (Text[at] != ',') return false;
    ++at;
  }
}

}  // namespace kavet
