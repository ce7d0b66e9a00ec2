// Parsing, text forms and null/changed bookkeeping of every value kind.

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <utility>

#include "core/values/format_settings_provider.h"
#include "core/values/value_factory.h"
#include "platform/rtl/datetime.h"

namespace kavet {
namespace {

// Feeds text and typed values into value objects, made directly or through TValueFactory, and
// compares what comes back: the typed value, the text form, the null state, the changed flag and
// the exact error message. The conversion rules sit in a table with one row per input; the other
// tests take an object through a series of calls in which a check may depend on the state the
// previous call left. The tests make their own objects, but the date checks also rely on the
// shared format settings holding dd.MM.yyyy.
struct ParseCase {
  // Serves twice: it picks the class in the factory and must appear unaltered in the error
  // message, so it has to be spelled as the value itself reports it.
  const char* type_name;
  const char* text;
  std::optional<std::string> shown;  // nothing: the text is invalid for the type
};

TEST(ValueText, ParsesAndShowsEveryKind) {
  // Hexadecimal digits fill the 32 bits, so $FFFFFFFF gives -1, while the decimal 2147483648 is
  // out of range and refused. A byte keeps only the low eight bits instead: 300 - 256 = 44, and -1
  // becomes 255. Floats show at most 15 significant digits, which is why the 16-digit
  // 1234567890123456 comes back rounded and with an exponent.
  const ParseCase cases[] = {
      {"System.integer", "42", "42"},
      {"System.integer", "-7", "-7"},
      {"System.integer", "+7", "7"},
      {"System.integer", "$FF", "255"},
      {"System.integer", "0x10", "16"},
      {"System.integer", "$FFFFFFFF", "-1"},
      {"System.integer", "-2147483648", "-2147483648"},
      {"System.integer", "2147483648", std::nullopt},
      {"System.integer", " 5", std::nullopt},
      {"System.integer", "5 ", std::nullopt},
      {"System.integer", "1.5", std::nullopt},
      {"System.integer", "-", std::nullopt},
      {"System.integer", "$", std::nullopt},
      {"System.Int64", "9223372036854775807", "9223372036854775807"},
      {"System.Int64", "-9223372036854775808", "-9223372036854775808"},
      {"System.Int64", "9223372036854775808", std::nullopt},
      {"byte", "300", "44"},
      {"byte", "-1", "255"},
      {"byte", "x", std::nullopt},
      {"float", "1.5", "1.5"},
      {"float", "-0.25", "-0.25"},
      {"float", "1e3", "1000"},
      {"float", ".5", "0.5"},
      {"float", "0.1", "0.1"},
      {"float", "0.0001", "0.0001"},
      {"float", "0.00001", "1E-5"},
      {"float", "1e20", "1E20"},
      {"float", "-1.5e-7", "-1.5E-7"},
      {"float", "123456789012345", "123456789012345"},
      {"float", "1234567890123456", "1.23456789012346E15"},
      {"float", " 1.5", "1.5"},  // blanks around a float are skipped, as the runtime does
      {"float", "1.5  ", "1.5"},
      {"float", "  -2.5e1 ", "-25"},
      {"float", "1 .5", std::nullopt},
      {"float", " ", std::nullopt},
      {"float", "1,5", std::nullopt},
      {"float", "nan", std::nullopt},
      {"float", "1e", std::nullopt},
      {"float", "1e999", std::nullopt},
      {"boolean", "yes", "True"},
      {"boolean", "Y", "True"},
      {"boolean", "true", "True"},
      {"boolean", "1", "True"},
      {"boolean", "No", "False"},
      {"boolean", "f", "False"},
      {"boolean", "0", "False"},
      {"boolean", "maybe", std::nullopt},
      {"datetime", "31.12.2024", "31.12.2024"},
      {"datetime", "31.12.2024 10:30:15", "31.12.2024 10:30:15"},
      {"datetime", "32.12.2024", std::nullopt},
      {"_string", "O'Brien", "O'Brien"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type_name) + " " + c.text);
    // Empty text has to give a null object for the kinds in the invalid rows, booleans included,
    // because the check after a failed parse expects no value.
    auto value = TValueFactory::CreateObject(c.type_name, "");
    if (c.shown) {
      value->SetAsString(c.text);
      EXPECT_TRUE(value->HasValue());
      EXPECT_EQ(value->GetAsString(), *c.shown);
    } else {
      // The error is caught by hand because its message is compared as well as its type.
      // ADD_FAILURE does not throw, so a missing error is reported and the loop goes on to the
      // next row.
      try {
        value->SetAsString(c.text);
        ADD_FAILURE() << "no error";
      } catch (const TValueClassException& e) {
        EXPECT_EQ(e.Message(),
                  rtl::Format("Value \"%s\" is invalid for type \"%s\"", c.text, c.type_name));
      }
      EXPECT_FALSE(value->HasValue()) << "a failed parse leaves the value unchanged";
    }
  }
}

TEST(ValueText, FailedParseKeepsTheHeldValue) {
  // Starting from 5 rather than from null shows that a failed parse neither clears the number nor
  // marks it as changed.
  TIntValue value(5, false);
  EXPECT_THROW(value.SetAsString("five"), TValueClassException);
  EXPECT_EQ(value.GetValue(), 5);
  EXPECT_FALSE(value.ValueChanged());
}

TEST(ValueText, TextConstructors) {
  EXPECT_FALSE(TStringValue("").HasValue());
  // An integer cannot be constructed from empty text, although SetAsString with empty text on an
  // existing integer clears it, as ChangedFlagFollowsRealChanges checks.
  EXPECT_THROW(TIntValue(std::string(), false), TValueClassException);
  EXPECT_EQ(TIntValue(std::string("$10"), false).GetValue(), 16);
  EXPECT_EQ(TInt64Value(std::string("-12"), false).GetValue(), -12);
  EXPECT_DOUBLE_EQ(TFloatValue(std::string("2.5"), false).GetValue(), 2.5);
  EXPECT_TRUE(TBoolValue("yes", false).GetValue());
  EXPECT_FALSE(TBoolValue("no", false).GetValue());
  // Empty text given to this boolean constructor means false, not null, unlike the string
  // constructor above, where it leaves the value null.
  TBoolValue empty_text("", false);
  EXPECT_TRUE(empty_text.HasValue());
  EXPECT_FALSE(empty_text.GetValue());
  EXPECT_THROW(TBoolValue("maybe", false), TValueClassException);
  TDateTimeValue date(std::string("01.02.2024"), false);
  EXPECT_EQ(date.GetValue(), rtl::EncodeDate(2024, 2, 1));
  // Every constructor leaves the value unchanged.
  EXPECT_FALSE(TIntValue(1, false).ValueChanged());
  EXPECT_FALSE(TStringValue("x").ValueChanged());
}

TEST(ValueText, NullReadsRaiseUnlessADefaultIsProvided) {
  // A lone boolean argument is the switch for default values and leaves the object null. With
  // false, GetValue raises; with true it returns the default of the kind.
  TIntValue strict(false);
  try {
    strict.GetValue();
    ADD_FAILURE() << "no error";
  } catch (const TValueClassException& e) {
    EXPECT_EQ(e.Message(), "Value not set for object of type \"System.integer\"");
  }
  TIntValue lenient(true);
  EXPECT_EQ(lenient.GetValue(), 0);
  // Reading the default does not store it: the object is still null after GetValue returned 0.
  EXPECT_FALSE(lenient.HasValue());
  EXPECT_EQ(TStringValue("", true).GetValue(), "");
  EXPECT_FALSE(TBoolValue(true).GetValue());
  EXPECT_DOUBLE_EQ(TFloatValue(true).GetValue(), 0.0);
  // Text form and display of a null value.
  EXPECT_EQ(strict.GetAsString(), "");
  // The second argument is the text shown in place of a null value, so the format is not applied
  // and nothing is raised.
  EXPECT_EQ(strict.FormatValue("%d", "-"), "-");
  EXPECT_TRUE(strict.GetAsVariant().IsNull());
}

// Both names contain percent signs, which would be taken for format directives if the finished
// prefix were itself used as a format string.
class PercentHolder : public TValueParent {
 public:
  std::string ClassName() const override { return "TEmp%Entity"; }
  std::string GetValueName(const TValueBase*) const override { return "Age%s"; }
};

TEST(ValueText, NullReadNamesTheHolderAndField) {
  // Declared before the value, the holder is destroyed after it, so the parent pointer stays valid
  // for the whole life of the value.
  PercentHolder holder;
  TIntValue value(false);
  value.SetParent(&holder);
  try {
    value.GetValue();
    ADD_FAILURE() << "no error";
  } catch (const TValueClassException& e) {
    // Percent signs in the names are kept as they stand.
    EXPECT_EQ(e.Message(),
              "TEmp%Entity.Age%s: Value not set for object of type \"System.integer\"");
  }
}

TEST(ValueText, ChangedFlagFollowsRealChanges) {
  TIntValue value(3, false);
  value.SetValue(3);
  EXPECT_FALSE(value.ValueChanged()) << "same value";
  value.Clear();
  EXPECT_TRUE(value.ValueChanged());
  // The flag is still set from the first Clear, so it must be reset before the second one can show
  // that it changes nothing.
  value.ResetValueChanged();
  value.Clear();
  EXPECT_FALSE(value.ValueChanged()) << "clearing a null value changes nothing";
  value.SetValue(3);
  EXPECT_TRUE(value.ValueChanged()) << "null to the old value";
  value.ResetValueChanged();
  // Empty text is not a parse error here: it clears the integer, and going from 3 to null counts
  // as a change.
  value.SetAsString("");
  EXPECT_FALSE(value.HasValue());
  EXPECT_TRUE(value.ValueChanged());

  TStringValue text("abc");
  text.SetValue("ABC");
  EXPECT_TRUE(text.ValueChanged()) << "texts compare exactly";
}

TEST(ValueText, DateModesCutTheStoredValue) {
  // The moment has both a date and a time, so each mode has a part to cut off or to keep.
  const rtl::TDateTime moment = rtl::EncodeDateTime(2024, 12, 31, 10, 30, 0, 0);
  TDateTimeValue date_only(moment, false, dtmDateOnly);
  EXPECT_EQ(date_only.GetValue(), rtl::EncodeDate(2024, 12, 31));
  EXPECT_EQ(date_only.GetAsString(), "31.12.2024");
  TDateTimeValue time_only(moment, false, dtmTimeOnly);
  EXPECT_EQ(time_only.GetAsString(), "10:30:00");
  TDateTimeValue both(moment, false, dtmDateTime);
  EXPECT_EQ(both.GetAsString(), "31.12.2024 10:30:00");
  // The comparison is between moments, not texts: parsing gives the same number of days and
  // fraction of a day, so the flag stays unset.
  both.SetAsString("31.12.2024 10:30:00");
  EXPECT_FALSE(both.ValueChanged()) << "the same moment parsed again";
}

TEST(ValueText, OwnDateFormatsStayWithTheirValue) {
  const rtl::TDateTime day = rtl::EncodeDate(2024, 3, 9);
  TDateTimeValue custom(day, false);
  TDateTimeValue shared(day, false);
  custom.SetDateFormat("yyyy-MM-dd");
  custom.SetTimeFormat("hh:nn");
  EXPECT_EQ(custom.DateFormat(), "yyyy-MM-dd");
  EXPECT_EQ(custom.TimeFormat(), "hh:nn");
  // The day has no time of its own, so only the date format shows although a time format was set
  // too.
  EXPECT_EQ(custom.GetAsString(), "2024-03-09");
  custom.SetAsString("2024-03-10");
  // A date is a count of days, so the following day is exactly one more. The text is read with
  // this value's own format, not the shared one.
  EXPECT_EQ(custom.GetValue(), day + 1);
  EXPECT_EQ(shared.DateFormat(), "dd.MM.yyyy");
  EXPECT_EQ(shared.GetAsString(), "09.03.2024");
  EXPECT_EQ(GetFormatSettingsProvider()->GetFormatSettings().ShortDateFormat, "dd.MM.yyyy");
  EXPECT_EQ(TDateTimeValue::ParseValue("09.03.2024"), day);
  // The static parse reports bad text by returning 0, where SetAsString would raise.
  EXPECT_EQ(TDateTimeValue::ParseValue("not a date"), 0);
}

// A century window of 100 years or more is replaced by 50, so that "24"
// can only mean a year within 50 years before today and the rest of its
// century; a smaller window stays as it is.
TEST(ValueText, CenturyWindowIsClampedToFifty) {
  EXPECT_EQ(GetFormatSettingsProvider()->GetFormatSettings().TwoDigitYearCenturyWindow, 50);
  // 99 and 100 stand on the two sides of the limit: 99 is kept and 100 becomes 50. Only the first
  // pair names its type; the others take it from there.
  for (auto [given, kept] : {std::pair{100, 50}, {150, 50}, {99, 99}, {0, 0}}) {
    rtl::TFormatSettings settings;
    settings.TwoDigitYearCenturyWindow = given;
    EXPECT_EQ(TFormatSettingsProvider(settings).GetFormatSettings().TwoDigitYearCenturyWindow, kept)
        << given;
  }
}

TEST(ValueText, VariantsByKind) {
  EXPECT_EQ(TIntValue(5, false).GetAsVariant().VarType(), dataset::TVarType::varInteger);
  EXPECT_EQ(TInt64Value(int64_t{5}, false).GetAsVariant().AsInt64(), 5);
  EXPECT_EQ(TStringValue("a").GetAsVariant().AsString(), "a");
  EXPECT_EQ(TDateTimeValue(45000.5, false).GetAsVariant().VarType(), dataset::TVarType::varDate);
  EXPECT_TRUE(TBoolValue(true, false).GetAsVariant().AsBoolean());
  try {
    // A byte has no variant form: asking for one raises and names the type.
    TByteValue(uint8_t{1}, false).GetAsVariant();
    ADD_FAILURE() << "no error";
  } catch (const TValueClassException& e) {
    EXPECT_EQ(e.Message(), "Method GetAsVariant() not implemented for type \"byte\"");
  }
}

TEST(ValueText, FactoryMakesValuesByKindAndTypeName) {
  // The type name is matched without regard to case.
  auto date = TValueFactory::CreateObject("DATETIME", "01.02.2024");
  EXPECT_EQ(date->GetValueKind(), vkDateTime);
  EXPECT_EQ(date->GetAsString(), "01.02.2024");
  auto text = TValueFactory::CreateObject(vkString);
  EXPECT_TRUE(text->OutputEscaping());
  EXPECT_FALSE(text->ProvideDefaultValue());
  EXPECT_FALSE(text->HasValue());
  // This number needs more than 32 bits, so a cut to a plain integer on the way would show.
  auto typed = TValueFactory::CreateObject<TInt64Value>(int64_t{1} << 40);
  EXPECT_EQ(typed->GetValue(), int64_t{1} << 40);
  // The two messages differ: the first name is recognised but has no class to create, the second
  // is not recognised at all.
  struct {
    const char* type_name;
    const char* message;
  } errors[] = {
      {"object", "Unhandled type \"object\""},
      {"Int", "Invalid type \"Int\""},
  };
  for (const auto& e : errors) {
    try {
      TValueFactory::CreateObject(e.type_name, "1");
      ADD_FAILURE() << e.type_name;
    } catch (const TValueClassException& ex) {
      EXPECT_EQ(ex.Message(), e.message);
    }
  }
  EXPECT_EQ(TValueBase::GetValueKindName(vkInt64), "System.Int64");
}

}  // namespace
}  // namespace kavet
