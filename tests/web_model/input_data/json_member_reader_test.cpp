/*
 * Checks how single JSON members become typed values and how comma-separated text becomes
 * integers. A test parses an object, wraps it in a TJsonMemberReader and asks for members by name.
 * A member that is missing or does not convert gives an empty optional, or a null pointer for an
 * array, so callers can tell it from zero or empty text. CommaList stands apart: it needs no
 * object and throws on a bad element.
 */
#include "web_model/input_data/json_member_reader.h"

#include <gtest/gtest.h>

#include "platform/json/json_parser.h"
#include "platform/rtl/datetime.h"
#include "web_model/input_data/input_data_exceptions.h"

namespace kavet {
namespace {

// An object whose one member "v" holds the JSON value written in the case.
json::Value Holding(const char* value_json) {
  // The text is pasted in unquoted, so a case for a JSON string must bring its own quotes: "5" in
  // quotes is text, a bare 5 is a number.
  return json::Parse(std::string(R"({"v":)") + value_json + "}");
}

// A number must be whole and fit 32 bits: 5.0 gives 5, while 5.5 and 2147483648, one above the
// maximum, give nothing. Text may start with a blank or be hexadecimal after "$": $1F is 16 + 15 =
// 31.
TEST(JsonMemberReaderTest, IntegersFromNumbersAndText) {
  struct TCase {
    const char* value;
    std::optional<int32_t> expected;
  } const cases[] = {
      {"5", 5},         {"-7", -7},   {"5.0", 5},         {R"("5")", 5},      {R"(" 12")", 12},
      {R"("$1F")", 31}, {"5.5", {}},  {"2147483648", {}}, {R"("5x")", {}},    {R"("")", {}},
      {"true", {}},     {"null", {}}, {"[1]", {}},        {R"({"a":1})", {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.value);
    const json::Value object = Holding(c.value);
    EXPECT_EQ(TJsonMemberReader(object).Integer("v"), c.expected);
  }
}

TEST(JsonMemberReaderTest, TextBooleanAndFloat) {
  const json::Value object = json::Parse(
      R"({"s":"abc","n":12.50,"b":true,"o":{},"t1":"TRUE","t2":"false","t3":"0","t4":"2",)"
      R"("t5":"yes","f1":"1.25","f2":"nan"})");
  const TJsonMemberReader members(object);
  EXPECT_EQ(members.Text("s"), "abc");
  EXPECT_EQ(members.Text("n"), "12.50");  // a number's own JSON text
  EXPECT_EQ(members.Text("b"), "true");
  EXPECT_EQ(members.Text("o"), std::nullopt);
  EXPECT_EQ(members.Boolean("b"), true);
  EXPECT_EQ(members.Boolean("t1"), true);
  EXPECT_EQ(members.Boolean("t2"), false);
  EXPECT_EQ(members.Boolean("t3"), false);
  // Numeric text counts as a Boolean, with "0" false and "2" true, although a JSON number does
  // not.
  EXPECT_EQ(members.Boolean("t4"), true);
  EXPECT_EQ(members.Boolean("t5"), std::nullopt);
  EXPECT_EQ(members.Boolean("n"), std::nullopt);  // JSON numbers are not Booleans
  EXPECT_EQ(members.Float("n"), 12.5);
  EXPECT_EQ(members.Float("f1"), 1.25);
  EXPECT_EQ(members.Float("f2"), std::nullopt);  // not a finite number
  EXPECT_EQ(members.Float("missing"), std::nullopt);
}

// The offset is taken away to reach UTC: 10:00+02:00 is 10 - 2 = 8, and 06:30-01:30 is 6:30 + 1:30
// = 8. A JSON number is taken as a day count already.
TEST(JsonMemberReaderTest, DatesWithAndWithoutOffsets) {
  const rtl::TDateTime eight_utc = rtl::EncodeDateTime(2024, 3, 1, 8, 0, 0, 0);
  struct TCase {
    const char* value;
    std::optional<rtl::TDateTime> expected;
  } const cases[] = {
      {R"("2024-03-01T10:00:00+02:00")", eight_utc},
      {R"("2024-03-01T06:30:00-01:30")", eight_utc},
      {R"("2024-03-01T08:00:00.000Z")", eight_utc},
      {R"("2024-03-01T08:00:00")", eight_utc},  // no offset: as it stands
      {R"("2024-03-01")", rtl::EncodeDate(2024, 3, 1)},
      {"45352.25", 45352.25},
      {R"("01.03.2024")", {}},
      {R"("2024-13-01")", {}},
      {"true", {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.value);
    const json::Value object = Holding(c.value);
    const std::optional<rtl::TDateTime> read = TJsonMemberReader(object).DateTime("v");
    // Asserting first keeps the dereference of c.expected below valid.
    ASSERT_EQ(read.has_value(), c.expected.has_value());
    if (read) {
      // Times are fractions of a day in floating point, so moving by an offset can change the last
      // digits. The tolerance is under a tenth of a millisecond.
      EXPECT_NEAR(*read, *c.expected, 1e-9);
    }
  }
}

TEST(JsonMemberReaderTest, FirstMemberOfANameCountsAndCaseMatters) {
  const json::Value object = json::Parse(R"({"id":1,"id":2,"Id":3,"arr":[1],"obj":{"a":"é/"}})");
  const TJsonMemberReader members(object);
  EXPECT_EQ(members.Integer("id"), 1);
  EXPECT_EQ(members.Integer("Id"), 3);
  EXPECT_EQ(members.Integer("ID"), std::nullopt);
  EXPECT_NE(members.Array("arr"), nullptr);
  EXPECT_EQ(members.Array("obj"), nullptr);
  // The value is written anew, not copied from the input: the accented letter and the slash both
  // come out escaped.
  EXPECT_EQ(members.JsonText("obj"), R"({"a":"\u00E9\/"})");
  // Anything but an object has no members.
  const json::Value array = json::Parse("[1,2]");
  EXPECT_EQ(TJsonMemberReader(array).Integer("0"), std::nullopt);
}

// Blanks around a number are accepted, but an empty element is not, even after a final comma. Only
// wholly empty text gives an empty list. The message counts elements from zero and quotes the
// element untrimmed.
TEST(JsonMemberReaderTest, CommaLists) {
  EXPECT_EQ(TJsonMemberReader::CommaList("1, 2,3"), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(TJsonMemberReader::CommaList("1 ,2"), (std::vector<int32_t>{1, 2}));
  EXPECT_TRUE(TJsonMemberReader::CommaList("").empty());
  struct TCase {
    const char* text;
    const char* message;
  } const cases[] = {
      {"1,,3", "TArrayHelper.StringToArray: Array element #1 () is not valid Integer!"},
      {"1,2,", "TArrayHelper.StringToArray: Array element #2 () is not valid Integer!"},
      {"1, x", "TArrayHelper.StringToArray: Array element #1 ( x) is not valid Integer!"},
      {" ", "TArrayHelper.StringToArray: Array element #0 ( ) is not valid Integer!"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      TJsonMemberReader::CommaList(c.text);
      ADD_FAILURE() << "no error";
    } catch (const EWebInputDataParseException& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

}  // namespace
}  // namespace kavet
