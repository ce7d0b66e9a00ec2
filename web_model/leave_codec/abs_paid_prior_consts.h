#pragma once
// The codec's constant tables; an index outside a table raises ERangeError.

#include <cstdint>
#include <string>

namespace kavet {

struct TAbsPaidPriorConsts {
  // 0: 63 positions of the full scale; 1: 16, 2: 8, 3: 4 earlier years.
  static uint8_t GetMaxPaidPrior(int Index);
  // 0: 2009 base year; 1: 2024; 2: 2016; 3: 2012; 4: 1998; 5: 1995.
  static uint16_t GetBoundaryYears(int Index);
  // 0: 10, 1: 50, 2: 61 (the postponed-days code).
  static uint8_t GetPostponedConsts(int Index);
  // The longest year list and the bits of a year mask.
  static constexpr uint8_t GetMaxMaskYears() { return 31; }
};

struct TAbsPaidPriorTexts {
  static std::string GetPaidPriorTexts(int Index);
};

}  // namespace kavet
