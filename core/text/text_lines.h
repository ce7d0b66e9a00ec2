#pragma once
// Lines of a text as the string lists of old split them.

#include <string>
#include <string_view>
#include <vector>

namespace kavet {

// Splits at CR LF, LF or CR; a final line break opens no further line, and an
// empty text has no lines.
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace kavet
