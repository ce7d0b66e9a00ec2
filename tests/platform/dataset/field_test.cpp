// Typed access to fields: conversions between kinds, null reads, ranges and
// the errors of conversions a type does not support.

#include <gtest/gtest.h>

#include <functional>

#include "platform/dataset/dataset.h"

namespace dataset {
namespace {

// A one-row table with one field of the given type, in insert state.
struct OneField {
  // The row is left in insert state and never posted, because a field can be written only while
  // the dataset is being edited.
  explicit OneField(TFieldType type, int size = 0) {
    ds.FieldDefs().Add("F", type, size);
    ds.CreateDataSet();
    ds.Append();
  }
  TField& f() { return ds.FieldByName("F"); }
  TMemTable ds;
};

TEST(FieldTest, TypeNamesAndStorage) {
  EXPECT_EQ(FieldTypeName(ftCurrency), "ftCurrency");
  EXPECT_EQ(FieldTypeName(ftFMTBcd), "ftFMTBcd");
  EXPECT_EQ(FieldTypeName(ftWideMemo), "ftWideMemo");
  // A code outside the known types gets a name instead of raising an error.
  EXPECT_EQ(FieldTypeName(static_cast<TFieldType>(200)), "ftUnknown");
  EXPECT_EQ(StorageOf(ftAutoInc), TFieldStorage::Integer);
  EXPECT_EQ(StorageOf(ftTimeStamp), TFieldStorage::DateTime);
  EXPECT_EQ(StorageOf(ftWideMemo), TFieldStorage::Text);
  EXPECT_EQ(StorageOf(ftGraphic), TFieldStorage::Bytes);
}

TEST(FieldTest, NullFieldsReadAsDefaults) {
  for (TFieldType type : {ftString, ftInteger, ftFloat, ftBoolean, ftDateTime, ftBlob, ftGuid}) {
    OneField t(type);
    EXPECT_TRUE(t.f().IsNull());
    EXPECT_EQ(t.f().AsString(), "");
    EXPECT_TRUE(t.f().AsVariant().IsNull());
    // Blob and GUID fields are left out of the numeric read.
    if (type != ftBlob && type != ftGuid) {
      EXPECT_EQ(t.f().AsFloat(), 0);
    }
  }
}

TEST(FieldTest, TextFormsOfEachKind) {
  struct Case {
    TFieldType type;
    // Writes the value through one typed setter, which may differ from the field's own type: a
    // Boolean put into a text field is stored as "F", while a Boolean field reads back as "True".
    std::function<void(TField&)> set;
    // What AsString must return. 9007199254740993 is 2^53 + 1, which a double cannot hold, so it
    // shows that large integers do not pass through one. Storing 0.1 in single precision gives
    // 0.100000001490116. A date-time at midnight is written without its time.
    std::string text;
  } cases[] = {
      {ftInteger, [](TField& f) { f.SetAsInteger(-42); }, "-42"},
      {ftLargeint, [](TField& f) { f.SetAsLargeInt(9007199254740993); }, "9007199254740993"},
      {ftBoolean, [](TField& f) { f.SetAsBoolean(true); }, "True"},
      {ftFloat, [](TField& f) { f.SetAsFloat(2.5); }, "2.5"},
      {ftFloat, [](TField& f) { f.SetAsFloat(1e20); }, "1E20"},
      {ftSingle, [](TField& f) { f.SetAsFloat(0.1); }, "0.100000001490116"},
      {ftDate, [](TField& f) { f.SetAsDateTime(rtl::EncodeDateTime(2024, 2, 29, 13, 5, 0, 0)); },
       "29.02.2024"},
      {ftTime, [](TField& f) { f.SetAsDateTime(rtl::EncodeDateTime(2024, 2, 29, 13, 5, 7, 0)); },
       "13:05:07"},
      {ftDateTime, [](TField& f) { f.SetAsDateTime(rtl::EncodeDate(2024, 3, 1)); }, "01.03.2024"},
      {ftDateTime, [](TField& f) { f.SetAsDateTime(rtl::EncodeDateTime(2024, 3, 1, 8, 0, 9, 0)); },
       "01.03.2024 08:00:09"},
      {ftString, [](TField& f) { f.SetAsBoolean(false); }, "F"},
      {ftString, [](TField& f) { f.SetAsFloat(0.25); }, "0.25"},
      {ftGuid, [](TField& f) { f.SetAsString("{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9}"); },
       "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}"},
      {ftBlob,
       [](TField& f) {
         // The zero byte in the middle must not end the text, and the expected string is built
         // with an explicit length for the same reason.
         f.SetAsBytes(TBytes{'a', 0, 'b'});
       },
       std::string("a\0b", 3)},
  };
  for (const auto& c : cases) {
    OneField t(c.type);
    c.set(t.f());
    EXPECT_EQ(t.f().AsString(), c.text) << FieldTypeName(c.type);
  }
}

TEST(FieldTest, ConversionsBetweenKinds) {
  OneField real(ftFloat);
  real.f().SetAsFloat(2.7);
  // Reading a float as an integer rounds and does not cut off the fraction, so 2.7 gives 3.
  EXPECT_EQ(real.f().AsInteger(), 3);
  real.f().SetAsFloat(2.5);
  EXPECT_EQ(real.f().AsInteger(), 2);  // ties to even
  EXPECT_TRUE(real.f().AsBoolean());

  // The size of 1 does not cut the text: "12" below is read back whole.
  OneField small(ftString, 1);
  small.f().SetAsString("T");
  EXPECT_TRUE(small.f().AsBoolean());
  small.f().SetAsString("n");
  EXPECT_FALSE(small.f().AsBoolean());
  small.f().SetAsString("12");
  EXPECT_EQ(small.f().AsInteger(), 12);
  small.f().SetAsString("x");
  EXPECT_THROW(small.f().AsInteger(), rtl::EConvertError);

  OneField whole(ftInteger);
  // Spaces around a number are ignored.
  whole.f().SetAsString(" 17 ");
  EXPECT_EQ(whole.f().AsInteger(), 17);
  EXPECT_DOUBLE_EQ(whole.f().AsFloat(), 17.0);
  whole.f().SetAsString("");  // the empty text clears a non-text field
  EXPECT_TRUE(whole.f().IsNull());
  whole.f().SetAsBoolean(true);
  EXPECT_EQ(whole.f().AsInteger(), 1);
  // The text is converted to the field's own type on the way in, so it comes back as an integer
  // variant. The comparison would fail for the text "5".
  whole.f().SetAsVariant(Variant("5"));
  EXPECT_EQ(whole.f().AsVariant(), Variant(5));

  OneField date(ftDateTime);
  // The day comes first, so 05.06 is the fifth of June.
  date.f().SetAsString("05.06.2023 10:11:12");
  EXPECT_EQ(date.f().AsDateTime(), rtl::EncodeDateTime(2023, 6, 5, 10, 11, 12, 0));
  // The ISO form is accepted too, and its time is taken as written, with no shift to a local zone.
  date.f().SetAsString("2023-06-05T10:11:12.000Z");
  EXPECT_EQ(date.f().AsDateTime(), rtl::EncodeDateTime(2023, 6, 5, 10, 11, 12, 0));

  OneField big(ftLargeint);
  // 2^40 is 1,099,511,627,776, far above the 32-bit maximum of 2,147,483,647. Reading it as an
  // integer must raise an error and not wrap round.
  big.f().SetAsLargeInt(int64_t{1} << 40);
  EXPECT_THROW(big.f().AsInteger(), rtl::EConvertError);
  EXPECT_EQ(big.f().AsVariant(), Variant(static_cast<long long>(int64_t{1} << 40)));

  OneField guid(ftGuid);
  TGUID g = StringToGuid("{00112233-4455-6677-8899-AABBCCDDEEFF}");
  guid.f().SetAsGuid(g);
  EXPECT_EQ(guid.f().AsGuid(), g);
  EXPECT_EQ(guid.f().AsBytes().size(), 16u);
}

TEST(FieldTest, ConversionErrors) {
  struct Case {
    TFieldType type;
    std::function<void(TField&)> action;
    const char* message;  // "" = just the exception class below
    // Tells which class must be thrown. Values out of range and types the field does not support
    // raise EDatabaseError; text that cannot be parsed and a GUID of the wrong length raise
    // EConvertError.
    bool database_error;
  } cases[] = {
      {ftSmallint, [](TField& f) { f.SetAsInteger(40000); },
       "40000 is not a valid value for field 'F'. The allowed range is -32768 to 32767", true},
      {ftByte, [](TField& f) { f.SetAsInteger(-1); },
       "-1 is not a valid value for field 'F'. The allowed range is 0 to 255", true},
      {ftInteger, [](TField& f) { f.SetAsString("12a"); },
       "'12a' is not a valid integer value for field 'F'", false},
      {ftFloat, [](TField& f) { f.SetAsString("1,5x"); },
       "'1,5x' is not a valid floating point value for field 'F'", false},
      {ftDate, [](TField& f) { f.SetAsString("31.02.2024"); },
       "'31.02.2024' is not a valid date and time value for field 'F'", false},
      {ftGuid, [](TField& f) { f.SetAsString("{123}"); },
       "'{123}' is not a valid GUID value for field 'F'", false},
      {ftDateTime, [](TField& f) { f.SetAsBoolean(true); },
       "Cannot access field 'F' as type Boolean", true},
      {ftBlob, [](TField& f) { f.SetAsInteger(1); }, "Cannot access field 'F' as type Integer",
       true},
      {ftInteger, [](TField& f) { f.SetAsGuid(TGUID{}); }, "Cannot access field 'F' as type TGuid",
       true},
      {ftGuid, [](TField& f) { f.SetAsBytes(TBytes(3)); },
       "A GUID needs 16 bytes, not 3, for field 'F'", false},
  };
  for (const auto& c : cases) {
    // A new table for each case means the field starts out null, which the check after the
    // handlers depends on.
    OneField t(c.type);
    try {
      c.action(t.f());
      ADD_FAILURE() << c.message;
    } catch (const rtl::EDatabaseError& e) {
      // Both handlers compare the flag, so the right message with the wrong exception class still
      // fails.
      EXPECT_TRUE(c.database_error) << c.message;
      EXPECT_EQ(e.Message(), c.message);
    } catch (const rtl::EConvertError& e) {
      EXPECT_FALSE(c.database_error) << c.message;
      EXPECT_EQ(e.Message(), c.message);
    }
    EXPECT_TRUE(t.f().IsNull()) << "a failed write leaves the value: " << c.message;
  }
}

TEST(FieldTest, DateAndTimeFieldsKeepTheirPart) {
  rtl::TDateTime moment = rtl::EncodeDateTime(2024, 5, 6, 7, 8, 9, 10);
  OneField date(ftDate);
  date.f().SetAsDateTime(moment);
  // A date field drops the time of day, which leaves midnight.
  EXPECT_EQ(date.f().AsDateTime(), rtl::EncodeDate(2024, 5, 6));
  OneField time(ftTime);
  time.f().SetAsDateTime(moment);
  // The time is a fraction of a day, and splitting it from the date can cost the last digits. The
  // tolerance of 1e-9 day is about 0.09 milliseconds, too small to hide an error of one
  // millisecond.
  EXPECT_NEAR(time.f().AsDateTime(), rtl::EncodeTime(7, 8, 9, 10), 1e-9);
}

TEST(FieldTest, VariantConversions) {
  EXPECT_EQ(Variant(" 12 ").AsInteger(), 12);
  EXPECT_EQ(Variant("2.5").AsDouble(), 2.5);
  EXPECT_EQ(Variant(2.5).AsString(), "2.5");
  EXPECT_TRUE(Variant("True").AsBoolean());
  EXPECT_EQ(Variant(true).AsString(), "True");
  EXPECT_EQ(Variant().AsString(), "");
  EXPECT_EQ(Variant::FromDateTime(rtl::EncodeDate(2020, 1, 2)).AsString(), "02.01.2020");
  // Variants raise EVariantError where a field raises EConvertError for text that is not a number.
  EXPECT_THROW(Variant("abc").AsInteger(), rtl::EVariantError);
  EXPECT_THROW(Variant(static_cast<long long>(1) << 40).AsInteger(), rtl::EVariantError);
  // Equal numbers of different integer types are unequal variants, so an expected value has to be
  // built with the exact type.
  EXPECT_NE(Variant(1), Variant(static_cast<long long>(1)));  // type is part of the value
}

}  // namespace
}  // namespace dataset
