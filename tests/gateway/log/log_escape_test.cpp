#include "gateway/log/log_escape.h"

#include <gtest/gtest.h>

#include <string>

namespace kavet {
namespace {

TEST(EscapeControlCharactersTest, NoControlCharacterIsLeft) {
  struct Case {
    const char* name;
    std::string text;
    std::string escaped;
  } cases[] = {
      {"plain text, backslashes and Cyrillic stay", R"(/a\b?x=ж)", R"(/a\b?x=ж)"},
      {"CR LF as the log writes it", "a\r\nb", "a|b"},
      {"a lone LF or CR", "a\nFORGED\rb", R"(a\nFORGED\rb)"},
      {"LF CR is no pair", "a\n\rb", R"(a\n\rb)"},
      {"tab, escape, backspace, NUL, DEL", std::string("\t\x1b[2J\b\0\x7f", 8),
       R"(\t\x1b[2J\x08\x00\x7f)"},
      {"C1 controls",
       "a\xc2\x85"
       "b\xc2\x9b"
       "c\xc2\xa0",
       R"(a\u0085b\u009bc)"
       "\xc2\xa0"},
      {"a lone C2 at the end", "a\xc2", "a\xc2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EscapeControlCharacters(c.text), c.escaped) << c.name;
  }
  for (int c = 0; c < 0x20; ++c) {
    const std::string escaped = EscapeControlCharacters(std::string(1, static_cast<char>(c)));
    ASSERT_EQ(escaped.size(), c == '\t' || c == '\n' || c == '\r' ? 2u : 4u) << c;
    EXPECT_EQ(escaped[0], '\\') << c;
  }
}

// An outside value is cut at a character's start, with the whole length.
TEST(CutForLogTest, LongValuesAreCutWithAMark) {
  EXPECT_EQ(CutForLog("short"), "short");
  EXPECT_EQ(CutForLog(std::string(kMaxLoggedValueBytes, 'a')),
            std::string(kMaxLoggedValueBytes, 'a'));
  EXPECT_EQ(CutForLog(std::string(200000, 'a')),
            std::string(kMaxLoggedValueBytes, 'a') + "...[cut, 200000 bytes in all]");
  // "ж" is two bytes: a cut inside it goes back to its start.
  EXPECT_EQ(CutForLog("abжd", 3), "ab...[cut, 5 bytes in all]");
  EXPECT_EQ(CutForLog("abжd", 4), "abж...[cut, 5 bytes in all]");
  EXPECT_EQ(CutForLog("abc", 0), "...[cut, 3 bytes in all]");
}

}  // namespace
}  // namespace kavet
