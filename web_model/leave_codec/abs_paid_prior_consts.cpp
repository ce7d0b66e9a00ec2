/*
 * Keeps the codec's numbers and texts in tables private to this unit and gives them out by index.
 * The four accessors share one range check, which raises instead of reading past a table.
 */
#include "web_model/leave_codec/abs_paid_prior_consts.h"

#include <array>

#include "core/helpers/helper_exceptions.h"
#include "platform/rtl/format.h"

namespace kavet {

namespace {

// N comes from the table, so the accepted range follows its size: index 3 is the last one for four
// entries. The message needs one %d for the index.
template <class T, size_t N>
T Lookup(const std::array<T, N>& table, int index, const char* message) {
  if (index < 0 || static_cast<size_t>(index) >= N) {
    throw ERangeError(rtl::Format(message, index));
  }
  return table[static_cast<size_t>(index)];
}

constexpr std::array<uint8_t, 4> kMaxPaidPrior = {63, 16, 8, 4};
constexpr std::array<uint16_t, 6> kBoundaryYears = {2009, 2024, 2016, 2012, 1998, 1995};
constexpr std::array<uint8_t, 3> kPostponedConsts = {10, 50, 61};
// Unlike the constexpr tables, these strings are built at start-up, so static initialisers in
// other units must not depend on them.
const std::array<std::string, 4> kPaidPriorTexts = {"Платен отпуск за %d", "Отложени дни за %dг.",
                                                    "Отложени дни", "%d"};

}  // namespace

uint8_t TAbsPaidPriorConsts::GetMaxPaidPrior(int Index) {
  return Lookup(kMaxPaidPrior, Index,
                "TAbsPaidPriorConsts.GetMaxPaidPrior(): Invalid property index (%d)!");
}

uint16_t TAbsPaidPriorConsts::GetBoundaryYears(int Index) {
  return Lookup(kBoundaryYears, Index,
                "TAbsPaidPriorConsts.GetBoundaryYears(): Invalid property index (%d)!");
}

uint8_t TAbsPaidPriorConsts::GetPostponedConsts(int Index) {
  return Lookup(kPostponedConsts, Index,
                "TAbsPaidPriorConsts.GetPostponedConsts(): Invalid property index (%d)!");
}

std::string TAbsPaidPriorTexts::GetPaidPriorTexts(int Index) {
  return Lookup(kPaidPriorTexts, Index,
                "TAbsPaidPriorTexts.GetPaidPriorTexts(): Invalid property index (%d)!");
}

}  // namespace kavet
