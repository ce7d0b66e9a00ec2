#include "core/shared/absent_year_status.h"

#include <algorithm>
#include <bit>
#include <istream>

namespace kavet {

namespace {

uint64_t LittleEndian(const uint8_t* bytes, size_t size) {
  uint64_t value = 0;
  for (size_t i = size; i-- > 0;) value = value << 8 | bytes[i];
  return value;
}

// Decodes the 3120 bytes field by field, so that the layout does not depend
// on the host's byte order or padding.
void Decode(const std::array<uint8_t, kAbsentYearStatusBlockSize>& raw,
            TAbsentYearStatusArray& block) {
  for (size_t i = 0; i < block.size(); ++i) {
    const uint8_t* record = raw.data() + i * kAbsentYearStatusSize;
    TAbsentYearStatus& status = block[i];
    status.AbsSumId = static_cast<int32_t>(LittleEndian(record, 4));
    status.AbsSumNo = static_cast<int32_t>(LittleEndian(record + 4, 4));
    status.AvDays = std::bit_cast<double>(LittleEndian(record + 8, 8));
    status.UsedDays = std::bit_cast<double>(LittleEndian(record + 16, 8));
    status.PaidDays = std::bit_cast<double>(LittleEndian(record + 24, 8));
    status.DaySum = std::bit_cast<double>(LittleEndian(record + 32, 8));
  }
}

}  // namespace

size_t ReadAbsentYearStatus(TAbsentYearStatusArray& Block, std::span<const uint8_t> Bytes) {
  std::array<uint8_t, kAbsentYearStatusBlockSize> raw{};
  const size_t count = std::min(Bytes.size(), raw.size());
  std::copy_n(Bytes.begin(), count, raw.begin());
  Decode(raw, Block);
  return count;
}

size_t ReadAbsentYearStatus(TAbsentYearStatusArray& Block, std::istream& Stream) {
  std::array<uint8_t, kAbsentYearStatusBlockSize> raw{};
  Stream.read(reinterpret_cast<char*>(raw.data()), static_cast<std::streamsize>(raw.size()));
  const auto count = static_cast<size_t>(std::max<std::streamsize>(Stream.gcount(), 0));
  // A short stream is not an error: what it held is the block's start.
  if (Stream.eof()) Stream.clear(Stream.rdstate() & ~(std::ios::eofbit | std::ios::failbit));
  Decode(raw, Block);
  return count;
}

}  // namespace kavet
