// Operators, comparisons, SQL literals and assignment between values.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <optional>

#include "core/values/value_factory.h"
#include "platform/rtl/datetime.h"

namespace kavet {
namespace {

// Values are built from type names and text, the same route for all kinds, so one table can mix
// them.
std::unique_ptr<TValueBase> Make(const char* type_name, const char* text) {
  return TValueFactory::CreateObject(type_name, text);
}

struct OperatorCase {
  const char* type_name;
  const char* value;  // "" leaves the value null
  const char* op;
  const char* operand;
  // False and raising are different outcomes: a comparison that fails gives false, while an
  // unreadable operand, an unsupported operator or a null value raises.
  std::optional<bool> expected;  // nothing: raises
};

// Operators work on the stored value and an operand given as text. A null value raises for
// comparisons, but IsBlank and IsNotBlank answer for it and ignore the operand. Text operators
// ignore case, also for Cyrillic, and operator names do too.
TEST(ValueOperators, NamedOperatorsByKind) {
  // Lists are read item by item up to the first match: 1 in "1,,2" is found before the empty item,
  // while 2 has to pass it and raises. Blanks are not trimmed, so "1, 2" raises for 2. A byte
  // keeps the low 8 bits, 300 - 256 = 44, and "$1" is hexadecimal.
  const OperatorCase cases[] = {
      {"System.integer", "2", "IsEqual", "2", true},
      {"System.integer", "2", "isnotequal", "2", false},
      {"System.integer", "2", "IsLower", "3", true},
      {"System.integer", "2", "IsLowerOrEqual", "2", true},
      {"System.integer", "2", "IsGreater", "$1", true},
      {"System.integer", "2", "IsGreaterOrEqual", "3", false},
      {"System.integer", "2", "IsEqual", "two", std::nullopt},
      {"System.integer", "2", "Contains", "2", std::nullopt},
      {"System.integer", "", "IsEqual", "2", std::nullopt},
      {"System.integer", "2", "IsOneOf", "1,2,3", true},
      {"System.integer", "4", "IsOneOf", "1,2,3", false},
      {"System.integer", "4", "IsNoneOf", "1,2,3", true},
      {"System.integer", "2", "IsOneOf", "1, 2", std::nullopt},
      {"System.integer", "1", "IsOneOf", "1,,2", true},
      {"System.integer", "2", "IsOneOf", "1,,2", std::nullopt},
      {"System.Int64", "-9223372036854775808", "IsLower", "9223372036854775807", true},
      {"float", "1.5", "IsGreater", "1.25", true},
      {"float", "1.5", "IsEqual", "1.50", true},
      {"datetime", "31.12.2024", "IsLower", "01.01.2025", true},
      {"datetime", "31.12.2024", "IsEqual", "31.12.2024 00:00:00", true},
      {"byte", "300", "IsEqual", "44", true},
      {"_string", "Abc", "IsEqual", "aBC", true},
      {"_string", "Abc", "IsNotEqual", "aBC", false},
      {"_string", "abc", "IsLower", "ABD", true},
      {"_string", "Иван", "IsEqual", "иВАН", true},
      {"_string", "Ivanov", "Contains", "NOV", true},
      {"_string", "Ivanov", "StartsWith", "iv", true},
      {"_string", "Ivanov", "DoesNotStartWith", "iv", false},
      {"_string", "Ivanov", "DoesNotStartWith", "no", true},
      {"_string", "b", "IsOneOf", "a,B,c", true},
      {"_string", "b", "And", "x", std::nullopt},
      {"boolean", "T", "IsEqual", "yes", true},
      {"boolean", "T", "IsNotEqual", "1", false},
      {"boolean", "F", "And", "maybe", false},  // a false value never reads the operand
      {"boolean", "T", "And", "N", false},
      {"boolean", "T", "Or", "maybe", true},
      {"boolean", "F", "Or", "Y", true},
      {"boolean", "F", "Or", "maybe", std::nullopt},
      {"boolean", "T", "IsGreater", "F", std::nullopt},
      {"System.integer", "", "IsBlank", "anything", true},
      {"System.integer", "", "IsNotBlank", "", false},
      {"_string", "x", "IsBlank", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(rtl::Format("%s %s %s %s", c.type_name, c.value, c.op, c.operand));
    // Each case gets a fresh value, so no state carries over from one operator to the next.
    auto value = Make(c.type_name, c.value);
    const TOperatorKind kind = TValueBase::GetOperatorKind(c.op);
    if (c.expected) {
      EXPECT_EQ(value->ExecuteOperator(kind, c.operand), *c.expected);
    } else {
      EXPECT_THROW(value->ExecuteOperator(kind, c.operand), TValueClassException);
    }
  }
}

TEST(ValueOperators, OperatorNamesAndErrors) {
  EXPECT_EQ(TValueBase::GetOperatorKind("isequal"), voIsEqual);
  EXPECT_EQ(TValueBase::GetOperatorKind("AND"), voLogicalAnd);
  // The name comes back in its standard spelling, whatever case the lookup accepted.
  EXPECT_EQ(TValueBase::GetOperatorName(voIsNoneOf), "IsNoneOf");
  try {
    TValueBase::GetOperatorKind("Equals");
    ADD_FAILURE() << "no error";
  } catch (const TValueClassException& e) {
    EXPECT_EQ(e.Message(), "Invalid operator \"Equals\"");
  }
  // Contains fails with the method's name, while a kind outside the known operators is reported by
  // its number, since there is no name to show.
  TIntValue value(1, false);
  try {
    value.Contains("1");
    ADD_FAILURE() << "no error";
  } catch (const TValueClassException& e) {
    EXPECT_EQ(e.Message(), "Method Contains() not implemented for type \"System.integer\"");
  }
  try {
    value.ExecuteOperator(static_cast<TOperatorKind>(15), "1");
    ADD_FAILURE() << "no error";
  } catch (const TValueClassException& e) {
    EXPECT_EQ(e.Message(), "Operator \"15\" not implemented for type \"System.integer\"");
  }
  EXPECT_TRUE(TStringValue("x").IsOperatorSupported(voDoesNotStartWith));
  // ExecuteOperator answers IsBlank for a string, as the table above shows, yet
  // IsOperatorSupported denies it. Code that asks first must treat the blank tests separately.
  EXPECT_FALSE(TStringValue("x").IsOperatorSupported(voIsBlank));
  EXPECT_TRUE(TBoolValue(true, false).IsOperatorSupported(voIsNotEqual));
  // Booleans can be compared for equality but not ranked by operators, although CompareTo does
  // order false before true.
  EXPECT_FALSE(TBoolValue(true, false).IsOperatorSupported(voIsLower));
  EXPECT_TRUE(TFloatValue(1.0, false).IsOperatorSupported(voIsGreaterOrEqual));
  EXPECT_FALSE(TFloatValue(1.0, false).IsOperatorSupported(voContains));
}

TEST(ValueCompare, CompareToOrdersStoredValues) {
  struct Case {
    std::unique_ptr<TValueBase> left, right;
    int sign;
  };
  Case cases[] = {
      // A subtraction would overflow here and report the wrong order.
      {std::make_unique<TIntValue>(INT_MIN, false), std::make_unique<TIntValue>(INT_MAX, false),
       -1},
      {std::make_unique<TIntValue>(INT_MAX, false), std::make_unique<TIntValue>(-1, false), 1},
      {std::make_unique<TIntValue>(7, false), std::make_unique<TIntValue>(7, false), 0},
      {std::make_unique<TInt64Value>(INT64_MIN, false),
       std::make_unique<TInt64Value>(INT64_MAX, false), -1},
      {std::make_unique<TFloatValue>(0.1, false), std::make_unique<TFloatValue>(0.2, false), -1},
      {std::make_unique<TFloatValue>(2.0, false), std::make_unique<TFloatValue>(2.0, false), 0},
      {std::make_unique<TDateTimeValue>(2.5, false), std::make_unique<TDateTimeValue>(2.25, false),
       1},
      {std::make_unique<TBoolValue>(false, false), std::make_unique<TBoolValue>(true, false), -1},
      {std::make_unique<TByteValue>(uint8_t{200}, false),
       std::make_unique<TByteValue>(uint8_t{3}, false), 1},
      {std::make_unique<TStringValue>("abc"), std::make_unique<TStringValue>("abd"), -1},
      {std::make_unique<TStringValue>("abc"), std::make_unique<TStringValue>("ABC"), -1},
      {std::make_unique<TStringValue>("ABD"), std::make_unique<TStringValue>("abc"), 1},
      {std::make_unique<TStringValue>("Ана"), std::make_unique<TStringValue>("Ана"), 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.left->GetAsString() + " vs " + c.right->GetAsString());
    const int order = c.left->CompareTo(*c.right);
    // Reduces the result to -1, 0 or 1, because CompareTo promises a sign and not a fixed size.
    EXPECT_EQ((order > 0) - (order < 0), c.sign);
    // Swapping the sides must flip the sign; sorting relies on this.
    const int reverse = c.right->CompareTo(*c.left);
    EXPECT_EQ((reverse > 0) - (reverse < 0), -c.sign);
  }
  // Two bytes can be subtracted as int without overflow, so the plain difference comes back here:
  // 200 - 3 = 197.
  EXPECT_EQ(TByteValue(uint8_t{200}, false).CompareTo(TByteValue(uint8_t{3}, false)), 197);
  // Values of different types have no order, even when their texts would agree.
  EXPECT_THROW(TIntValue(1, false).CompareTo(TStringValue("1")), TValueClassException);
}

// IsEqual takes text and ignores case, while SameAs takes another value and compares exactly. A
// held text differs from a null one, and another type raises an error that names both types.
TEST(ValueCompare, SameAsAndCheckType) {
  TStringValue upper("Abc");
  TStringValue lower("aBC");
  EXPECT_TRUE(upper.IsEqual("aBC"));
  EXPECT_FALSE(upper.SameAs(lower));
  EXPECT_TRUE(upper.SameAs(TStringValue("Abc")));
  EXPECT_FALSE(upper.SameAs(TStringValue()));
  // The value 1.5 is one day and a half; the date-only mode drops the half day, which leaves 1.0.
  EXPECT_TRUE(TDateTimeValue(1.5, false, dtmDateOnly).SameAs(TDateTimeValue(1.0, false)));
  try {
    upper.SameAs(TIntValue(1, false));
    ADD_FAILURE() << "no error";
  } catch (const TValueClassException& e) {
    EXPECT_NE(e.Message().find("_string"), std::string::npos);
    EXPECT_NE(e.Message().find("System.integer"), std::string::npos);
  }
}

TEST(ValueCompare, AssignCopiesNullStateAndValueButNotTheChangedFlag) {
  TIntValue target(1, false);
  target.Assign(TIntValue(9, false));
  EXPECT_EQ(target.GetValue(), 9);
  // The value went from 1 to 9, yet the flag stays false, so Assign cannot be used to mark a value
  // as edited.
  EXPECT_FALSE(target.ValueChanged());
  // The one-argument constructor makes a null value, and Assign carries that over by clearing the
  // 9 held before.
  target.Assign(TIntValue(false));
  EXPECT_FALSE(target.HasValue());

  TFloatValue number(false);
  // A float also accepts integers and dates; a date arrives as its day number, with the time as
  // the fraction, so .25 is six in the morning.
  number.Assign(TIntValue(3, false));
  EXPECT_DOUBLE_EQ(number.GetValue(), 3.0);
  number.Assign(TDateTimeValue(45000.25, false));
  EXPECT_DOUBLE_EQ(number.GetValue(), 45000.25);

  // The opposite directions are refused, float to integer and integer to byte, where the target
  // could not hold every source value. The message names both classes.
  struct {
    std::unique_ptr<TValueBase> target, source;
    const char* message;
  } refused[] = {
      {std::make_unique<TIntValue>(false), std::make_unique<TFloatValue>(1.0, false),
       "TIntValue.Assign(): invalid type \"TFloatValue\""},
      {std::make_unique<TByteValue>(false), std::make_unique<TIntValue>(1, false),
       "TByteValue.Assign(): invalid type \"TIntValue\""},
      {std::make_unique<TStringValue>(), std::make_unique<TBoolValue>(true, false),
       "TStringValue.Assign(): invalid type \"TBoolValue\""},
  };
  for (auto& r : refused) {
    try {
      r.target->Assign(*r.source);
      ADD_FAILURE() << r.message;
    } catch (const TValueClassException& e) {
      EXPECT_EQ(e.Message(), r.message);
    }
  }
}

TEST(ValueSql, LiteralsOfEveryKind) {
  struct Case {
    std::unique_ptr<TValueBase> value;
    std::optional<std::string> literal;  // nothing: raises
  };
  // SetValue cannot be called inside the table's initializer, so this value is prepared first and
  // moved in. It gets its empty text after construction, unlike the entry built from "", and must
  // give the same empty literal.
  auto held_empty = std::make_unique<TStringValue>();
  held_empty->SetValue("");
  // Quotes inside a text are doubled, so O'Brien becomes 'O''Brien' and the text cannot end its
  // own literal early. A null integer, text or date gives an empty string, not the word NULL, so
  // callers must handle that case. NaN has no literal and raises.
  Case cases[] = {
      {std::make_unique<TIntValue>(5, false), "5"},
      {std::make_unique<TIntValue>(-5, false), "-5"},
      {std::make_unique<TIntValue>(false), ""},
      {std::make_unique<TInt64Value>(INT64_MAX, false), "9223372036854775807"},
      {std::make_unique<TByteValue>(uint8_t{7}, false), "7"},
      {std::make_unique<TFloatValue>(1.5, false), "1.5"},
      {std::make_unique<TFloatValue>(NAN, false), std::nullopt},
      {std::make_unique<TStringValue>("O'Brien"), "'O''Brien'"},
      {std::make_unique<TStringValue>("x'); drop table T; --"), "'x''); drop table T; --'"},
      {std::make_unique<TStringValue>(""), ""},
      {std::move(held_empty), ""},
      {std::make_unique<TDateTimeValue>(rtl::EncodeDate(2024, 12, 31), false), "'31.12.2024'"},
      {std::make_unique<TDateTimeValue>(false), ""},
      {std::make_unique<TBoolValue>(true, false), "'T'"},
      {std::make_unique<TBoolValue>(false, false), "'F'"},
      {std::make_unique<TBoolValue>(true), "'F'"},
      {std::make_unique<TBoolValue>(false), std::nullopt},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.value->ClassName() + " " + c.value->GetAsString());
    // The one-argument TBoolValue holds no value, and its argument is not the boolean itself: with
    // true the literal is 'F', with false it raises.
    if (c.literal) {
      EXPECT_EQ(c.value->GetAsSqlValue(), *c.literal);
    } else {
      EXPECT_THROW(c.value->GetAsSqlValue(), TValueClassException);
    }
  }
}

TEST(ValueFormat, DisplayFormatsByKind) {
  struct Case {
    std::unique_ptr<TValueBase> value;
    const char* format;
    const char* shown;
  };
  // Integers and texts use printf-like formats and floats use digit patterns; booleans ignore the
  // format. In a pattern, semicolons separate the forms for positive, negative and zero, so -5
  // with "0;(0)" shows "(5)" without a minus. Rounding may raise the exponent: 9.999 rounds to
  // 10.00 and is shown as 1.00E+1.
  Case cases[] = {
      {std::make_unique<TIntValue>(42, false), "%05d", "00042"},
      {std::make_unique<TIntValue>(42, false), "", "42"},
      {std::make_unique<TInt64Value>(int64_t{1} << 40, false), "[%d]", "[1099511627776]"},
      {std::make_unique<TByteValue>(uint8_t{9}, false), "%x", "9"},
      {std::make_unique<TStringValue>("Ana"), "<%s>", "<Ana>"},
      {std::make_unique<TBoolValue>(true, false), "%d", "True"},
      {std::make_unique<TFloatValue>(1.5, false), "0.00", "1.50"},
      {std::make_unique<TFloatValue>(1234.5, false), "#,##0.0", "1 234.5"},
      {std::make_unique<TFloatValue>(0.5, false), "#.##", ".5"},
      {std::make_unique<TFloatValue>(2.0, false), "0.##", "2"},
      {std::make_unique<TFloatValue>(-5.0, false), "0", "-5"},
      {std::make_unique<TFloatValue>(-5.0, false), "0;(0)", "(5)"},
      {std::make_unique<TFloatValue>(0.0, false), "0.0;-0.0;\"zero\"", "zero"},
      {std::make_unique<TFloatValue>(1234.5, false), "0.00E+00", "1.23E+03"},
      {std::make_unique<TFloatValue>(0.00123, false), "0.0E-0", "1.2E-3"},
      {std::make_unique<TFloatValue>(9.999, false), "0.00E+0", "1.00E+1"},
      {std::make_unique<TFloatValue>(12.0, false), "'No.' 000", "No. 012"},
      {std::make_unique<TDateTimeValue>(rtl::EncodeDate(2024, 12, 31), false), "yyyy-mm-dd",
       "2024-12-31"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(c.value->FormatValue(c.format, "-"), c.shown);
  }
  // The format asks for two arguments but one value is supplied. The error is the runtime
  // library's EConvertError, not TValueClassException, so a handler for value errors alone would
  // miss it.
  EXPECT_THROW(TIntValue(1, false).FormatValue("%s %s", ""), rtl::EConvertError);
}

// Text order is the Bulgarian locale's, not the order of code units: Ё sorts
// with Е (so after Д and before Ж), Latin before Cyrillic, and case counts
// last (small before capital) unless it is ignored.
TEST(ValueCompare, TextOrderIsBulgarian) {
  // Each pair has two expected signs: with_case for CompareTo, which ranks "а" before "А", and
  // ignoring_case for the operators, which find them equal. The difference between Е and Ё decides
  // only when the rest is the same: "Ель" comes after "Ёлка" because ь follows к, while "е" comes
  // before "ё".
  const struct {
    const char* left;
    const char* right;
    int with_case;
    int ignoring_case;
  } cases[] = {
      {"Ёж", "Дом", 1, 1},      {"ёж", "дом", 1, 1},           {"Ёлка", "Ежко", 1, 1},
      {"Ёлка", "Жаба", -1, -1}, {"Ель", "Ёлка", 1, 1},         {"е", "ё", -1, -1},
      {"Z", "А", -1, -1},       {"юг", "ъгъл", 1, 1},          {"а", "А", -1, 0},
      {"Иван", "иВАН", 1, 0},   {"Петров", "Петрова", -1, -1}, {"", "а", -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.left) + " vs " + c.right);
    const int order = TStringValue(c.left).CompareTo(TStringValue(c.right));
    EXPECT_EQ((order > 0) - (order < 0), c.with_case);
    EXPECT_EQ(TStringValue(c.right).CompareTo(TStringValue(c.left)) > 0, c.with_case < 0);
    if (c.left[0] == '\0') continue;  // an empty text is no value
    // The three operators must agree with one sign, so exactly one of them is true for each pair.
    EXPECT_EQ(TStringValue(c.left).IsGreater(c.right), c.ignoring_case > 0);
    EXPECT_EQ(TStringValue(c.left).IsLower(c.right), c.ignoring_case < 0);
    EXPECT_EQ(TStringValue(c.left).IsEqual(c.right), c.ignoring_case == 0);
  }
}

}  // namespace
}  // namespace kavet
