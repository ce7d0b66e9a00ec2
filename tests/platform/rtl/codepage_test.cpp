/*
 * Compares the 1251 and 866 code page conversions with iconv, with hand-picked samples and with
 * whole strings. Single characters go through the table functions in both directions, where the
 * caller may choose the fallback byte. Whole texts go through the UTF-8 functions, which put '?'
 * where the page has no character.
 */
#include "platform/rtl/codepage.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <string>

#include "platform/rtl/unicode.h"

namespace rtl {
namespace {

// One byte through glibc's iconv, as an independent reference for the tables;
// nullopt when iconv has no mapping for it.
std::optional<char16_t> IconvByte(const char* page, uint8_t byte) {
  // The target encoding comes first. Naming the byte order matters: plain "UTF-16" would make
  // glibc write a byte order mark ahead of the character.
  iconv_t cd = iconv_open("UTF-16LE", page);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  char in[1] = {static_cast<char>(byte)};
  char out[4] = {};
  char* in_ptr = in;
  char* out_ptr = out;
  size_t in_left = 1, out_left = sizeof out;
  const size_t rc = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
  iconv_close(cd);
  // Of the 4 output bytes, exactly 2 must remain: one UTF-16 unit was written, neither nothing nor
  // a pair.
  if (rc == static_cast<size_t>(-1) || out_left != 2) return std::nullopt;
  // Going through uint8_t stops sign extension. For the euro sign the bytes AC 20 give 0xAC |
  // 0x2000 = 0x20AC; a signed 0xAC would have set the whole high byte.
  return static_cast<char16_t>(static_cast<uint8_t>(out[0]) | static_cast<uint8_t>(out[1]) << 8);
}

TEST(CodePage, TablesAgreeWithIconvInBothDirections) {
  struct Page {
    const char* iconv_name;
    char16_t (*to_unicode)(uint8_t);
    uint8_t (*from_unicode)(char16_t, uint8_t);
  } pages[] = {{"CP1251", Cp1251ToUnicode, Cp1251FromUnicode},
               {"IBM866", Cp866ToUnicode, Cp866FromUnicode}};
  for (const auto& page : pages) {
    // Probes with a letter both pages have, so that a missing converter is told apart from an
    // unassigned byte. The skip leaves the whole test, not just this page.
    if (!IconvByte(page.iconv_name, 'A')) GTEST_SKIP() << "iconv lacks " << page.iconv_name;
    for (int byte = 0; byte < 256; ++byte) {
      const auto expected = IconvByte(page.iconv_name, static_cast<uint8_t>(byte));
      if (!expected) continue;  // 0x98 of 1251 is unassigned
      EXPECT_EQ(page.to_unicode(static_cast<uint8_t>(byte)), *expected)
          << page.iconv_name << " byte " << byte;
      // Fallback 0 exposes a missing mapping, since it differs from the expected byte for all but
      // byte 0.
      EXPECT_EQ(page.from_unicode(*expected, 0), byte) << page.iconv_name << " byte " << byte;
    }
  }
}

TEST(CodePage, Windows1251Samples) {
  struct Case {
    char16_t c;
    uint8_t byte;
  } cases[] = {{u'A', 0x41}, {u'Ђ', 0x80}, {u'€', 0x88}, {u'—', 0x97}, {0x0098, 0x98},
               {u'Ё', 0xA8}, {u'ё', 0xB8}, {u'№', 0xB9}, {u'А', 0xC0}, {u'Я', 0xDF},
               {u'а', 0xE0}, {u'я', 0xFF}, {u'Ѝ', '?'},  {u'ä', '?'}};
  for (const auto& c : cases) {
    EXPECT_EQ(Cp1251FromUnicode(c.c), c.byte) << static_cast<int>(c.c);
    // '?' marks characters the page lacks; turning it back would give a question mark, not the
    // original.
    if (c.byte != '?') {
      EXPECT_EQ(Cp1251ToUnicode(c.byte), c.c);
    }
  }
  EXPECT_EQ(Cp1251FromUnicode(u'ä', 0), 0);
  // Every byte survives a round trip through UTF-8.
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(all)), all);
  EXPECT_TRUE(IsValidUtf8(Cp1251ToUtf8(all)));
}

TEST(CodePage, WholeTextsReplaceWhatThePageLacks) {
  // The expected literal is split after \xB9 because a hex escape would otherwise swallow the
  // digit 5 that follows.
  EXPECT_EQ(Utf8ToCp1251("Здравей, №5 — ok"),
            "\xC7\xE4\xF0\xE0\xE2\xE5\xE9, \xB9"
            "5 \x97 ok");
  EXPECT_EQ(Cp1251ToUtf8("\xC7\xE4\xF0\xE0\xE2\xE5\xE9"), "Здравей");
  // A supplementary character is one '?', invalid UTF-8 too.
  EXPECT_EQ(Utf8ToCp1251("a\xF0\x9F\x98\x80z\xC3"), "a?z?");
  EXPECT_EQ(Utf8ToCp1251(""), "");
  EXPECT_EQ(Utf8ToCp866("Ёж│"), "\xF0\xA6\xB3");
  // Lower-case Cyrillic is not contiguous in 866: 0xAF is п and the next letter, р, sits at 0xE0.
  EXPECT_EQ(Cp866ToUtf8("\x80\xAF\xE0\xFC"), "Апр№");
}

}  // namespace
}  // namespace rtl
