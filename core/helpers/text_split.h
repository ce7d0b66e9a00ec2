#pragma once
// Splitting a text at every occurrence of a separator text, keeping empty
// pieces ("1,,2" and "1,2," give three pieces each). An empty separator
// occurs nowhere, so the whole text is one piece.

#include <string_view>
#include <vector>

namespace kavet {

std::vector<std::string_view> SplitText(std::string_view text, std::string_view separator);

}  // namespace kavet
