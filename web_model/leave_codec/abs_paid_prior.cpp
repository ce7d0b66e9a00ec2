/*
 * Converts paid prior-year positions between arrays, comma-separated text and a packed 32-bit
 * value, and builds the year lists and masks that go with them. A position counts down from the
 * array length: in the full form 63 is the year itself, 62 the year before. Shorter arrays of 16,
 * 8 or 4 entries are brought to a longer scale by adding the difference in length and then filling
 * the tail down to 1. GetPaidPriorYearCount decides how many years each list covers.
 */
#include "web_model/leave_codec/abs_paid_prior.h"

#include <algorithm>
#include <string_view>

#include "core/helpers/number_text.h"
#include "core/helpers/text_split.h"
#include "platform/rtl/format.h"
#include "web_model/leave_codec/abs_paid_prior_consts.h"

namespace kavet {

namespace {

using Consts = TAbsPaidPriorConsts;

size_t FullLength() { return Consts::GetMaxPaidPrior(0); }

bool IsShortLength(size_t length) {
  return length == Consts::GetMaxPaidPrior(1) || length == Consts::GetMaxPaidPrior(2) ||
         length == Consts::GetMaxPaidPrior(3);
}

[[noreturn]] void RaiseUnexpectedSize() {
  throw EAbsPaidPriorException(rtl::Format(
      "Buffer size is different from expected (%d), (%d) or (%d)", Consts::GetMaxPaidPrior(1),
      Consts::GetMaxPaidPrior(2), Consts::GetMaxPaidPrior(3)));
}

// Only the 4-entry form fits in 32 bits (4 bits an entry from bit 31 down,
// bits 15 to 0 left zero); the 16- and 8-entry forms would need shifts of 32
// bits and more, so they are refused rather than packed into overlapping bits.
constexpr size_t kPackedEntries = 4;
constexpr int kPackedBase = 8;
constexpr int kPackedWidth = 4;
constexpr uint32_t kPackedMask = 15;

// Entry 0 takes the highest four bits: (8 - 0 - 1) * 4 = 28. Entry 3 gets shift 16, which leaves
// the low 16 bits free.
int PackedShift(size_t entry) { return (kPackedBase - static_cast<int>(entry) - 1) * kPackedWidth; }

void FillDefault(TPaidPriorPositions& positions) {
  for (size_t i = 0; i < positions.size(); ++i) {
    positions[i] = static_cast<uint8_t>(FullLength() - i);
  }
}

// k counts years back from year. The list is cleared first, so with append each item lands at the
// end and the newest year leads; without it each goes to the front and the oldest leads. For 2024
// and 2023 that gives 2024, 2023 or 2023, 2024. tag_of sees the same k in both orders, so a year's
// tag doesn't depend on its place.
template <class TTagRule>
void FillList(TTaggedStringList& list, uint16_t year, bool append, const std::string& format,
              TTagRule tag_of, bool trimmed, uint8_t count) {
  list.clear();
  for (int k = 0; k < count; ++k) {
    TTaggedString item{rtl::Format(format, static_cast<int>(year) - k), tag_of(k)};
    list.insert(append ? list.begin() + k : list.begin(), std::move(item));
  }
  // The oldest years go, the newest stay.
  while (trimmed && list.size() > Consts::GetMaxMaskYears()) {
    list.erase(append ? list.end() - 1 : list.begin());
  }
}

// 63 - value, wrapping at the 32-bit limits rather than overflowing.
int32_t FromFullLength(int32_t value) {
  return static_cast<int32_t>(static_cast<int64_t>(FullLength()) - value);
}

}  // namespace

// Gives 63, 62, ... 1 and sets the length that TextToPositions requires.
void TAbsPaidPrior::InitPositions(TPaidPriorPositions& Positions) {
  Positions.resize(FullLength());
  FillDefault(Positions);
}

void TAbsPaidPrior::FillYearList(TTaggedStringList& List, uint16_t Year, bool Append) {
  FillList(
      List, Year, Append, TAbsPaidPriorTexts::GetPaidPriorTexts(3),
      [](int k) { return int64_t{k}; }, true, GetPaidPriorYearCount(Year, false));
}

// The tags are positions on the full scale: 63 for Year, 62 for the year before. Not trimmed to
// 31, since the count stops at 63 and the lowest tag is then 1.
void TAbsPaidPrior::FillPaidLeaveYearList(TTaggedStringList& List, uint16_t Year, bool Append) {
  FillList(
      List, Year, Append, TAbsPaidPriorTexts::GetPaidPriorTexts(0),
      [](int k) { return static_cast<int64_t>(FullLength()) - k; }, false,
      GetPaidPriorYearCount(Year, false));
}

void TAbsPaidPrior::FillYearMaskList(TTaggedStringList& List, uint16_t Year, bool Append) {
  // Before trimming k can reach 62, so the shift needs 64 bits; the kept items use bits 0 to 30,
  // the range MaskToYears reads.
  FillList(
      List, Year, Append, TAbsPaidPriorTexts::GetPaidPriorTexts(3),
      [](int k) { return int64_t{1} << k; }, true, GetPaidPriorYearCount(Year, false));
}

std::string TAbsPaidPrior::PositionsToText(const TPaidPriorPositions& Positions) {
  if (Positions.size() != FullLength()) return {};
  std::string text;
  for (size_t i = 0; i < Positions.size(); ++i) {
    if (i > 0) text += ',';
    text += std::to_string(Positions[i]);
  }
  return text;
}

// Entries must be 0 to 15, because a larger one would run into its neighbour's bits. {4, 3, 2, 1}
// packs to 0x43210000. The low 16 bits of a packed value are zero, so -1 can't be mistaken for
// one.
int32_t TAbsPaidPrior::PackPositions(const TPaidPriorPositions& Positions) {
  if (Positions.size() != kPackedEntries) return -1;
  uint32_t packed = 0;
  for (size_t i = 0; i < Positions.size(); ++i) {
    packed += static_cast<uint32_t>(Positions[i]) << PackedShift(i);
  }
  return static_cast<int32_t>(packed);
}

std::string TAbsPaidPrior::PositionsToYearsText(const TPaidPriorPositions& Positions,
                                                rtl::TDateTime Date) {
  const int year = rtl::DecodeDateTime(Date).year;
  std::string text;
  for (size_t i = 0; i < Positions.size(); ++i) {
    if (i > 0) text += ',';
    // With a date in 2024, position 63 gives 2024 and 62 gives 2023. Positions must be on the full
    // scale; a short array needs ExpandPositions first.
    text += std::to_string(year - (static_cast<int>(FullLength()) - Positions[i]));
  }
  return text;
}

void TAbsPaidPrior::TextToPositions(const std::string& Text, TPaidPriorPositions& Positions) {
  if (Text.empty() || Positions.size() != FullLength()) return;
  const auto parts = SplitText(Text, ",");
  const auto zeros = static_cast<size_t>(std::count(Text.begin(), Text.end(), '0'));
  // As many '0' characters as parts, as in "0,0,0,0", selects the default order. This runs before
  // the length check, so a single "0" is accepted too.
  if (parts.size() == zeros) {
    FillDefault(Positions);
    return;
  }
  if (parts.size() != FullLength() && !IsShortLength(parts.size())) RaiseUnexpectedSize();

  // Every part is read before an entry changes, so a part that is not a
  // number leaves the array as it was.
  // Only the low 8 bits of each sum are kept, so the sums are made in
  // unsigned arithmetic: a part near the integer limit wraps, not overflows.
  const auto widen_by = static_cast<uint32_t>(FullLength() - parts.size());
  std::vector<uint8_t> values;
  values.reserve(FullLength());
  for (auto part : parts) {
    values.push_back(static_cast<uint8_t>(static_cast<uint32_t>(StrToInt(part)) + widen_by));
  }
  for (size_t j = parts.size(); j < FullLength(); ++j) {
    values.push_back(static_cast<uint8_t>(FullLength() - j));
  }
  std::copy(values.begin(), values.end(), Positions.begin());
}

// The inverse of PackPositions. The length is taken from Positions, so the caller sizes it to 4
// beforehand.
void TAbsPaidPrior::UnpackPositions(int32_t Value, TPaidPriorPositions& Positions) {
  if (!IsShortLength(Positions.size())) {
    throw EAbsPaidPriorException(
        rtl::Format("Buffer size is different from allowed: %d", Consts::GetMaxPaidPrior(0)));
  }
  if (Positions.size() != kPackedEntries) {
    throw EAbsPaidPriorException(rtl::Format(
        "Packed positions of %d entries do not fit in a 32-bit value", Positions.size()));
  }
  const auto bits = static_cast<uint32_t>(Value);
  for (size_t i = 0; i < Positions.size(); ++i) {
    Positions[i] = static_cast<uint8_t>((bits >> PackedShift(i)) & kPackedMask);
  }
}

void TAbsPaidPrior::ExpandPositions(TPaidPriorPositions& Positions, uint8_t NewLength) {
  const size_t length = Positions.size();
  if (length == FullLength()) return;
  if (!IsShortLength(length)) RaiseUnexpectedSize();
  // Zero asks for the full length. {4, 3, 2, 1} expanded to 8 is raised by 4 to 8, 7, 6, 5 and
  // continued with 4, 3, 2, 1.
  const size_t new_length = NewLength == 0 ? FullLength() : NewLength;
  if (new_length < length) {
    throw EAbsPaidPriorException(
        rtl::Format("New buffer size (%d) is below the current size (%d)", new_length, length));
  }
  const auto widen_by = static_cast<uint8_t>(new_length - length);
  Positions.resize(new_length);
  for (size_t i = 0; i < length; ++i) {
    Positions[i] = static_cast<uint8_t>(Positions[i] + widen_by);
  }
  for (size_t j = length; j < new_length; ++j) {
    Positions[j] = static_cast<uint8_t>(new_length - j);
  }
}

std::string TAbsPaidPrior::NormalizePositionsText(const std::string& Text) {
  if (Text.empty()) return {};
  // Must have 63 entries, or TextToPositions would return without reading the text.
  TPaidPriorPositions positions(FullLength(), 0);
  TextToPositions(Text, positions);
  return PositionsToText(positions);
}

void TAbsPaidPrior::DecodePostponedCode(int32_t Code, int32_t& Days, int32_t& YearPart) {
  Days = 0;
  YearPart = 0;
  const int32_t per_year = Consts::GetPostponedConsts(1);
  const int32_t years = Consts::GetPostponedConsts(2);
  const int32_t spare = Consts::GetPostponedConsts(0);
  // The highest valid code is 50 * 61 + 10 = 3060. Code 125 gives 25 days and year part 2; 3061
  // leaves both at 0. Testing Code >= 1 first keeps the subtraction from overflowing on very
  // negative codes.
  if (Code >= 1 && Code - per_year * years <= spare) {
    Days = Code % per_year;
    YearPart = Code / per_year;
  }
}

int32_t TAbsPaidPrior::GetDaysFromValue(int32_t Days, int32_t /*YearPart*/) { return Days; }

// Index 0 stands for the year count, other indexes for 63 - Index: for 2024, index 0 gives 16 and
// index 5 gives 58. PositionToIndex applies the same special case in reverse.
int32_t TAbsPaidPrior::IndexToPosition(uint16_t Year, int32_t Index) {
  if (Index == 0) return GetPaidPriorYearCount(Year, false);
  return FromFullLength(Index);
}

int32_t TAbsPaidPrior::PositionToIndex(uint16_t Year, int32_t Position) {
  if (Position == GetPaidPriorYearCount(Year, false)) return 0;
  return FromFullLength(Position);
}

uint8_t TAbsPaidPrior::GetPaidPriorYearCount(uint16_t Year, bool Limit) {
  if (Year >= Consts::GetBoundaryYears(1)) {
    // 2024 gives 2024 - 2009 + 1 = 16. The cap is applied before the cast to 8 bits, so a far year
    // ends at 63 or 31 instead of wrapping.
    const int count = Year - Consts::GetBoundaryYears(0) + 1;
    const int cap = Limit ? Consts::GetMaxMaskYears() : Consts::GetMaxPaidPrior(0);
    return static_cast<uint8_t>(std::min(count, cap));
  }
  // The boundaries are tested from newest to oldest, so the order matters: 2016 to 2023 give 16,
  // 2012 to 2015 give 8, 1998 to 2011 give 4, and 1997 gives 3.
  if (Year >= Consts::GetBoundaryYears(2)) return Consts::GetMaxPaidPrior(1);
  if (Year >= Consts::GetBoundaryYears(3)) return Consts::GetMaxPaidPrior(2);
  if (Year >= Consts::GetBoundaryYears(4)) return Consts::GetMaxPaidPrior(3);
  if (Year >= Consts::GetBoundaryYears(5)) {
    return static_cast<uint8_t>(Year - Consts::GetBoundaryYears(5) + 1);
  }
  return 1;
}

void TAbsPaidPrior::MaskToYears(uint16_t Year, std::vector<uint16_t>& Years, int64_t Mask) {
  Years.clear();
  Years.reserve(Consts::GetMaxMaskYears());
  // Runs from the highest bit down, so the oldest year comes first: mask 5 for 2024 gives 2022,
  // 2024. Bits above 30 are ignored.
  for (int bit = Consts::GetMaxMaskYears() - 1; bit >= 0; --bit) {
    if ((static_cast<uint64_t>(Mask) >> bit) & 1) {
      Years.push_back(static_cast<uint16_t>(Year - bit));
    }
  }
}

// Code 125 gives 25; a code outside 1 to 3060 gives 0.
int32_t TAbsPaidPrior::GetPostponedDays(int32_t Code) {
  int32_t days = 0;
  int32_t year_part = 0;
  DecodePostponedCode(Code, days, year_part);
  return GetDaysFromValue(days, year_part);
}

void RegisterAbsPaidPrior(TKavetContainer& Container) {
  Container.RegisterType<IAbsPaidPrior, TAbsPaidPrior>(TLifetime::Singleton);
}

}  // namespace kavet
