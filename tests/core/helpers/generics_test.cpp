/*
 * Exercises conversions between integers, enumerations and sets, where bit n of an integer stands
 * for the element with ordinal n. Element counts and type names taken from the enumeration
 * declarations supply both the accepted range and the text of the messages. The limits are tested
 * from both sides, since a value one too large would otherwise set a bit that belongs to no
 * element.
 */
#include "core/helpers/generics.h"

#include "core/helpers/shared_enum_sets.h"

#include <gtest/gtest.h>

#include "tests/core/helpers/test_messages.h"

namespace kavet {

// The sizes sit at the borders of the conversion: 15 elements leave bit 15 unused, 32 fill an
// int32_t including its sign bit, and 33 need one bit more than it has.
RTL_ENUM(TFifteen, uint8_t, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14);
RTL_ENUM(TThirtyTwo, uint8_t, t0, t1, t2, t3, t4, t5, t6, t7, t8, t9, t10, t11, t12, t13, t14, t15,
         t16, t17, t18, t19, t20, t21, t22, t23, t24, t25, t26, t27, t28, t29, t30, t31);
RTL_ENUM(TThirtyThree, uint8_t, u0, u1, u2, u3, u4, u5, u6, u7, u8, u9, u10, u11, u12, u13, u14,
         u15, u16, u17, u18, u19, u20, u21, u22, u23, u24, u25, u26, u27, u28, u29, u30, u31, u32);

// A scoped enumeration declared on its own, its names after it.
enum class TTriple : uint8_t { tA, tB, tC };
RTL_ENUM_NAMES(TTriple, tA, tB, tC);

namespace {

using testing_support::MessageOf;
TEST(EnumInfoTest, NamesComeFromTheDeclaration) {
  EXPECT_EQ(rtl::EnumCount<TEmpAbsListOption>(), 5);
  EXPECT_EQ(rtl::EnumName(eaoNoManager), "eaoNoManager");
  // The lookup ignores case but needs the whole name; the shared prefix "eao" matches nothing.
  EXPECT_EQ(rtl::EnumFromName<TEmpAbsListOption>("EAOALLEMPLEAVES"), eaoAllEmpLeaves);
  EXPECT_EQ(rtl::EnumFromName<TEmpAbsListOption>("eao"), std::nullopt);
  EXPECT_EQ(rtl::EnumCount<TAbsRequestValidateError>(), 15);
  EXPECT_EQ(rtl::EnumName(TFifteen::f14), "f14");
  EXPECT_EQ(TypeName<TEmpAbsListOptions>(), "TEmpAbsListOptions");
  // A set type without a name of its own is described through its element type.
  EXPECT_EQ(TypeName<TEnumSet<TTriple>>(), "set of TTriple");
  // Storage is one bit an element, rounded up to whole bytes: 5 elements take 1 byte, 15 take 2
  // and 33 take 5.
  EXPECT_EQ(TEmpAbsListOptions::SizeInBytes, 1);
  EXPECT_EQ(TAbsRequestValidateErrors::SizeInBytes, 2);
  EXPECT_EQ(TEnumSet<TThirtyThree>::SizeInBytes, 5);
}

TEST(SetConvertorTest, FiveElementSetAcceptsZeroToThirtyOneAndRoundTrips) {
  // Five elements give 2^5 - 1 = 31 as the largest value, so this loop covers every possible set.
  for (int32_t value = 0; value <= 31; ++value) {
    const auto set = TSetConvertor::ToSet<TEmpAbsListOptions>(value);
    EXPECT_EQ(TSetConvertor::FromSet(set), value);
  }
  // Binary 10010 is 16 + 2, so bits 4 and 1 are set and exactly two elements result.
  const auto set = TSetConvertor::ToSet<TEmpAbsListOptions>(0b10010);
  EXPECT_EQ(set, (TEmpAbsListOptions{eaoScheduledLeaves, eaoNoManager}));

  EXPECT_EQ(MessageOf([] { TSetConvertor::ToSet<TEmpAbsListOptions>(32); }),
            "EArgumentOutOfRangeException: TSetConvertor.ToSet: Invalid value(32) for SET "
            "TEmpAbsListOptions, must be less or equal to 31!");
  // A negative value is refused for this small set because its high bits have no elements, and it
  // gets the same message as one that is too large.
  EXPECT_EQ(MessageOf([] { TSetConvertor::ToSet<TEmpAbsListOptions>(-1); }),
            "EArgumentOutOfRangeException: TSetConvertor.ToSet: Invalid value(-1) for SET "
            "TEmpAbsListOptions, must be less or equal to 31!");
  EXPECT_EQ(MessageOf([] { TSetConvertor::ToSet<TEnumSet<TTriple>>(8); }),
            "EArgumentOutOfRangeException: TSetConvertor.ToSet: Invalid value(8) for SET set of "
            "TTriple, must be less or equal to 7!");
}

TEST(SetConvertorTest, MaximumFollowsTheElementCount) {
  EXPECT_EQ(TSetConvertor::FromSet(TSetConvertor::ToSet<TEnumSet<TFifteen>>(32767)), 32767);
  // 32768 is 2^15, the first bit past the fifteenth element.
  EXPECT_THROW(TSetConvertor::ToSet<TEnumSet<TFifteen>>(32768), rtl::EArgumentOutOfRangeException);
  // Thirty-two elements use every bit, the sign bit included.
  EXPECT_EQ(TSetConvertor::FromSet(TSetConvertor::ToSet<TEnumSet<TThirtyTwo>>(-1)), -1);
  // INT32_MIN has bit 31 alone set, which is the last of the 32 elements.
  EXPECT_TRUE(TSetConvertor::ToSet<TEnumSet<TThirtyTwo>>(INT32_MIN).Contains(TThirtyTwo::t31));
}

TEST(SetConvertorTest, RefusesWhatIsNoSetOrDoesNotFit) {
  // The value 1 would fit, but the type is refused for its size before the value matters.
  EXPECT_EQ(MessageOf([] { TSetConvertor::ToSet<TEnumSet<TThirtyThree>>(1); }),
            "EArgumentOutOfRangeException: TSetConvertor.ToSet: SET set of TThirtyThree cannot "
            "fit in an integer value");
  // The other direction is guarded as well: u32 needs bit 32, which an int32_t lacks.
  EXPECT_THROW(TSetConvertor::FromSet(TEnumSet<TThirtyThree>{TThirtyThree::u32}),
               rtl::EArgumentOutOfRangeException);
  const std::string not_a_set =
      "EInvalidOpException: TSetConvertor.ToSet: type \"Integer\" is not a set!";
  // Both directions raise the same text for a type that is no set, so one expected string serves
  // both calls.
  EXPECT_EQ(MessageOf([] { TSetConvertor::ToSet<int32_t>(1); }), not_a_set);
  EXPECT_EQ(MessageOf([] { TSetConvertor::FromSet<int32_t>(1); }), not_a_set);
}

TEST(EnumHelperTest, IntToEnumChecksTheRange) {
  // The sixteen ordinals 0 to 15 are all valid; 16 and -1 below are the nearest values outside.
  for (int32_t value = 0; value <= 15; ++value) {
    EXPECT_EQ(static_cast<int>(TEnumHelper::IntToEnum<TEmpAbsStatus>(value)), value);
  }
  EXPECT_EQ(MessageOf([] { TEnumHelper::IntToEnum<TEmpAbsStatus>(16); }),
            "ERangeError: TEnumHelper.IntToEnum: value \"16\" is not in range for type "
            "\"TEmpAbsStatus\"!");
  EXPECT_EQ(MessageOf([] { TEnumHelper::IntToEnum<TEmpAbsStatus>(-1); }),
            "ERangeError: TEnumHelper.IntToEnum: value \"-1\" is not in range for type "
            "\"TEmpAbsStatus\"!");
  // Zero would be in range for an enumeration, so the type itself is what is refused here.
  EXPECT_EQ(MessageOf([] { TEnumHelper::IntToEnum<double>(0); }),
            "EInvalidOpException: TEnumHelper.IntToEnum: type \"Double\" is not an enumeration!");
}

}  // namespace
}  // namespace kavet
