/*
 * Checks that a fixed block of 78 records is decoded from a stream or from a byte span.
 * ServerBlock builds the bytes with PutLE, giving each record values derived from its index, and
 * ExpectRecord recomputes those values after the read. A record takes 2 * 4 + 4 * 8 = 40 bytes, so
 * the block takes 78 * 40 = 3120.
 */
#include "core/shared/absent_year_status.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <sstream>
#include <vector>

namespace kavet {
namespace {

void PutLE(std::vector<uint8_t>& out, uint64_t value, int size) {
  // Emits the lowest byte first: 0x0102 with size 4 becomes 02 01 00 00.
  for (int i = 0; i < size; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The block as the server writes it: record i holds i+1, -(i+1), and i + 0.25,
// 0.5, 0.75, 1.0.
std::vector<uint8_t> ServerBlock(size_t extra = 0) {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 78; ++i) {
    PutLE(bytes, static_cast<uint32_t>(i + 1), 4);
    PutLE(bytes, static_cast<uint32_t>(-(i + 1)), 4);
    for (double d : {i + 0.25, i + 0.5, i + 0.75, i + 1.0}) {
      PutLE(bytes, std::bit_cast<uint64_t>(d), 8);
    }
  }
  // Filler after the block, with a value that would stand out if it were decoded.
  bytes.resize(bytes.size() + extra, 0xEE);
  return bytes;
}

void ExpectRecord(const TAbsentYearStatus& s, int i) {
  // Exact comparison of doubles works here because quarters have an exact binary form.
  EXPECT_EQ(s.AbsSumId, i + 1);
  EXPECT_EQ(s.AbsSumNo, -(i + 1));
  EXPECT_EQ(s.AvDays, i + 0.25);
  EXPECT_EQ(s.UsedDays, i + 0.5);
  EXPECT_EQ(s.PaidDays, i + 0.75);
  EXPECT_EQ(s.DaySum, i + 1.0);
}

TEST(AbsentYearStatus, ReadsTheWholeBlock) {
  const std::vector<uint8_t> bytes = ServerBlock(100);  // more than a block
  ASSERT_EQ(bytes.size(), kAbsentYearStatusBlockSize + 100);
  std::istringstream stream(std::string(bytes.begin(), bytes.end()));
  TAbsentYearStatusArray block;
  EXPECT_EQ(ReadAbsentYearStatus(block, stream), 3120u);
  // The 100 extra bytes stay unread, so a caller can go on reading right after the block.
  EXPECT_EQ(stream.tellg(), 3120);
  for (int i = 0; i < 78; ++i) ExpectRecord(block[i], i);

  TAbsentYearStatusArray from_bytes;
  EXPECT_EQ(ReadAbsentYearStatus(from_bytes, bytes), 3120u);
  ExpectRecord(from_bytes[77], 77);
}

TEST(AbsentYearStatus, ShortAndEmptyStreams) {
  const std::vector<uint8_t> bytes = ServerBlock();
  TAbsentYearStatusArray block;
  // Fills every field with 9, so zeros found later must have been written by the read.
  block.fill(TAbsentYearStatus{9, 9, 9, 9, 9, 9});
  // 100 bytes are two whole records and 20 bytes of a third.
  std::istringstream stream(std::string(bytes.begin(), bytes.begin() + 100));
  EXPECT_EQ(ReadAbsentYearStatus(block, stream), 100u);
  ExpectRecord(block[0], 0);
  ExpectRecord(block[1], 1);
  // Bytes 80-99: the third record's ids, AvDays and half of UsedDays.
  EXPECT_EQ(block[2].AbsSumId, 3);
  EXPECT_EQ(block[2].AvDays, 2.25);
  // The low four bytes of the double come first in the stream, and the missing high four read as
  // 0. The bits of 2.5 are 0x4004000000000000, so the expected low half is 0.
  const uint64_t half = std::bit_cast<uint64_t>(2.5) & 0xFFFFFFFFu;
  EXPECT_EQ(std::bit_cast<uint64_t>(block[2].UsedDays), half);
  EXPECT_EQ(block[2].PaidDays, 0.0);
  for (int i = 3; i < 78; ++i) {
    EXPECT_EQ(block[i].AbsSumId, 0);
    EXPECT_EQ(block[i].DaySum, 0.0);
  }
  EXPECT_TRUE(stream.good());  // a short stream is not an error

  std::istringstream empty;
  EXPECT_EQ(ReadAbsentYearStatus(block, empty), 0u);
  // The record held 1 from the previous read, so an empty stream also clears the block.
  EXPECT_EQ(block[0].AbsSumId, 0);
  EXPECT_EQ(ReadAbsentYearStatus(block, std::span<const uint8_t>()), 0u);
}

}  // namespace
}  // namespace kavet
