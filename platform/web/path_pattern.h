#pragma once
// Path patterns of the action table: "*" stands for any run of characters,
// "/" and the empty run included; "?" for exactly one character; letters
// compare without regard to case; the pattern must match the whole path.
// Patterns and paths are compared as upper-cased code points, so a pattern is
// folded once when its action is added and a path once per request.

#include <string>
#include <string_view>

namespace web {

using TFoldedText = std::u32string;

// The code points of the upper-cased text (Cyrillic as well as Latin).
TFoldedText FoldForMatching(std::string_view text);

bool MatchFoldedPattern(const TFoldedText& pattern, const TFoldedText& path);

// Folds both, for a single comparison.
bool MatchPathPattern(std::string_view pattern, std::string_view path);

}  // namespace web
