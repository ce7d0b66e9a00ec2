/*
 * Exercises the text helpers that need no file or stream: delimited lists, escaping, booleans, SQL
 * field lists, hexadecimal text, encoding names, character classes and date separators. Most tests
 * run small tables of inputs and expected results, with empty and malformed input beside the
 * ordinary cases. Where a pair of methods converts both ways, the output of one is fed to the
 * other or the same sample is used in both directions.
 */
#include "core/text/text_convertor.h"

#include <gtest/gtest.h>

#include <array>

namespace kavet {
namespace {

// The column count is the number of separators plus one, less one when the text ends in a
// separator: "a;b;" gives 2, "a;;b" gives 3, and the empty text still counts as 1.
TEST(TextConvertor, ColumnsAndDelimitedText) {
  struct Cols {
    const char* line;
    int count;
  } cols[] = {{"a;b;", 2}, {"", 1}, {"a;b", 2}, {";", 1}, {"a;;b", 3}, {"я;ж;", 2}};
  for (const auto& c : cols)
    EXPECT_EQ(TTextConvertor::GetColCount(c.line, u';'), c.count) << c.line;

  EXPECT_EQ(TTextConvertor::StringToDelimitedText("a|b\"c", "|", u',', u'"'), "\"a\",\"b\"\"c\"");
  // An empty delimiter splits nothing, so the whole text becomes one quoted item.
  EXPECT_EQ(TTextConvertor::StringToDelimitedText("a|b", "", u',', u'"'), "\"a|b\"");
  // This is a plain replacement rather than a parse: both "," between quotes and a bare comma
  // become line breaks, while the outermost quotes stay in the text.
  EXPECT_EQ(TTextConvertor::CommaTextToStringsText("\"a\",\"b\",c"), "\"a\r\nb\"\r\nc");

  const TStringList items = {"a", "b c", "Жаба"};
  const std::string joined = TTextConvertor::StringsToDelimitedText(items, u';', u'\'');
  EXPECT_EQ(joined, "'a';'b c';'Жаба'");
  // The old entry shows that the target list is replaced, not extended; an empty text later leaves
  // it empty.
  TStringList back = {"old"};
  TTextConvertor::DelimitedTextToStrings(joined, back, u';', u'\'');
  EXPECT_EQ(back, items);
  TTextConvertor::DelimitedTextToStrings("plain", back, u';', u'\'');
  EXPECT_EQ(back, TStringList{"plain"});
  TTextConvertor::DelimitedTextToStrings("", back, u';', u'\'');
  EXPECT_TRUE(back.empty());
  EXPECT_EQ(TTextConvertor::StringsToDelimitedText({}, u',', u'"'), "");
}

TEST(TextConvertor, EscapesAndSmallRewrites) {
  // Outer blanks are trimmed, the pair CR LF becomes a single <br/>, and the ampersands of the
  // inserted entities are not escaped again.
  EXPECT_EQ(TTextConvertor::TranslateSpecialChars("  <a & \"b\">\r\nx  "),
            "&lt;a &amp; &quot;b&quot;&gt;<br/>x");
  EXPECT_EQ(TTextConvertor::TranslateSpecialChars(""), "");
  EXPECT_EQ(TTextConvertor::TranslateSpecialChars(" \t "), "");
  EXPECT_EQ(TTextConvertor::TranslateFormatText(" 50% of %s "), "50%% of %%s");
  EXPECT_EQ(TTextConvertor::TranslateFormatText(""), "");
  // Only the space character is removed; the tab stays.
  EXPECT_EQ(TTextConvertor::RemoveSpaces(" a b\tc "), "ab\tc");
  EXPECT_EQ(TTextConvertor::ApostropheAdd("O'Neil's"), "O''Neil''s");
}

TEST(TextConvertor, Booleans) {
  EXPECT_EQ(TTextConvertor::BoolToString(true), "True");
  EXPECT_EQ(TTextConvertor::BoolToString(false), "False");
  for (const char* yes : {"1", "true", "TRUE", "t", "T", "yes", "Yes", "y", "Y"}) {
    EXPECT_TRUE(TTextConvertor::StringToBool(yes)) << yes;
  }
  // Anything outside the accepted words is false without an error, and blanks are not trimmed, so
  // " yes" is false.
  for (const char* no : {"", "0", "false", "no", " yes", "yes ", "2", "да"}) {
    EXPECT_FALSE(TTextConvertor::StringToBool(no)) << no;
  }
}

TEST(TextConvertor, FieldAndValueLists) {
  const TStringList fields = {"A", "B"};
  EXPECT_EQ(TTextConvertor::GetFieldValueList(fields, ", "), "A=:A, B=:B");
  // Values go in as given, so a text value must already carry its quotes. Without a value list, as
  // above, each field is paired with a parameter of its own name.
  EXPECT_EQ(TTextConvertor::GetFieldValueList(fields, {"1", "'x'"}, " AND "), "A=1 AND B='x'");
  EXPECT_EQ(TTextConvertor::GetFieldValueList({}, ", "), "");
  EXPECT_THROW(TTextConvertor::GetFieldValueList(fields, {"1"}, ", "),
               rtl::EArgumentOutOfRangeException);
  EXPECT_EQ(TTextConvertor::GetValueList({"1", "2", "3"}, ","), "1,2,3");
}

TEST(TextConvertor, HexadecimalText) {
  const std::array<uint8_t, 3> bytes = {0x00, 0x0A, 0xFF};
  EXPECT_EQ(TTextConvertor::BinToString(bytes), "000AFF");
  // The count is in bytes, not digits: 2 bytes give 4 digits.
  EXPECT_EQ(TTextConvertor::ByteArrToHexStr(bytes, 2), "000A");
  EXPECT_EQ(TTextConvertor::ByteArrToHexStrA(bytes, 99), "000AFF");  // bounded by the array
  EXPECT_EQ(TTextConvertor::BinToString({}), "");

  std::array<uint8_t, 2> two{};
  EXPECT_EQ(TTextConvertor::HexStrToBytes("0A1B", two), 2);
  EXPECT_EQ(two, (std::array<uint8_t, 2>{0x0A, 0x1B}));
  std::array<uint8_t, 1> one{};
  // The smaller of buffer and text sets how many bytes are written, and that number is returned;
  // the rest of the text is ignored.
  EXPECT_EQ(TTextConvertor::HexStrToBytes("0A1B", one), 1);
  EXPECT_EQ(one[0], 0x0A);
  EXPECT_EQ(TTextConvertor::HexStrToBytes("", two), 0);
  EXPECT_EQ(TTextConvertor::HexStrToBytes("0A", std::span<uint8_t>()), 0);
  EXPECT_EQ(TTextConvertor::HexStrToBytes("ff7e", two), 2);
  EXPECT_EQ(two, (std::array<uint8_t, 2>{0xFF, 0x7E}));
  EXPECT_EQ(TTextConvertor::HexStrToByteArr("C0FFEE"), (std::vector<uint8_t>{0xC0, 0xFF, 0xEE}));
  EXPECT_TRUE(TTextConvertor::HexStrToByteArr("").empty());

  // Malformed text is refused, and the buffer keeps what it held.
  two = {1, 2};
  // These cover odd length, a wrong digit, a blank and a sign. "0A 1" has an even length, so the
  // blank alone makes it fail.
  for (const char* bad : {"0A1", "A", "0G", "0A 1", "-1"}) {
    EXPECT_THROW(TTextConvertor::HexStrToBytes(bad, two), rtl::EConvertError) << bad;
    EXPECT_THROW(TTextConvertor::HexStrToByteArr(bad), rtl::EConvertError) << bad;
  }
  // "0A 1" starts with a good byte, so unchanged contents show that a failing text writes nothing,
  // not even its valid start.
  EXPECT_EQ(two, (std::array<uint8_t, 2>{1, 2}));
  try {
    TTextConvertor::HexStrToBytes("ABC", two);
  } catch (const rtl::EConvertError& e) {
    EXPECT_EQ(e.Message(),
              "TTextConvertor.HexStrToBytes: hexadecimal text of odd length (3 characters)");
  }
}

TEST(TextConvertor, VariantByteArrays) {
  EXPECT_EQ(TTextConvertor::OleVariantToAnsiString(std::nullopt), "");
  EXPECT_EQ(TTextConvertor::OleVariantToAnsiString(std::vector<uint8_t>{0xAB, 0x01}), "AB01");
  // The empty text and the absent array stand for each other in both directions, so an empty array
  // does not come back as one.
  EXPECT_EQ(TTextConvertor::AnsiStringToOleVariant(""), std::nullopt);
  EXPECT_EQ(TTextConvertor::AnsiStringToOleVariant("AB01"), (std::vector<uint8_t>{0xAB, 0x01}));
  EXPECT_THROW(TTextConvertor::AnsiStringToOleVariant("AB0"), rtl::EConvertError);
}

// Encoding names ignore case but not punctuation: "UTF8" without the hyphen is unknown, and
// unknown names fall back to kcAnsi. The character flags are independent, so "a-1" sets all three
// and the empty text none.
TEST(TextConvertor, EncodingNamesAndCharacterTypes) {
  struct Name {
    const char* name;
    TKavetCharset charset;
  } names[] = {
      {"Unicode", kcUnicode},       {"unicode", kcUnicode}, {"OEM", kcOem}, {"utf-8", kcUtf8},
      {"UTF-8-NoBOM", kcUtf8NoBOM}, {"UTF8", kcAnsi},       {"", kcAnsi},   {"ANSI", kcAnsi}};
  for (const auto& n : names) EXPECT_EQ(TTextConvertor::GetCharacterEncoding(n.name), n.charset);

  struct Type {
    const char* text;
    bool alpha, digit, other;
  } types[] = {
      {"", false, false, false},   {"abc", true, false, false}, {"Жё", true, false, false},
      {"123", false, true, false}, {"a1", true, true, false},   {"a-1", true, true, true},
      {" ", false, false, true},   {"€", false, false, true},   {"Ωé", true, false, false},
  };
  for (const auto& t : types) {
    EXPECT_EQ(TTextConvertor::ContainsCharType(t.text, chrAlpha), t.alpha) << t.text;
    EXPECT_EQ(TTextConvertor::ContainsCharType(t.text, chrDigit), t.digit) << t.text;
    EXPECT_EQ(TTextConvertor::ContainsCharType(t.text, chrNonAlphanumeric), t.other) << t.text;
  }
}

// The point is the fallback for a format without a usable separator, such as "MM" or "ddMMyyyy",
// and also for "hh:mm" and "Dd-MM". A leading blank is not taken for the separator, but the blank
// inside "mm dd" is.
TEST(TextConvertor, DateSeparatorOfAShortDateFormat) {
  struct Case {
    const char* format;
    char16_t separator;
  } cases[] = {
      {"", u'.'},           {"d", u'.'},          {"MM", u'.'},     {" dd.MM.yyyy ", u'.'},
      {"yyyy/MM/dd", u'/'}, {"yyyy-MM-dd", u'-'}, {"d/M/yy", u'/'}, {"ddMMyyyy", u'.'},
      {"dddd", u'.'},       {"hh:mm", u'.'},      {"Dd-MM", u'.'},  {"mm dd", u' '},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TTextConvertor::GetDateSeparator(c.format), c.separator) << c.format;
  }
}

}  // namespace
}  // namespace kavet
