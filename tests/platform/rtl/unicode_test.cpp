#include "platform/rtl/unicode.h"

#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"

namespace rtl {
namespace {

TEST(Unicode, RoundTripsBasicAndSupplementaryPlanes) {
  const std::string text = "Aя€\xF0\x9F\x98\x80";  // A, я, €, U+1F600
  std::u16string wide = Utf8ToUtf16(text);
  EXPECT_EQ(wide, (std::u16string{u'A', u'я', u'€', 0xD83D, 0xDE00}));
  EXPECT_EQ(Utf16ToUtf8(wide), text);
  EXPECT_EQ(Utf16Length(text), 5u);
}

TEST(Unicode, MalformedInputBecomesReplacementCharacters) {
  struct Case {
    std::string input;
    std::u16string expected;
  } cases[] = {
      {"\xC3", u"\uFFFD"},                      // truncated two-byte sequence
      {"\xE2\x82", u"\uFFFD\uFFFD"},            // truncated three-byte sequence
      {"\xC0\xAF", u"\uFFFD\uFFFD"},            // overlong slash
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
      {"a\xFFz", u"a\uFFFDz"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToUtf16(c.input), c.expected) << c.input;
    EXPECT_FALSE(IsValidUtf8(c.input));
  }
  EXPECT_TRUE(IsValidUtf8("\xEF\xBF\xBD ok"));
  EXPECT_EQ(Utf16ToUtf8(std::u16string{0xD800, u'x'}), "\xEF\xBF\xBDx");
}

// Long ASCII runs are checked a word at a time: a bad byte is found at any
// place around a word's edges, and a sequence may start in one word and end
// in the next.
TEST(Unicode, ValidityIsFoundAtEveryPlaceOfALongText) {
  const std::string ascii(19, 'a');
  for (size_t at = 0; at <= ascii.size(); ++at) {
    std::string text = ascii;
    EXPECT_FALSE(IsValidUtf8(text.insert(at, "\xFF"))) << at;
    text = ascii;
    EXPECT_FALSE(IsValidUtf8(text.insert(at, "\xD1"))) << at;  // cut short
    text = ascii;
    EXPECT_TRUE(IsValidUtf8(text.insert(at, "\xD1\x86"))) << at;
    text = ascii;
    EXPECT_TRUE(IsValidUtf8(text.insert(at, "\xF0\x9F\x98\x80"))) << at;
  }
  EXPECT_TRUE(IsValidUtf8(ascii));
  EXPECT_TRUE(IsValidUtf8(""));
}

TEST(Unicode, CaseMappingCoversLatinAndCyrillic) {
  EXPECT_EQ(UpperCase("abc жъ ёѝ"), "ABC ЖЪ ЁЍ");
  EXPECT_EQ(LowerCase("ABC ЖЪ"), "abc жъ");
  EXPECT_TRUE(SameText("София", "СОФИЯ"));
  EXPECT_EQ(AsciiUpperCase("aя"), "Aя");
  EXPECT_TRUE(SameTextAscii("Application/JSON", "application/json"));
  EXPECT_EQ(Trim("\t  x y \r\n"), "x y");
}

TEST(Exceptions, CarryTheirClassNameAndMessage) {
  try {
    throw EArgumentNilException(Format("%s.IndexOf: Array must be assigned!", "TArrayHelper"));
  } catch (const EArgumentException& e) {
    EXPECT_STREQ(e.ClassName(), "EArgumentNilException");
    EXPECT_EQ(e.Message(), "TArrayHelper.IndexOf: Array must be assigned!");
    EXPECT_STREQ(ExceptionClassName(e), "EArgumentNilException");
  }
  EXPECT_STREQ(ExceptionClassName(std::runtime_error("x")), "Exception");
}

}  // namespace
}  // namespace rtl
