/*
 * Covers the JSON value tree: building it, looking things up, copying, and reading values as C++
 * types. Objects are ordered lists of members in which names may repeat, and numbers keep their
 * text until a typed read converts it. Failures follow a pattern: GetValue and TryGetValue report
 * a miss through their result, whereas At, Get and the As methods throw. A wrong kind or value
 * gives EJSONException, and an index past the end gives EArgumentOutOfRangeException.
 */
#include "platform/json/json_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/json/json_parser.h"
#include "platform/rtl/exceptions.h"

namespace json {
namespace {

TEST(JsonValueTest, ObjectsKeepOrderAndDuplicatesAndFindTheFirstMember) {
  Value object = Value::NewObject();
  // AddPair appends without looking for an existing name and returns the object, which allows
  // chaining.
  object.AddPair("b", 1).AddPair("a", 2).AddPair("b", 3);
  EXPECT_EQ(object.ToJSON(), R"({"b":1,"a":2,"b":3})");
  EXPECT_EQ(object.Count(), 3u);
  ASSERT_NE(object.GetValue("b"), nullptr);
  EXPECT_EQ(object.GetValue("b")->AsInt(), 1);
  EXPECT_EQ(object.GetValue("c"), nullptr);
  EXPECT_EQ(object.Pairs(2).name, "b");

  // Removing takes the first of the name; the duplicate then becomes visible.
  std::optional<Member> removed = object.RemovePair("b");
  // ASSERT stops the test here, since the next line dereferences the optional.
  ASSERT_TRUE(removed.has_value());
  EXPECT_EQ(removed->value.AsInt(), 1);
  EXPECT_EQ(object.At("b").AsInt(), 3);
  EXPECT_EQ(object.ToJSON(), R"({"a":2,"b":3})");
  EXPECT_FALSE(object.RemovePair("zzz").has_value());
}

TEST(JsonValueTest, LookupsOnOtherKindsFindNothing) {
  // Null, scalars and an empty array answer as if they had no members, so callers can probe
  // without checking the kind first.
  for (const Value& value : {Value(), Value(true), Value(5), Value("x"), Value::NewArray()}) {
    EXPECT_EQ(value.GetValue("a"), nullptr);
    EXPECT_EQ(value.Count(), 0u);
  }
  Value text("abc");
  EXPECT_FALSE(text.RemovePair("a").has_value());
}

TEST(JsonValueTest, CopiesAreDeep) {
  Value original = Parse(R"({"list":[1,{"x":"y"}]})");
  Value copy = original.Clone();
  // The edits go two levels down as well as into the list itself, so a child shared between the
  // copies would show up in the original.
  copy.GetValue("list")->Get(1).AddPair("z", true);
  copy.GetValue("list")->Add(nullptr);
  EXPECT_EQ(original.ToJSON(), R"({"list":[1,{"x":"y"}]})");
  EXPECT_EQ(copy.ToJSON(), R"({"list":[1,{"x":"y","z":true},null]})");
  EXPECT_NE(original, copy);
  EXPECT_EQ(original, Parse(original.ToJSON()));
}

TEST(JsonValueTest, BuiltIntegersAreWrittenExactly) {
  EXPECT_EQ(Value(0).ToJSON(), "0");
  EXPECT_EQ(Value(-42).ToJSON(), "-42");
  // The magnitude of this minimum is one more than the largest positive value, so negating it
  // before writing would overflow. The next case is beyond the signed range altogether.
  EXPECT_EQ(Value(std::numeric_limits<std::int64_t>::min()).ToJSON(), "-9223372036854775808");
  EXPECT_EQ(Value(std::numeric_limits<unsigned long long>::max()).ToJSON(), "18446744073709551615");
}

TEST(JsonValueTest, BuiltDoublesAreTheShortestPlainDecimalThatReadsBackEqual) {
  // The table fixes where the form changes: 15 whole digits are written plainly but 1e15 takes an
  // exponent, and 0.00001 is plain while 1e-7 is not. 0.1 + 0.2 needs 17 digits to read back
  // equal. Negative zero loses its sign, and the comparison below still holds because -0.0 == 0.0.
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.1, "0.1"},
      {2.5, "2.5"},
      {-1234567.25, "-1234567.25"},
      {0.1 + 0.2, "0.30000000000000004"},
      {100.0, "100"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1E15"},
      {1.5e20, "1.5E20"},
      {0.00001, "0.00001"},
      {0.000012, "0.000012"},
      {1e-7, "1E-7"},
      {-2.5e-300, "-2.5E-300"},
      {-0.0, "0"},
  };
  for (const auto& c : cases) {
    const Value value(c.value);
    EXPECT_EQ(value.ToJSON(), c.text);
    EXPECT_EQ(Parse(c.text).AsDouble(), c.value) << c.text;
  }
  // No JSON form: null rather than text that no reader accepts.
  EXPECT_TRUE(Value(std::nan("")).IsNull());
  EXPECT_TRUE(Value(-std::numeric_limits<double>::infinity()).IsNull());
}

TEST(JsonValueTest, NumberTextIsCheckedWhenBuiltFromText) {
  // The text is stored as given, without normalising zeros or the exponent.
  EXPECT_EQ(Value::FromNumberText("-0.50e+3").NumberText(), "-0.50e+3");
  // These are forms that C++ or other number readers may accept but the JSON grammar does not,
  // including a trailing space.
  for (const char* bad : {"", "-", "01", "1.", ".5", "1e", "+1", "0x10", "1 ", "NaN", "Infinity"}) {
    EXPECT_THROW(Value::FromNumberText(bad), rtl::EJSONException) << bad;
  }
}

TEST(JsonValueTest, TypedReads) {
  // An empty optional means that the read must throw. What counts is the value and not its
  // spelling: 5.0 and 1e2 are integers, 1.5 is not. 2147483648 is one too large for int but fits
  // in 64 bits.
  const struct {
    const char* text;
    std::optional<int> as_int;
    std::optional<std::int64_t> as_int64;
  } numbers[] = {
      {"5", 5, 5},
      {"-0", 0, 0},
      {"5.0", 5, 5},
      {"1e2", 100, 100},
      {"2147483647", 2147483647, 2147483647},
      {"2147483648", std::nullopt, 2147483648LL},
      {"-2147483648", -2147483648, -2147483648LL},
      {"9223372036854775807", std::nullopt, 9223372036854775807LL},
      {"9223372036854775808", std::nullopt, std::nullopt},
      {"1e19", std::nullopt, std::nullopt},
      {"1.5", std::nullopt, std::nullopt},
  };
  for (const auto& n : numbers) {
    const Value value = Value::FromNumberText(n.text);
    if (n.as_int) {
      EXPECT_EQ(value.AsInt(), *n.as_int) << n.text;
    } else {
      EXPECT_THROW(value.AsInt(), rtl::EJSONException) << n.text;
    }
    if (n.as_int64) {
      EXPECT_EQ(value.AsInt64(), *n.as_int64) << n.text;
    } else {
      EXPECT_THROW(value.AsInt64(), rtl::EJSONException) << n.text;
    }
  }
  EXPECT_DOUBLE_EQ(Value::FromNumberText("-12.5e-1").AsDouble(), -1.25);
  // Too small rounds to zero, but too large throws, since no finite double is near it.
  EXPECT_EQ(Value::FromNumberText("1e-400").AsDouble(), 0.0);
  EXPECT_THROW(Value::FromNumberText("1e400").AsDouble(), rtl::EJSONException);
  EXPECT_TRUE(Value(true).AsBool());
  EXPECT_EQ(Value("Тест").AsString(), "Тест");

  try {
    Value(12).AsString();
    FAIL() << "no exception";
  } catch (const rtl::EJSONException& e) {
    EXPECT_EQ(e.Message(), "JSON value is number, not string");
  }
  EXPECT_THROW(Value().AsBool(), rtl::EJSONException);
  // Text that looks like a number is not converted.
  EXPECT_THROW(Value("5").AsInt(), rtl::EJSONException);
  EXPECT_THROW(Value(false).AsDouble(), rtl::EJSONException);
}

TEST(JsonValueTest, TextGivesTheValueAsTheRuntimeLibraryDoes) {
  EXPECT_EQ(Value("a\"b").Text(), "a\"b");
  EXPECT_EQ(Value::FromNumberText("1.50").Text(), "1.50");
  EXPECT_EQ(Value(true).Text(), "true");
  EXPECT_EQ(Value(false).Text(), "false");
  EXPECT_EQ(Value().Text(), "null");
  // Text gives scalars without quotes or escapes; arrays and objects have no such form and give an
  // empty string.
  EXPECT_EQ(Parse("[1]").Text(), "");
  EXPECT_EQ(Parse("{}").Text(), "");
}

TEST(JsonValueTest, TryGetValueReportsMissingAndMismatchedMembers) {
  const Value object = Parse(R"({"s":"x","i":7,"big":3000000000,"d":0.5,"b":false,"n":null})");
  std::string s;
  // The starting values differ from the expected ones, so a call that returned true without
  // writing would be noticed.
  int i = -1;
  std::int64_t i64 = -1;
  double d = -1;
  bool b = true;
  EXPECT_TRUE(object.TryGetValue("s", s));
  EXPECT_EQ(s, "x");
  EXPECT_TRUE(object.TryGetValue("i", i));
  EXPECT_EQ(i, 7);
  EXPECT_FALSE(object.TryGetValue("big", i));
  EXPECT_EQ(i, 7);  // untouched on failure
  EXPECT_TRUE(object.TryGetValue("big", i64));
  EXPECT_EQ(i64, 3000000000LL);
  EXPECT_TRUE(object.TryGetValue("d", d));
  EXPECT_EQ(d, 0.5);
  EXPECT_FALSE(object.TryGetValue("d", i));
  EXPECT_TRUE(object.TryGetValue("b", b));
  EXPECT_FALSE(b);
  EXPECT_FALSE(object.TryGetValue("i", s));
  // A member that is present but null counts as a mismatch, the same as a wrong kind.
  EXPECT_FALSE(object.TryGetValue("n", b));
  EXPECT_FALSE(object.TryGetValue("missing", s));
}

TEST(JsonValueTest, ContainerOperationsCheckKindAndRange) {
  Value array = Value::NewArray();
  array.Add(1).Add("two");
  EXPECT_EQ(array.Items(1).AsString(), "two");
  EXPECT_THROW(array.Get(2), rtl::EArgumentOutOfRangeException);
  EXPECT_THROW(array.AddPair("a", 1), rtl::EJSONException);
  EXPECT_THROW(array.At("a"), rtl::EJSONException);

  Value object = Value::NewObject();
  EXPECT_THROW(object.Add(1), rtl::EJSONException);
  // The kind is checked before the index: Get on an object is a kind error, while Pairs on an
  // empty object is a range error.
  EXPECT_THROW(object.Get(0), rtl::EJSONException);
  EXPECT_THROW(object.Pairs(0), rtl::EArgumentOutOfRangeException);
  try {
    // At names the missing member in its error, where GetValue would return a null pointer.
    object.At("id");
    FAIL() << "no exception";
  } catch (const rtl::EJSONException& e) {
    EXPECT_EQ(e.Message(), "Value 'id' not found");
  }
}

}  // namespace
}  // namespace json
