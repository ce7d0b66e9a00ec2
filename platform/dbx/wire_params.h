#pragma once
// Parameter values in frame headers: {"type": tag, "value": ...}, stream
// bytes in the frame's tail ({"type":"stream","offset":o,"length":n}).

#include <cstddef>

#include "platform/dbx/dbx_value.h"
#include "platform/json/json_value.h"

namespace dbx {

// The most parameters one call may carry.
inline constexpr std::size_t kMaxParameters = 1024;

// Appends a stream's bytes to `tail`.
json::Value EncodeValue(const TDBXValue& value, TBytes& tail);
// Raises EDBXProtocolError for an unknown tag, a value of the wrong kind or
// out of range, or a stream outside the tail.
void DecodeValue(const json::Value& item, const TBytes& tail, TDBXValue& out);

}  // namespace dbx
