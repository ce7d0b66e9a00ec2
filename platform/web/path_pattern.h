#pragma once
// Path patterns of the action table: "*" stands for any run of characters,
// "/" and the empty run included; "?" for exactly one character; letters
// compare without regard to case; the pattern must match the whole path.

#include <string_view>

namespace web {

bool MatchPathPattern(std::string_view pattern, std::string_view path);

}  // namespace web
