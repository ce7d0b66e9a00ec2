#include "gateway/log/log_escape.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "platform/rtl/codepage.h"
#include "platform/rtl/unicode.h"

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
       R"(a\u0085b\u009Bc)"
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

// Windows-1251 bytes 0x80 to 0x9F, in order, and the character each stands
// for (0x98 is unassigned; the page's table maps it to U+0098).
struct TC1ByteRow {
  const char* character;
  const char* written;
};
constexpr TC1ByteRow kC1Block[] = {
    {"Ђ", R"(\u0402)"},        {"Ѓ", R"(\u0403)"}, {"‚", R"(\u201A)"}, {"ѓ", R"(\u0453)"},
    {"„", R"(\u201E)"},        {"…", R"(\u2026)"}, {"†", R"(\u2020)"}, {"‡", R"(\u2021)"},
    {"€", R"(\u20AC)"},        {"‰", R"(\u2030)"}, {"Љ", R"(\u0409)"}, {"‹", R"(\u2039)"},
    {"Њ", R"(\u040A)"},        {"Ќ", R"(\u040C)"}, {"Ћ", R"(\u040B)"}, {"Џ", R"(\u040F)"},
    {"ђ", R"(\u0452)"},        {"‘", R"(\u2018)"}, {"’", R"(\u2019)"}, {"“", R"(\u201C)"},
    {"”", R"(\u201D)"},        {"•", R"(\u2022)"}, {"–", R"(\u2013)"}, {"—", R"(\u2014)"},
    {"\xC2\x98", R"(\u0098)"}, {"™", R"(\u2122)"}, {"љ", R"(\u0459)"}, {"›", R"(\u203A)"},
    {"њ", R"(\u045A)"},        {"ќ", R"(\u045C)"}, {"ћ", R"(\u045B)"}, {"џ", R"(\u045F)"},
};

// A terminal may take bytes 0x80 to 0x9F for C1 controls: no character
// reaches the file as one of them.
TEST(LogFileBytesTest, NoCharacterIsWrittenAsAByteOfTheC1Block) {
  for (size_t i = 0; i < std::size(kC1Block); ++i) {
    const TC1ByteRow& row = kC1Block[i];
    // The row is the character of byte 0x80 + i.
    ASSERT_EQ(rtl::Utf8ToCp1251(row.character), std::string(1, static_cast<char>(0x80 + i)))
        << row.written;
    EXPECT_EQ(LogFileBytes(row.character), row.written);
  }

  struct Case {
    const char* name;
    std::string text;
    std::string written;
  } cases[] = {
      {"ASCII", "GET /a?b=1&c=\\u2026 ~", "GET /a?b=1&c=\\u2026 ~"},
      {"Cyrillic letters and Ё ё", "АБВЯабвяЁё", "\xC0\xC1\xC2\xDF\xE0\xE1\xE2\xFF\xA8\xB8"},
      {"the page's other characters of bytes 0xA0 to 0xBF", "\xC2\xA0№«»§©°ЎўЈґЄІіЇї",
       "\xA0\xB9\xAB\xBB\xA7\xA9\xB0\xA1\xA2\xA3\xB4\xAA\xB2\xB3\xAF\xBF"},
      {"a line mixing them", "Иван „Шефа“ – 5€… ›2J ok",
       "\xC8\xE2\xE0\xED \\u201E\xD8\xE5\xF4\xE0\\u201C \\u2013 5\\u20AC\\u2026 "
       "\\u203A2J ok"},
      {"characters the page lacks, and broken UTF-8", "中😀é\xC2|\x9B", "????|?"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LogFileBytes(c.text), c.written) << c.name;
  }

  // Every character of the Basic Multilingual Plane, and a line written,
  // read back and written again (a log line quoted in a message) comes out
  // the same.
  std::string every;
  for (char32_t code = 0; code <= 0xFFFF; ++code) {
    if (code < 0xD800 || code > 0xDFFF) rtl::AppendUtf8(every, code);
  }
  const std::string written = LogFileBytes(EscapeControlCharacters(every));
  for (const char byte : written) {
    ASSERT_FALSE(static_cast<unsigned char>(byte) >= 0x80 &&
                 static_cast<unsigned char>(byte) <= 0x9F)
        << static_cast<int>(static_cast<unsigned char>(byte));
  }
  EXPECT_EQ(LogFileBytes(EscapeControlCharacters(rtl::Cp1251ToUtf8(written))), written);
}

// The bounds count the text before it is escaped and written: a cut value of
// such characters keeps whole characters and the length of the whole text.
TEST(LogFileBytesTest, ACutValueCountsTheTextAsSent) {
  std::string dots;
  for (int i = 0; i < 300; ++i) dots += "…";
  std::string written;
  for (int i = 0; i < 170; ++i) written += R"(\u2026)";
  EXPECT_EQ(LogFileBytes(EscapeControlCharacters(CutForLog(dots))),
            written + "...[cut, 900 bytes in all]");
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
