/*
 * Checks the codec that converts between calendar years, list indexes, positions from 63 down to
 * 1, and their text, packed and bit mask forms. The full array has 63 entries; shorter forms of 4,
 * 8 or 16 are widened to it by raising their entries and filling in the lower positions. Most
 * tests call a fresh codec directly and look both at the result and at what a refused call leaves
 * in the caller's array. The last one obtains the codec through the container, which is
 * process-wide state and has to be cleared afterwards.
 */
#include "web_model/leave_codec/abs_paid_prior.h"

#include <gtest/gtest.h>

#include "core/di/kavet_resolver.h"
#include "core/helpers/helper_exceptions.h"
#include "tests/core/helpers/test_messages.h"
#include "web_model/leave_codec/abs_paid_prior_consts.h"

namespace kavet {
namespace {

// The array goes in empty and comes back with its 63 entries, so InitPositions sets the size as
// well as the values.
TPaidPriorPositions DefaultPositions() {
  TPaidPriorPositions positions;
  TAbsPaidPrior().InitPositions(positions);
  return positions;
}

// Builds the expected text without the codec, so an error there cannot hide in both sides of a
// comparison. DescendingList(3, 1) is "3,2,1".
std::string DescendingList(int from, int to) {
  std::string text;
  for (int v = from; v >= to; --v) text += (text.empty() ? "" : ",") + std::to_string(v);
  return text;
}

using testing_support::MessageOf;

// The test framework makes a new fixture, and with it a new codec, for each test.
class AbsPaidPriorTest : public ::testing::Test {
 protected:
  TAbsPaidPrior codec;
};

// The count grows in steps, 1, 2, 3, 4, 8 and 16, up to 2024. After that it is the year minus
// 2008: 2025 gives 17 and 2040 gives 32. It stops at 63, as 2072 shows, or at 31 when the limit is
// asked for.
TEST_F(AbsPaidPriorTest, YearCountFollowsTheBoundaryYears) {
  struct Case {
    uint16_t year;
    bool limit;
    int count;
  } cases[] = {{1990, false, 1},  {1995, false, 1}, {1996, false, 2},  {1997, false, 3},
               {1998, false, 4},  {2011, false, 4}, {2012, false, 8},  {2015, false, 8},
               {2016, false, 16}, {2023, true, 16}, {2024, false, 16}, {2024, true, 16},
               {2025, false, 17}, {2040, true, 31}, {2040, false, 32}, {2072, false, 63},
               {2100, true, 31}};
  for (const auto& c : cases) {
    EXPECT_EQ(codec.GetPaidPriorYearCount(c.year, c.limit), c.count)
        << c.year << (c.limit ? " limited" : "");
  }
}

// A code is the year part times 50 plus the days: 123 is 2 * 50 + 23, and 3060 is 61 * 50 + 10.
// Codes below 0 or above 3060 give zero for both.
TEST_F(AbsPaidPriorTest, PostponedCodeHoldsDaysAndYearPart) {
  struct Case {
    int32_t code, days, year_part;
  } cases[] = {{0, 0, 0},  {-1, 0, 0},   {-3060, 0, 0},  {49, 49, 0},
               {50, 0, 1}, {123, 23, 2}, {3060, 10, 61}, {3061, 0, 0}};
  for (const auto& c : cases) {
    // Starting from -1 shows that a refused code really writes zeros and does not just leave the
    // outputs alone.
    int32_t days = -1, year_part = -1;
    codec.DecodePostponedCode(c.code, days, year_part);
    EXPECT_EQ(days, c.days) << c.code;
    EXPECT_EQ(year_part, c.year_part) << c.code;
    EXPECT_EQ(codec.GetPostponedDays(c.code), c.days) << c.code;
  }
}

// The same years get three kinds of tag: the distance from the newest year, that distance as a bit
// (2023 is two back, so 1 << 2 = 4), or the position counted down from 63 (2005 is 15 back, so
// 48). Old entries such as "stale" are dropped.
TEST_F(AbsPaidPriorTest, YearListsRunBothWaysWithTheirTags) {
  TTaggedStringList list{{"stale", 99}};
  codec.FillYearList(list, 2025, true);
  ASSERT_EQ(list.size(), 17u);
  for (int k = 0; k < 17; ++k) {
    EXPECT_EQ(list[k], (TTaggedString{std::to_string(2025 - k), k}));
  }
  TTaggedStringList reversed;
  codec.FillYearList(reversed, 2025, false);
  // The flag changes only the order; each year keeps its tag.
  EXPECT_EQ(TTaggedStringList(list.rbegin(), list.rend()), reversed);

  codec.FillYearMaskList(list, 2025, true);
  ASSERT_EQ(list.size(), 17u);
  EXPECT_EQ(list[0], (TTaggedString{"2025", 1}));
  EXPECT_EQ(list[2], (TTaggedString{"2023", 4}));
  EXPECT_EQ(list[16], (TTaggedString{"2009", 1 << 16}));

  codec.FillPaidLeaveYearList(list, 2020, true);
  ASSERT_EQ(list.size(), 16u);
  EXPECT_EQ(list.front(), (TTaggedString{"Платен отпуск за 2020", 63}));
  EXPECT_EQ(list.back(), (TTaggedString{"Платен отпуск за 2005", 48}));
}

TEST_F(AbsPaidPriorTest, LongYearListsKeepTheNewestThirtyOne) {
  // 2045 counts 37 years; the year and mask lists keep 2045 down to 2015.
  for (bool append : {true, false}) {
    TTaggedStringList years, masks, paid;
    codec.FillYearList(years, 2045, append);
    codec.FillYearMaskList(masks, 2045, append);
    codec.FillPaidLeaveYearList(paid, 2045, append);
    ASSERT_EQ(years.size(), 31u);
    ASSERT_EQ(masks.size(), 31u);
    // The paid leave list is not cut to 31; it keeps all 37 years, 2045 - 2008.
    EXPECT_EQ(paid.size(), 37u);
    const auto& newest = append ? years.front() : years.back();
    const auto& oldest = append ? years.back() : years.front();
    EXPECT_EQ(newest, (TTaggedString{"2045", 0}));
    EXPECT_EQ(oldest, (TTaggedString{"2015", 30}));
    EXPECT_EQ((append ? masks.back() : masks.front()).Tag, int64_t{1} << 30);
  }
}

// Index 5 and position 58 are 63 minus each other. Index 0 does not follow that rule: it pairs
// with 17, the year count of 2025.
TEST_F(AbsPaidPriorTest, IndexAndPositionConvert) {
  EXPECT_EQ(codec.IndexToPosition(2025, 0), 17);
  EXPECT_EQ(codec.IndexToPosition(2025, 5), 58);
  EXPECT_EQ(codec.PositionToIndex(2025, 17), 0);
  EXPECT_EQ(codec.PositionToIndex(2025, 58), 5);
  // Values at the integer limits wrap as 32-bit arithmetic does.
  EXPECT_EQ(codec.IndexToPosition(2025, INT32_MIN), INT32_MIN + 63);
  EXPECT_EQ(codec.PositionToIndex(2025, INT32_MIN), INT32_MIN + 63);
  EXPECT_EQ(codec.PositionToIndex(2025, INT32_MAX), 63 - INT32_MAX);
}

TEST_F(AbsPaidPriorTest, PositionsAsText) {
  const auto defaults = DefaultPositions();
  ASSERT_EQ(defaults.size(), 63u);
  EXPECT_EQ(codec.PositionsToText(defaults), DescendingList(63, 1));
  // An array of 62 entries gives empty text, not a shortened list.
  EXPECT_EQ(codec.PositionsToText(TPaidPriorPositions(62, 1)), "");
  EXPECT_EQ(codec.PositionsToYearsText(defaults, rtl::EncodeDate(2025, 6, 30)),
            DescendingList(2025, 1963));
  EXPECT_EQ(codec.PositionsToYearsText({}, rtl::EncodeDate(2025, 6, 30)), "");
  // Unlike PositionsToText, the years form accepts a short array. Position 63 is the year of the
  // date, and each step down is a year earlier: 60 is 2025 - 3 = 2022.
  EXPECT_EQ(codec.PositionsToYearsText({63, 60}, rtl::EncodeDate(2025, 1, 1)), "2025,2022");
}

// Four parts are each raised by 63 - 4 = 59, so "1,2,3,4" starts 60,61,62,63, and 59 down to 1
// follow. An entry keeps only the low 8 bits, so 300 becomes 300 - 256 = 44.
TEST_F(AbsPaidPriorTest, TextToPositionsWidensShortForms) {
  const std::string sixteen = DescendingList(16, 1);
  struct Case {
    std::string text;
    std::string expected;
  } cases[] = {
      {"0,0,0,0", DescendingList(63, 1)},
      {"10,20", DescendingList(63, 1)},  // as many "0" characters as parts
      {"4,3,2,1", DescendingList(63, 1)},
      {"1,2,3,4", "60,61,62,63," + DescendingList(59, 1)},
      {sixteen, DescendingList(63, 1)},
      {"8,7,6,5,4,3,2,1", DescendingList(63, 1)},
      {DescendingList(63, 2) + ",300", DescendingList(63, 2) + ",44"},  // low 8 bits
      // Widening a part at the integer limits wraps: 2147483647 + 59 keeps 58.
      {"2147483647,-2147483648,2,1", "58,59,61,60," + DescendingList(59, 1)},
  };
  for (const auto& c : cases) {
    TPaidPriorPositions positions(63, 0);
    codec.TextToPositions(c.text, positions);
    EXPECT_EQ(codec.PositionsToText(positions), c.expected) << c.text;
  }
  EXPECT_EQ(codec.NormalizePositionsText("4,3,2,1"), DescendingList(63, 1));
  EXPECT_EQ(codec.NormalizePositionsText("0,0,0,0"), DescendingList(63, 1));
  EXPECT_EQ(codec.NormalizePositionsText(""), "");
}

// All parts are converted before the array is written, so a failure leaves it as it was. The value
// 7 in every entry would expose a partial write.
TEST_F(AbsPaidPriorTest, TextToPositionsRefusesBadTextAndKeepsTheArray) {
  const TPaidPriorPositions untouched(63, 7);
  auto positions = untouched;
  EXPECT_EQ(MessageOf([&] { codec.TextToPositions("1,2,3", positions); }),
            "EAbsPaidPriorException: Buffer size is different from expected (16), (8) or (4)");
  EXPECT_EQ(positions, untouched);

  // A part that is not a number fails before any entry changes.
  EXPECT_THROW(codec.TextToPositions("4,3,x,1", positions), rtl::EConvertError);
  // The list has the full 63 parts, so the blank after the 2 is the only thing wrong with it.
  EXPECT_THROW(codec.TextToPositions(DescendingList(63, 3) + ",2 ,1", positions),
               rtl::EConvertError);
  EXPECT_EQ(positions, untouched);

  codec.TextToPositions("", positions);
  EXPECT_EQ(positions, untouched);
  // The target must already be full size. A shorter one is left alone without an error, even for
  // valid text.
  TPaidPriorPositions short_array(4, 9);
  codec.TextToPositions("4,3,2,1", short_array);
  EXPECT_EQ(short_array, TPaidPriorPositions(4, 9));
}

// Going from 4 to 8 raises each entry by 4 and appends 4 down to 1. A target of 0 means the full
// 63.
TEST_F(AbsPaidPriorTest, ExpandPositions) {
  TPaidPriorPositions positions{4, 3, 2, 1};
  codec.ExpandPositions(positions, 8);
  EXPECT_EQ(positions, (TPaidPriorPositions{8, 7, 6, 5, 4, 3, 2, 1}));
  codec.ExpandPositions(positions, 0);
  EXPECT_EQ(positions, DefaultPositions());
  codec.ExpandPositions(positions, 16);  // a full array stays as it is
  EXPECT_EQ(positions, DefaultPositions());

  TPaidPriorPositions odd{1, 2, 3, 4, 5};
  EXPECT_EQ(MessageOf([&] { codec.ExpandPositions(odd, 0); }),
            "EAbsPaidPriorException: Buffer size is different from expected (16), (8) or (4)");
  TPaidPriorPositions eight(8, 1);
  // Expanding cannot shrink: a target below the current size throws and leaves the array alone.
  EXPECT_THROW(codec.ExpandPositions(eight, 4), EAbsPaidPriorException);
  EXPECT_EQ(eight, TPaidPriorPositions(8, 1));
}

// Each entry takes four bits, starting from the top of the 32, so the first is shifted by 28 and
// the fourth by 16.
TEST_F(AbsPaidPriorTest, PackAndUnpackTheFourEntryForm) {
  const TPaidPriorPositions four{1, 2, 3, 4};
  const int32_t packed = codec.PackPositions(four);
  EXPECT_EQ(packed, (1 << 28) + (2 << 24) + (3 << 20) + (4 << 16));
  // The caller's array must already have four entries; UnpackPositions checks the size instead of
  // setting it.
  TPaidPriorPositions unpacked(4, 0);
  codec.UnpackPositions(packed, unpacked);
  EXPECT_EQ(unpacked, four);

  // 15 fills its four bits, and in the first entry it sets the sign bit. Unpacking must not let
  // that sign spread into the value.
  const TPaidPriorPositions high{15, 14, 13, 12};
  codec.UnpackPositions(codec.PackPositions(high), unpacked);
  EXPECT_EQ(unpacked, high);

  // Packing reports an unsupported size by returning -1, whereas unpacking throws.
  EXPECT_EQ(codec.PackPositions(DefaultPositions()), -1);
  EXPECT_EQ(codec.PackPositions({}), -1);
  // The 16- and 8-entry forms cannot be held in 32 bits.
  EXPECT_EQ(codec.PackPositions(TPaidPriorPositions(16, 1)), -1);
  TPaidPriorPositions sixteen(16, 1);
  EXPECT_THROW(codec.UnpackPositions(packed, sixteen), EAbsPaidPriorException);

  auto full = DefaultPositions();
  EXPECT_EQ(MessageOf([&] { codec.UnpackPositions(packed, full); }),
            "EAbsPaidPriorException: Buffer size is different from allowed: 63");
  EXPECT_EQ(full, DefaultPositions());
}

// Bit n stands for the year n before the given one, and the years come out oldest first: bits 0
// and 2 give 2023 and 2025. Bits 31 and 63 are ignored, and earlier contents of the vector are
// replaced.
TEST_F(AbsPaidPriorTest, MaskToYearsReadsBitsZeroToThirty) {
  std::vector<uint16_t> years{1, 2, 3};
  codec.MaskToYears(2025, years, 0b101);
  EXPECT_EQ(years, (std::vector<uint16_t>{2023, 2025}));
  codec.MaskToYears(2025, years, (int64_t{1} << 30) | (int64_t{1} << 31) | (int64_t{1} << 63));
  EXPECT_EQ(years, (std::vector<uint16_t>{1995}));
}

TEST_F(AbsPaidPriorTest, ConstantTablesRejectUnknownIndexes) {
  EXPECT_EQ(TAbsPaidPriorConsts::GetMaxPaidPrior(3), 4);
  EXPECT_EQ(TAbsPaidPriorConsts::GetBoundaryYears(5), 1995);
  EXPECT_EQ(TAbsPaidPriorConsts::GetPostponedConsts(2), 61);
  // The text is returned as a pattern, with its %d still to be filled in.
  EXPECT_EQ(TAbsPaidPriorTexts::GetPaidPriorTexts(1), "Отложени дни за %dг.");
  EXPECT_EQ(MessageOf([] { TAbsPaidPriorConsts::GetMaxPaidPrior(4); }),
            "ERangeError: TAbsPaidPriorConsts.GetMaxPaidPrior(): Invalid property index (4)!");
  EXPECT_EQ(MessageOf([] { TAbsPaidPriorConsts::GetBoundaryYears(-1); }),
            "ERangeError: TAbsPaidPriorConsts.GetBoundaryYears(): Invalid property index (-1)!");
  EXPECT_EQ(MessageOf([] { TAbsPaidPriorConsts::GetPostponedConsts(3); }),
            "ERangeError: TAbsPaidPriorConsts.GetPostponedConsts(): Invalid property index (3)!");
  EXPECT_EQ(MessageOf([] { TAbsPaidPriorTexts::GetPaidPriorTexts(4); }),
            "ERangeError: TAbsPaidPriorTexts.GetPaidPriorTexts(): Invalid property index (4)!");
}

// The order matters: register, build the container, then install it, since GetResolver works on
// the installed one.
TEST(AbsPaidPriorRegistrationTest, ResolvedByInterfaceAsOneProcessWideObject) {
  auto container = std::make_shared<TKavetContainer>();
  RegisterAbsPaidPrior(*container);
  container->Build();
  TKavetDI::SetContainer(container);

  auto codec = GetResolver()->Resolve<IAbsPaidPrior>();
  ASSERT_NE(codec, nullptr);
  EXPECT_EQ(codec->GetPaidPriorYearCount(2040, true), 31);
  // Two resolves must give the same object, not merely equal ones.
  EXPECT_EQ(codec, GetResolver()->Resolve<IAbsPaidPrior>());
  // Takes the container out of the process-wide slot, so a later test does not resolve from it.
  TKavetDI::Clear();
}

}  // namespace
}  // namespace kavet
