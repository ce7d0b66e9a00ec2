#include "platform/web/path_pattern.h"

#include <string>
#include <vector>

#include "platform/rtl/unicode.h"

namespace web {

namespace {

// Code points of the upper-cased text, so that "?" takes one character and
// case folding covers Cyrillic as well as Latin letters.
std::vector<char32_t> FoldedCodePoints(std::string_view text) {
  std::string upper = rtl::UpperCase(text);
  std::vector<char32_t> points;
  points.reserve(upper.size());
  size_t pos = 0;
  while (pos < upper.size()) points.push_back(rtl::NextCodePoint(upper, pos));
  return points;
}

}  // namespace

bool MatchPathPattern(std::string_view pattern, std::string_view path) {
  const std::vector<char32_t> p = FoldedCodePoints(pattern);
  const std::vector<char32_t> s = FoldedCodePoints(path);
  // Iterative matching with one back-track point (the last '*'): linear in
  // practice and without recursion, whatever the client sends as path.
  size_t pi = 0, si = 0;
  size_t star = std::string::npos, star_si = 0;
  while (si < s.size()) {
    if (pi < p.size() && p[pi] == U'*') {
      star = pi++;
      star_si = si;
    } else if (pi < p.size() && (p[pi] == U'?' || p[pi] == s[si])) {
      ++pi;
      ++si;
    } else if (star != std::string::npos) {
      pi = star + 1;
      si = ++star_si;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == U'*') ++pi;
  return pi == p.size();
}

}  // namespace web
