#pragma once
// The absence-year status block that the application server sends as a binary
// stream: 78 records of 40 bytes, little-endian, without gaps.

#include <array>
#include <cstdint>
#include <iosfwd>
#include <span>

namespace kavet {

struct TAbsentYearStatus {
  int32_t AbsSumId = 0;  // offset 0
  int32_t AbsSumNo = 0;  // offset 4
  double AvDays = 0;     // offset 8
  double UsedDays = 0;   // offset 16
  double PaidDays = 0;   // offset 24
  double DaySum = 0;     // offset 32
};

constexpr size_t kAbsentYearStatusSize = 40;
constexpr size_t kAbsentYearStatusCount = 78;
constexpr size_t kAbsentYearStatusBlockSize = kAbsentYearStatusSize * kAbsentYearStatusCount;

using TAbsentYearStatusArray = std::array<TAbsentYearStatus, kAbsentYearStatusCount>;

// Clears the block, then reads up to 3120 bytes from the stream's current
// position into it; returns the number of bytes read. A short stream fills
// the block's first bytes and leaves the rest zero.
size_t ReadAbsentYearStatus(TAbsentYearStatusArray& Block, std::istream& Stream);
size_t ReadAbsentYearStatus(TAbsentYearStatusArray& Block, std::span<const uint8_t> Bytes);

}  // namespace kavet
