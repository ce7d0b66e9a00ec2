/*
 * Checks that parsing keeps what the text said and reports precisely what it could not read. Parse
 * returns a value or throws EJSONParseException with a byte offset, and TryParse gives an empty
 * optional for the same bad input. Writing a parsed value back is used as the proof that order,
 * duplicates and number spelling were kept. Nesting is bounded, so hostile depth ends in an
 * ordinary error.
 */
#include "platform/json/json_parser.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/exceptions.h"

namespace json {
namespace {

using namespace std::string_literals;

TEST(JsonParserTest, KeepsMemberOrderDuplicatesAndNumberText) {
  const std::string text =
      R"({"z":1,"a":[true,false,null],"z":"second","n":[0,-0,1.50,1E+3,-2.5e-3,12345678901234567890123]})";
  const Value value = Parse(text);
  EXPECT_EQ(value.ToJSON(), text);
  // Lookup by name stops at the first "z"; the duplicate can be reached by its position, 2.
  EXPECT_EQ(value.At("z").AsInt(), 1);
  EXPECT_EQ(value.Pairs(2).value.AsString(), "second");
  // 23 digits exceed any 64-bit integer, so the number has to be kept as text.
  EXPECT_EQ(value.At("n").Get(5).NumberText(), "12345678901234567890123");
}

TEST(JsonParserTest, ReadsEscapesAndNulCharactersInStrings) {
  const Value value =
      Parse(R"(["\u0422\u0435\u0441\u0442","\ud83d\ude00","a\u0000b","\/\"\\\b\f\n\r\t"])");
  EXPECT_EQ(value.Get(0).AsString(), "Тест");
  // The escapes are a surrogate pair: 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600, one character.
  EXPECT_EQ(value.Get(1).AsString(), "\U0001F600");
  EXPECT_EQ(value.Get(2).AsString(), "a\0b"s);
  EXPECT_EQ(value.Get(3).AsString(), "/\"\\\b\f\n\r\t");
  // Surrounding white space is allowed; scalars are values too.
  EXPECT_EQ(Parse(" \t\r\n\"x\" \n").AsString(), "x");
  EXPECT_TRUE(Parse("null").IsNull());
}

TEST(JsonParserTest, MalformedTextGivesAClearErrorWithItsOffset) {
  const struct {
    // A std::string and not a char pointer, because some cases contain a zero byte that must reach
    // the parser. Such a byte must not pass for the end of the text.
    std::string text;
    const char* message;
  } cases[] = {
      {"", "Invalid JSON at offset 0: The document is empty."},
      {"   ", "Invalid JSON at offset 3: The document is empty."},
      {"{", "Invalid JSON at offset 1: Missing a name for object member."},
      {"[1,]", "Invalid JSON at offset 3: Invalid value."},
      {R"({"a" 1})", "Invalid JSON at offset 5: Missing a colon after a name of object member."},
      {"tru", "Invalid JSON at offset 3: Invalid value."},
      {"[1] x",
       "Invalid JSON at offset 4: The document root must not be followed by other values."},
      {"[1]\0[2]"s, "Invalid JSON at offset 3: Unexpected character after the value."},
      {"\"a\0b\""s, "Invalid JSON at offset 2: Missing a closing quotation mark in string."},
      {R"("\ud800")", "Invalid JSON at offset 1: The surrogate pair in string is invalid."},
      {"[01]", "Invalid JSON at offset 2: Missing a comma or ']' after an array element."},
      {"[1] // note",
       "Invalid JSON at offset 4: The document root must not be followed by other values."},
      {"{\"a\":1,}", "Invalid JSON at offset 7: Missing a name for object member."},
  };
  for (const auto& c : cases) {
    try {
      Parse(c.text);
      ADD_FAILURE() << "no exception for " << c.text;
    } catch (const rtl::EJSONParseException& e) {
      EXPECT_EQ(e.Message(), c.message) << c.text;
    }
    // Both entry points must agree on what is invalid.
    EXPECT_FALSE(TryParse(c.text).has_value()) << c.text;
  }
  EXPECT_TRUE(TryParse("{}").has_value());
}

TEST(JsonParserTest, RefusesNestingPastTheLimitWithoutExhaustingTheStack) {
  // A depth of 2 gives "[[]]".
  auto nested = [](size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  EXPECT_EQ(Parse(nested(kMaxDepth)).ToJSON(), nested(kMaxDepth));
  EXPECT_THROW(Parse(nested(kMaxDepth + 1)), rtl::EJSONParseException);
  try {
    // The limit is met at the 513th bracket, offset 512, so the error is about depth and not about
    // the broken end a million bytes later.
    Parse(std::string(1'000'000, '[') + "{\"a\":");
    FAIL() << "no exception";
  } catch (const rtl::EJSONParseException& e) {
    EXPECT_EQ(e.Message(), "Invalid JSON at offset 512: Nesting is deeper than 512 levels.");
  }
}

}  // namespace
}  // namespace json
