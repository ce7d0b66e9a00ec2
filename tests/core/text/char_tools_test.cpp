/*
 * Checks character classification, Windows-1251 conversion and copying between fixed buffers.
 * Several functions exist for both char16_t, holding Unicode, and char, holding a Windows-1251
 * byte, and the two must agree on the same letter. Buffers are passed as spans whose text ends at
 * the first 0 or at the end of the span, whichever comes first. The copy tests fill their targets
 * with a marker first, so that untouched places can be seen.
 */
#include "core/text/char_tools.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace kavet {
namespace {

TEST(CharTools, CharacterClasses) {
  // The rejected characters are largely the neighbours of each range: '/' and ':' enclose the
  // digits, '@' and '[' the Latin capitals. Ѐ, Ё, ѐ and ё lie outside the block А to я in Unicode,
  // so they do not count as Cyrillic letters here.
  struct Case {
    const char* name;
    // The pointer type selects the char16_t overload of functions that also take char.
    bool (*is)(char16_t);
    std::u16string_view yes;
    std::u16string_view no;
  } cases[] = {
      {"IsDigit", TCharTools::IsDigit, u"0159", u"/:a٣"},
      {"IsNonZeroDigit", TCharTools::IsNonZeroDigit, u"19", u"0:"},
      {"IsLetter", TCharTools::IsLetter, u"AZazАЯая", u"@[`{ЁёЀѐ1"},
      {"IsAlphaNumeric", TCharTools::IsAlphaNumeric, u"aZЖ09", u" _ё"},
      {"IsCapitalLetter", TCharTools::IsCapitalLetter, u"AZАЯ", u"azая@[Ё"},
      {"IsSmallLetter", TCharTools::IsSmallLetter, u"azая", u"AZАЯ`{ё"},
      {"IsLatinLetter", TCharTools::IsLatinLetter, u"AZaz", u"@[`{Аä"},
      {"IsLatinCapitalLetter", TCharTools::IsLatinCapitalLetter, u"AZ", u"az@["},
      {"IsLatinSmallLetter", TCharTools::IsLatinSmallLetter, u"az", u"AZ`{"},
      {"IsCyrillicLetter", TCharTools::IsCyrillicLetter, u"АЯая", u"ЁёЀѐA"},
      {"IsCyrillicCapitalLetter", TCharTools::IsCyrillicCapitalLetter, u"АЯ", u"аяЁ"},
      {"IsCyrillicSmallLetter", TCharTools::IsCyrillicSmallLetter, u"ая", u"АЯё"},
      {"IsSymbol", TCharTools::IsSymbol, u"!/:@[_{~", u" 09AZ`az\x7F"},
      {"IsPunctuationMark", TCharTools::IsPunctuationMark, u"!\"(),-.;%?№", u" :'a"},
      {"IsPunctuationMarkForName", TCharTools::IsPunctuationMarkForName, u" -.", u",'a"},
      {"IsPunctuationMarkForAddress", TCharTools::IsPunctuationMarkForAddress, u" -.;,:\"VIXvix№",
       u"!?'aBW"},
  };
  for (const auto& c : cases) {
    for (char16_t ch : c.yes) EXPECT_TRUE(c.is(ch)) << c.name << " U+" << std::hex << int(ch);
    for (char16_t ch : c.no) EXPECT_FALSE(c.is(ch)) << c.name << " U+" << std::hex << int(ch);
  }
  // One-byte characters hold Windows-1251 bytes.
  EXPECT_TRUE(TCharTools::IsLatinLetter('q'));
  // A plain char may be signed, which makes this byte negative. It must still be treated as 0xC0,
  // the letter А.
  EXPECT_FALSE(TCharTools::IsLatinLetter('\xC0'));
  EXPECT_TRUE(TCharTools::IsCyrillicLetter('\xC0'));
  EXPECT_TRUE(TCharTools::IsCyrillicLetter('\xFF'));
  EXPECT_FALSE(TCharTools::IsCyrillicLetter('\xBF'));
}

TEST(CharTools, SetsAndLetterCounts) {
  constexpr char16_t set[] = {u'a', u'Ж', u'-'};
  EXPECT_TRUE(TCharTools::CharInSet(u'Ж', set));
  // Membership is exact, so the small letter does not match the capital in the set.
  EXPECT_FALSE(TCharTools::CharInSet(u'ж', set));
  EXPECT_FALSE(TCharTools::CharInSet(u'a', std::span<const char16_t>()));
  // Start values of 9 show that the counts are overwritten, not added to.
  uint16_t latin = 9, cyrillic = 9;
  TCharTools::GetLatinCyrillicLetters("Hello, Свят! ёЁ 42", latin, cyrillic);
  EXPECT_EQ(latin, 5);
  EXPECT_EQ(cyrillic, 4);
  TCharTools::GetLatinCyrillicLetters("", latin, cyrillic);
  EXPECT_EQ(latin + cyrillic, 0);
}

TEST(CharTools, LookAlikeCapitalsSwapScripts) {
  // The strings are paired by position: the letters look alike but have different codes.
  const std::u16string_view latin = u"ABCEHKMOPTXY";
  const std::u16string_view cyrillic = u"АВСЕНКМОРТХУ";
  for (size_t i = 0; i < latin.size(); ++i) {
    EXPECT_EQ(TCharTools::TransliterateToLatin(cyrillic[i]), latin[i]);
    EXPECT_EQ(TCharTools::TransliterateToCyrillic(latin[i]), cyrillic[i]);
    EXPECT_EQ(TCharTools::TransliterateToLatin(latin[i]), latin[i]);
  }
  // Looping over a literal also visits its closing 0, so that is checked as unchanged too.
  for (char16_t kept : u"DДаaЯ") {
    EXPECT_EQ(TCharTools::TransliterateToLatin(kept), kept);
    EXPECT_EQ(TCharTools::TransliterateToCyrillic(kept), kept);
  }
  // The same on Windows-1251 bytes: 0xC0 is А, 0xD3 is У, 0xE0 is а.
  EXPECT_EQ(TCharTools::TransliterateToLatin('\xC0'), 'A');
  EXPECT_EQ(TCharTools::TransliterateToLatin('\xD3'), 'Y');
  EXPECT_EQ(TCharTools::TransliterateToCyrillic('P'), '\xD0');
  EXPECT_EQ(TCharTools::TransliterateToLatin('\xE0'), '\xE0');
  EXPECT_EQ(TCharTools::TransliterateToCyrillic('d'), 'd');
}

TEST(CharTools, LanguageModes) {
  EXPECT_EQ(TCharTools::LangModeToInt(ttmToBg), 0);
  // Three modes share the number 1, so a mode does not always survive the round trip through an
  // integer.
  for (auto mode : {ttmToEng, ttmToGer, ttmToFr}) EXPECT_EQ(TCharTools::LangModeToInt(mode), 1);
  EXPECT_EQ(TCharTools::IntToLangMode(0), ttmToBg);
  EXPECT_EQ(TCharTools::IntToLangMode(2), ttmToEng);
  EXPECT_EQ(TCharTools::IntToLangMode(-1), ttmToEng);
}

TEST(CharTools, Windows1251CharacterConversions) {
  struct ToByte {
    char16_t c;
    uint8_t a;   // UnicodeToAnsiCharA
    char16_t w;  // UnicodeToAnsiChar
  } to_byte[] = {
      {u'A', 0x41, u'A'}, {u'Я', 0xDF, 0xDF}, {u'а', 0xE0, 0xE0}, {u'ё', 0xB8, u'ё'},
      {u'Ё', 0xA8, u'Ё'}, {u'№', 0xB9, u'№'}, {u'€', '*', u'*'},  {u'Ѕ', 'S', u'S'},
      {u'І', 'I', u'I'},  {u'Ї', 'I', u'I'},  {u'Ј', 'J', u'J'},  {u'ѕ', 's', u's'},
      {u'і', 'i', u'i'},  {u'ї', 'i', u'i'},  {u'ј', 'j', u'j'},  {u'Ѝ', 0xC8, u'И'},
      {u'ѝ', 0xE8, u'и'}, {0x7F, '*', u'*'},  {u'~', '~', u'~'},  {0xC0, '*', u'*'},
  };
  for (const auto& c : to_byte) {
    EXPECT_EQ(TCharTools::UnicodeToAnsiCharA(c.c), c.a) << std::hex << int(c.c);
    EXPECT_EQ(TCharTools::UnicodeToAnsiChar(c.c), c.w) << std::hex << int(c.c);
  }
  // Both functions convert the bytes of А to я. Only AnsiCharToUnicode also converts 0xA8, 0xB8
  // and 0xB9, and 0x80 passes through both unchanged.
  struct FromByte {
    char16_t b;
    char16_t a;  // AnsiCharToUnicodeA
    char16_t w;  // AnsiCharToUnicode
  } from_byte[] = {{0x41, u'A', u'A'}, {0xC0, u'А', u'А'}, {0xFF, u'я', u'я'}, {0xA8, 0xA8, u'Ё'},
                   {0xB8, 0xB8, u'ё'}, {0xB9, 0xB9, u'№'}, {0x80, 0x80, 0x80}};
  for (const auto& c : from_byte) {
    EXPECT_EQ(TCharTools::AnsiCharToUnicodeA(static_cast<uint8_t>(c.b)), c.a);
    EXPECT_EQ(TCharTools::AnsiCharToUnicode(c.b), c.w);
  }
  // Here each Windows-1251 byte is held as the character with the same number: U+00C0 becomes А,
  // U+00E1 б and U+00A8 Ё.
  EXPECT_EQ(TCharTools::AnsiToUnicode("\u00C0\u00E1\u00A8 ok"),
            "Аб"
            "Ё ok");
  EXPECT_EQ(TCharTools::UnicodeToAnsi("Аб\u00A8 ok"), "\u00C0\u00E1* ok");
  // The length in characters stays: a surrogate pair gives two '*'.
  EXPECT_EQ(TCharTools::UnicodeToAnsi("x\xF0\x9F\x98\x80"), "x**");
}

TEST(CharTools, FixedBuffers) {
  const char16_t text[] = u"Hello\0junk";
  // The span covers all 11 characters, including the inner 0, "junk" and the closing 0, so the
  // functions must find the end of the text themselves.
  const std::span<const char16_t> buf(text, std::size(text));
  EXPECT_EQ(TCharTools::FirstChar(buf), u'H');
  EXPECT_EQ(TCharTools::FirstChar(std::span<const char16_t>()), u' ');
  EXPECT_EQ(TCharTools::FirstChar(std::span(u"\0x", 2)), u' ');
  // Positions count from 1, so 5 is the last letter of "Hello". Positions 0 and 6 give 0.
  EXPECT_EQ(TCharTools::GetChar(buf, 1), u'H');
  EXPECT_EQ(TCharTools::GetChar(buf, 5), u'o');
  EXPECT_EQ(TCharTools::GetChar(buf, 0), u'\0');
  EXPECT_EQ(TCharTools::GetChar(buf, 6), u'\0');  // beyond the text, not the buffer
  EXPECT_EQ(TCharTools::GetSubStr(buf, 2, 3), u"ell");
  EXPECT_EQ(TCharTools::GetSubStr(buf, 4, 99), u"lo");
  EXPECT_EQ(TCharTools::GetSubStr(buf, 6, 2), u"");
  // A start of 0 works like 1, and the count is not shortened.
  EXPECT_EQ(TCharTools::GetSubStr(buf, 0, 2), u"He");
  const char16_t unterminated[] = {u'a', u'b'};
  // Without a 0 the end of the span ends the text, and nothing beyond it is read.
  EXPECT_EQ(TCharTools::GetSubStr(unterminated, 1, 5), u"ab");
  EXPECT_EQ(TCharTools::GetChar(unterminated, 3), u'\0');

  EXPECT_TRUE(TCharTools::IsEmptyString(std::span(u"", 1)));
  // A buffer holding a single я counts as empty, but two of them do not.
  EXPECT_TRUE(TCharTools::IsEmptyString(std::span(u"я", 2)));
  EXPECT_FALSE(TCharTools::IsEmptyString(std::span(u"яя", 3)));
  EXPECT_FALSE(TCharTools::IsEmptyString(std::span(u"a", 2)));

  std::array<char16_t, 4> target = {u'a', u'b', u'c', u'd'};
  // Only the first character is set to 0 and the rest remains, unlike InitString below, which
  // zeroes the whole buffer.
  TCharTools::ClearString(target);
  EXPECT_EQ(target, (std::array<char16_t, 4>{0, u'b', u'c', u'd'}));
  TCharTools::InitString(target);
  EXPECT_EQ(target, (std::array<char16_t, 4>{}));
  TCharTools::ClearString(std::span<char16_t>());  // nothing to clear, no fault
}

TEST(CharTools, BufferCopiesStopAtTheTarget) {
  // A copy longer than its target is cut at the target's end.
  std::array<char16_t, 4> wide{};
  const char source[] = "ABCDEFG\xC0";
  // The limit of 100 exceeds both buffers, so the target's four places decide. No closing 0 is
  // written when the text fills them.
  TCharTools::StrULCopy(wide, std::span(source, std::size(source)), 100);
  EXPECT_EQ(std::u16string(wide.begin(), wide.end()), u"ABCD");

  // A copy stops after the 0 it copied, and the end of the source is its 0.
  std::array<char16_t, 6> filled;
  filled.fill(u'#');
  // The length of 2 leaves out the literal's own 0, so the 0 in the result comes from reaching the
  // end of the source.
  TCharTools::StrULCopy(filled, std::span("\xC0\xFF", 2), 10);
  EXPECT_EQ(std::u16string(filled.begin(), filled.end()), std::u16string(u"Ая\0###", 6));
  filled.fill(u'#');
  // Two characters use up the maximum, so no 0 follows them.
  TCharTools::StrULCopy(filled, std::span("xyz", 4), 2);  // the maximum binds first
  EXPECT_EQ(std::u16string(filled.begin(), filled.end()), u"xy####");
  // A maximum of zero or less copies nothing. These calls and the two after them must leave the
  // target as it was, which the last check confirms.
  for (int max : {0, -5}) {
    TCharTools::StrULCopy(filled, std::span("z", 2), max);
  }
  TCharTools::StrULCopy(filled, std::span<const char>(), 3);  // no source
  TCharTools::StrULCopy(std::span<char16_t>(), std::span("z", 2), 3);
  EXPECT_EQ(std::u16string(filled.begin(), filled.end()), u"xy####");

  std::array<char, 3> narrow{};
  // Three places take only Жаб, as the Windows-1251 bytes C6, E0 and E1.
  TCharTools::StrALCopy(narrow, std::span(u"Жаба"), 10, false);
  EXPECT_EQ(std::string(narrow.begin(), narrow.end()), "\xC6\xE0\xE1");
  std::array<char, 8> dos;
  dos.fill('#');
  // The last argument selects the encoding: Ж is 0x86 here but 0xC6 in the copy above. The source
  // span stops after Жа, so a 0 follows.
  TCharTools::StrALCopy(dos, std::span(u"Жаба", 2), 10, true);  // DOS bytes, end is 0
  EXPECT_EQ(std::string(dos.begin(), dos.end()), std::string("\x86\xA0\0#####", 8));
}

TEST(CharTools, FirstDateSeparatorOfAFormat) {
  // The first separator found wins, so the mixed format below gives '-' and not '/'. A format
  // without one gives 0, which callers must handle.
  EXPECT_EQ(TCharTools::GetDateSeparator("dd.MM.yyyy"), u'.');
  EXPECT_EQ(TCharTools::GetDateSeparator("yyyy-MM/dd"), u'-');
  EXPECT_EQ(TCharTools::GetDateSeparator("M/d/yyyy"), u'/');
  EXPECT_EQ(TCharTools::GetDateSeparator("ddMMyyyy"), u'\0');
  EXPECT_EQ(TCharTools::GetDateSeparator(""), u'\0');
}

}  // namespace
}  // namespace kavet
