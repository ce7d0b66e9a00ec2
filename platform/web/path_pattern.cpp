/*
 * Matches paths against wildcard patterns in two steps: both texts are folded to upper-cased code
 * points, then compared one code point at a time. Callers that keep folded texts go straight to
 * the second step.
 */
#include "platform/web/path_pattern.h"

#include <algorithm>

#include "platform/rtl/unicode.h"

namespace web {

TFoldedText FoldForMatching(std::string_view text) {
  TFoldedText points;
  points.reserve(text.size());
  // Pure ASCII text needs no UTF-8 decoding: each byte is its own code point.
  if (std::all_of(text.begin(), text.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    for (char c : text) points.push_back(static_cast<char32_t>(c >= 'a' && c <= 'z' ? c - 32 : c));
    return points;
  }
  const std::string upper = rtl::UpperCase(text);
  size_t pos = 0;
  while (pos < upper.size()) points.push_back(rtl::NextCodePoint(upper, pos));
  return points;
}

bool MatchFoldedPattern(const TFoldedText& p, const TFoldedText& s) {
  // Iterative matching with one back-track point (the last '*'): linear in
  // practice and without recursion, whatever the client sends as path.
  size_t pi = 0, si = 0;
  size_t star = TFoldedText::npos, star_si = 0;
  while (si < s.size()) {
    if (pi < p.size() && p[pi] == U'*') {
      star = pi++;
      star_si = si;
    } else if (pi < p.size() && (p[pi] == U'?' || p[pi] == s[si])) {
      ++pi;
      ++si;
    } else if (star != TFoldedText::npos) {
      // A mismatch lets the last '*' take one more character and retries from there: "*AB" on
      // "AAB" fails at the second A, then matches with the star holding the first.
      pi = star + 1;
      si = ++star_si;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == U'*') ++pi;
  return pi == p.size();
}

bool MatchPathPattern(std::string_view pattern, std::string_view path) {
  return MatchFoldedPattern(FoldForMatching(pattern), FoldForMatching(path));
}

}  // namespace web
