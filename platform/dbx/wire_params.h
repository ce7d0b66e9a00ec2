#pragma once
// Parameter values in frame headers: {"type": tag, "value": ...}; the bytes
// of strings and streams in the frame's tail
// ({"type":"string"|"stream","offset":o,"length":n}).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/dbx/dbx_value.h"
#include "platform/dbx/wire_frame.h"
#include "platform/json/json_value.h"

namespace dbx {

// The most parameters one call may carry.
inline constexpr std::size_t kMaxParameters = 1024;

// Hands out the stream ranges of one frame's tail in the order the encoder
// writes them: each range starts at or after the end of the one before. So
// no byte of the tail is copied twice, and a frame never decodes to more
// stream bytes than it carries.
class TTailReader {
 public:
  explicit TTailReader(const TBytes& tail) noexcept : tail_(tail) {}
  // Raises EDBXProtocolError for a range outside the tail, overlapping an
  // earlier one or before it.
  TBytes Take(std::int64_t offset, std::int64_t length);
  // The same for a string's bytes; raises EDBXProtocolError too when they
  // are not UTF-8.
  std::string TakeText(std::int64_t offset, std::int64_t length);

 private:
  std::span<const std::uint8_t> Range(std::int64_t offset, std::int64_t length);

  const TBytes& tail_;
  std::uint64_t next_ = 0;
};

// Appends a string's or a stream's bytes to `tail`.
json::Value EncodeValue(const TDBXValue& value, TBytes& tail);
// Raises EDBXProtocolError for an unknown tag, a value of the wrong kind or
// out of range, or a stream range the reader refuses.
void DecodeValue(const json::Value& item, TTailReader& tail, TDBXValue& out);

// The parameters of a Call frame by position ("params", at most
// kMaxParameters items).
TDBXParameterList DecodeCallParameters(const TFrame& frame);

// The parameters a Result frame carries: the declared "count" (at most
// kMaxParameters) and the written positions with their values, at most
// "count" of them, each index below it.
struct TResultParameters {
  std::size_t Count = 0;
  std::vector<std::pair<std::size_t, TDBXValue>> Written;
};
TResultParameters DecodeResultParameters(const TFrame& frame);

}  // namespace dbx
