/*
 * Pins down how text becomes typed values and arrays and how arrays become text again. Single
 * values and list pieces follow two separate policies: a number that cannot be read turns into 0,
 * while an empty piece, an unknown enumeration name or an unsupported type raises. Messages are
 * compared whole through MessageOf, so a change in wording or in the reported element index fails
 * here.
 */
#include "core/helpers/generic_strings.h"

#include <gtest/gtest.h>

#include "tests/core/helpers/test_messages.h"

namespace kavet {

RTL_ENUM(TColour, uint8_t, clRed, clGreen, clBlue);

namespace {

using testing_support::MessageOf;

// A blank before a number is accepted and a blank after it is not: "1, 2" splits into "1" and " 2"
// and gives 1 and 2, while "1 ,2" splits into "1 " and "2" and gives 0 and 2. Empty text gives an
// empty array, not one empty element.
TEST(StringToArrayTest, IntegerListsAsTheParsersReadThem) {
  struct Case {
    const char* text;
    std::vector<int32_t> expected;
  } cases[] = {
      {"1,2,3", {1, 2, 3}}, {"", {}},      {"1, 2", {1, 2}},      {"1 ,2", {0, 2}},
      {"x", {0}},           {"$1F", {31}}, {"-4,0x10", {-4, 16}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TArrayHelper::StringToArray<int32_t>(c.text, ",", false), c.expected) << c.text;
  }
  // An empty or blank piece raises, unlike the unreadable "x" above, which becomes 0. The index in
  // the message counts from zero, so the gap in "1,,2" is element #1.
  EXPECT_EQ(MessageOf([] { TArrayHelper::StringToArray<int32_t>("1,,2", ",", false); }),
            "EInvalidOpException: TArrayHelper.StringToArray: Array element #1 () is not valid "
            "Integer!");
  EXPECT_EQ(MessageOf([] { TArrayHelper::StringToArray<int32_t>("1,2, ", ",", false); }),
            "EInvalidOpException: TArrayHelper.StringToArray: Array element #2 ( ) is not valid "
            "Integer!");
  // A separator at the end leaves an empty last piece, which is refused like a gap in the middle.
  EXPECT_THROW(TArrayHelper::StringToArray<int32_t>("1,2,", ",", false), EInvalidOpException);
}

TEST(StringToArrayTest, BlankPiecesAndSeparators) {
  // With the last argument true, empty pieces are dropped before conversion, so the gap and the
  // trailing separator both vanish.
  EXPECT_EQ(TArrayHelper::StringToArray<int32_t>("1,,2,", ",", true), (std::vector<int32_t>{1, 2}));
  // For text elements an empty piece is a valid value, and the blank in " b" is kept.
  EXPECT_EQ(TArrayHelper::StringToArray<std::string>("a,, b", ",", false),
            (std::vector<std::string>{"a", "", " b"}));
  // A separator of several characters is matched as a whole; split at single semicolons, this text
  // would have an empty middle piece and raise.
  EXPECT_EQ(TArrayHelper::StringToArray<int32_t>("1;;2", ";;", false),
            (std::vector<int32_t>{1, 2}));
  // An empty separator occurs nowhere: the whole text is one piece.
  EXPECT_EQ(TArrayHelper::StringToArray<std::string>("a,b", "", false),
            (std::vector<std::string>{"a,b"}));
  // One zero character counts as an unassigned separator, unlike the empty one above. The explicit
  // length is needed because a view built from the bare literal would stop at the zero and be
  // empty.
  EXPECT_EQ(MessageOf([] {
              TArrayHelper::StringToArray<int32_t>("1", std::string_view("\0", 1), false);
            }),
            "EArgumentNilException: TArrayHelper.StringToArray: Separator must be assigned!");
}

TEST(ArrayToStringTest, JoinsWithTheSeparator) {
  EXPECT_EQ(TArrayHelper::ArrayToString(std::vector<int32_t>{1, 2, 3}, ","), "1,2,3");
  EXPECT_EQ(TArrayHelper::ArrayToString(std::vector<int32_t>{}, ","), "");
  EXPECT_EQ(TArrayHelper::ArrayToString(std::vector<std::string>{"A", "Б"}, ", "), "A, Б");
  // An empty separator is allowed when joining and simply runs the elements together.
  EXPECT_EQ(TArrayHelper::ArrayToString(std::vector<int32_t>{1, 2}, ""), "12");
  EXPECT_EQ(TArrayHelper::ArrayToString(std::vector<TColour>{TColour::clBlue}, ","), "clBlue");
  EXPECT_EQ(MessageOf([] {
              TArrayHelper::ArrayToString(std::vector<int32_t>{1}, std::string_view("\0", 1));
            }),
            "EArgumentNilException: TArrayHelper.ArrayToString: Separator must be assigned!");
}

// Hexadecimal may start with $, x or 0x, after an optional sign. $FFFFFFFF fills all 32 bits and
// is taken as a bit pattern, hence -1, whereas decimal 2147483648 is one past the maximum and
// gives 0. Zero is therefore both a real result and the answer to unreadable text.
TEST(StringToValueTest, IntegersReadAsTheRunTimeLibraryReadsThem) {
  struct Case {
    const char* text;
    int32_t expected;
  } cases[] = {
      {"12", 12},
      {"  12", 12},
      {"+5", 5},
      {"-7", -7},
      {"0x1f", 31},
      {"X1F", 31},
      {"-$10", -16},
      {"$FFFFFFFF", -1},
      {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"2147483648", 0},
      {"$100000000", 0},
      {"12 ", 0},
      {"", 0},
      {"$", 0},
      {"1.5", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TGenericStringHelper::StringToValue<int32_t>(c.text), c.expected) << c.text;
  }
  EXPECT_EQ(TGenericStringHelper::StringToValue<int64_t>("9223372036854775807"), INT64_MAX);
  // One past the 64-bit maximum falls back to 0 instead of wrapping to a negative number.
  EXPECT_EQ(TGenericStringHelper::StringToValue<int64_t>("9223372036854775808"), 0);
  EXPECT_EQ(TGenericStringHelper::StringToValue<int64_t>("-0x10"), -16);
}

TEST(StringToValueTest, OtherKinds) {
  // Floating-point text may have blanks on both sides, unlike an integer, where "12 " gives 0.
  EXPECT_EQ(TGenericStringHelper::StringToValue<double>(" 2.5 "), 2.5);
  EXPECT_EQ(TGenericStringHelper::StringToValue<double>("1e3"), 1000);
  // The decimal separator is a point; a comma makes the text unreadable and gives 0.
  EXPECT_EQ(TGenericStringHelper::StringToValue<double>("2,5"), 0);
  EXPECT_EQ(TGenericStringHelper::StringToValue<double>("abc"), 0);
  // Enumeration names match without regard to case, but an unknown one raises, as no element could
  // stand for "unreadable".
  EXPECT_EQ(TGenericStringHelper::StringToValue<TColour>("clgreen"), TColour::clGreen);
  EXPECT_THROW(TGenericStringHelper::StringToValue<TColour>("clPink"), rtl::EConvertError);

  // A character is taken from the start of the text and the rest is ignored; empty text gives the
  // zero character.
  EXPECT_EQ(TGenericStringHelper::StringToValue<char16_t>("Яблъка"), u'Я');
  EXPECT_EQ(TGenericStringHelper::StringToValue<char16_t>(""), u'\0');
  // A one-byte character goes through Windows-1251, where Я is 0xDF. The cast avoids comparing a
  // char that may be negative.
  EXPECT_EQ(static_cast<uint8_t>(TGenericStringHelper::StringToValue<char>("Я")), 0xDF);
  EXPECT_EQ(TGenericStringHelper::StringToValue<char>("€"), '*');
  EXPECT_EQ(TGenericStringHelper::StringToValue<char>(""), '\0');
  EXPECT_EQ(TGenericStringHelper::StringToValue<TAnsiString>("Аб"), (TAnsiString{"\xC0\xE1"}));
  EXPECT_EQ(TGenericStringHelper::StringToValue<std::string>(" as is "), " as is ");
  EXPECT_EQ(MessageOf([] { TGenericStringHelper::StringToValue<bool>("True"); }),
            "EInvalidOpException: TGenericStringHelper.StringToValue: type \"Boolean\" not "
            "supported!");
}

TEST(ArrayHelperTest, AddCopiesAndFromOpenArray) {
  struct TRecord {
    int Id;
    std::string Name;
  };
  std::vector<TRecord> records;
  TRecord record{1, "first"};
  // The array stores a copy, so renaming the original afterwards must not reach the stored
  // element.
  TArrayHelper::Add(records, record);
  record.Name = "changed";
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].Name, "first");

  const int32_t values[] = {3, 1, 2};
  EXPECT_EQ(TArrayHelper::FromOpenArray<int32_t>(values), (std::vector<int32_t>{3, 1, 2}));
}

TEST(ArrayHelperTest, ArrayToObjectList) {
  std::function<std::unique_ptr<std::string>(const int32_t&)> creator = [](const int32_t& v) {
    return std::make_unique<std::string>(std::to_string(v * 10));
  };
  auto list = TArrayHelper::ArrayToObjectList(std::vector<int32_t>{1, 2}, creator);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(*list[0], "10");
  EXPECT_EQ(*list[1], "20");
  EXPECT_TRUE(TArrayHelper::ArrayToObjectList(std::vector<int32_t>{}, creator).empty());

  std::function<std::unique_ptr<std::string>(const int32_t&)> missing;
  // The missing creator is reported even though the array is empty and would never call it, so the
  // check comes before the loop.
  EXPECT_EQ(MessageOf([&] { TArrayHelper::ArrayToObjectList(std::vector<int32_t>{}, missing); }),
            "EArgumentNilException: TArrayHelper.ArrayToObjectList: ObjectCreator must be "
            "assigned!");
}

TEST(ArrayHelperTest, IndexOfChar) {
  const std::u16string chars = u"abca";
  // The last argument is where the search starts: from 1 it passes the match at 0 and finds the
  // one at 3. A start at the length finds nothing, and a negative start searches from the
  // beginning.
  EXPECT_EQ(TArrayHelper::IndexOfChar(chars, u'a', 1), 3);
  EXPECT_EQ(TArrayHelper::IndexOfChar(chars, u'a', 0), 0);
  EXPECT_EQ(TArrayHelper::IndexOfChar(chars, u'a', 4), -1);
  EXPECT_EQ(TArrayHelper::IndexOfChar(chars, u'z', 0), -1);
  EXPECT_EQ(TArrayHelper::IndexOfChar(chars, u'b', -3), 1);
  // An empty array raises instead of answering -1.
  EXPECT_EQ(MessageOf([] { TArrayHelper::IndexOfChar({}, u'a', 0); }),
            "EArgumentNilException: TArrayHelper.IndexOf: Array must be assigned!");
}

}  // namespace
}  // namespace kavet
