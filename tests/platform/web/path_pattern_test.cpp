/*
 * Checks MatchPathPattern against a table of patterns and paths, then against a long input chosen
 * to punish backtracking. The table fixes the rules: a star takes a run of characters, even an
 * empty one or one with slashes, a question mark takes exactly one, and letter case is ignored,
 * for Cyrillic too.
 */
#include "platform/web/path_pattern.h"

#include <gtest/gtest.h>

namespace web {
namespace {

TEST(PathPattern, MatchesTheWholePathWithWildcardsAndWithoutCase) {
  struct Case {
    const char* pattern;
    const char* path;
    bool matches;
  } cases[] = {
      {"/login", "/login", true},
      {"/login", "/LOGIN", true},
      {"/Isgdprcategoryenabled", "/ISGDPRCATEGORYENABLED", true},
      {"/login", "/login/", false},  // the whole path must match
      {"/login", "/logi", false},
      {"/", "/", true},
      {"/", "", false},
      {"/", "/x", false},
      {"/employees/*", "/employees/17", true},
      {"/employees/*", "/employees/", true},  // the empty run
      {"/employees/*", "/employees", false},
      {"/employees/*", "/employees/17/unknown", true},  // '*' crosses '/'
      {"/employees/*/basedata", "/employees/17/basedata", true},
      {"/employees/*/basedata", "/employees/17/basedata/x", false},
      {"/employees/*/basedata", "/employees/1/2/basedata", true},
      {"/employees/*/addfields/*", "/employees/5/addfields/9", true},
      {"/employees/*/addfields/*", "/employees/5/addfields", false},
      {"/calculateformscore/*/category/*", "/calculateformscore/3/category/4", true},
      {"/a?c", "/abc", true},
      {"/a?c", "/ac", false},
      {"/a?c", "/a/c", true},
      {"/a?c", "/aжc", true},  // '?' takes one character, not one byte
      {"/Служители/*", "/служители/5", true},
      {"*", "", true},
      {"**", "/x", true},
      {"/*a*b", "/xaxbxab", true},
      {"/*a*b", "/xaxbxa", false},
      {"", "", true},
      {"", "/", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MatchPathPattern(c.pattern, c.path), c.matches)
        << "pattern " << c.pattern << " path " << c.path;
  }
}

TEST(PathPattern, LongHostilePathsAreMatchedQuickly) {
  // A backtracking matcher would take exponential time here.
  std::string path(8000, 'a');
  // The path has no "b", so the match must fail, yet the eight "a"s of the pattern can be placed
  // in a vast number of ways before that is known.
  EXPECT_FALSE(MatchPathPattern("*a*a*a*a*a*a*a*a*b", path));
  EXPECT_TRUE(MatchPathPattern("*a*a*a*a*a*a*a*a*", path));
}

}  // namespace
}  // namespace web
