/*
 * Translates parameter values between TDBXValue and frames. EncodeValue appends the bytes of
 * strings and streams to a shared tail, leaving their offset and length in the JSON item, and
 * writes other values into the item itself. DecodeCallParameters and DecodeResultParameters check
 * the array and its size first, then pass the items in array order to DecodeValue with a single
 * TTailReader, which remembers where the last range ended. Items must therefore stand in the array
 * in the order in which their bytes were appended. A bad item raises an error, so no partly filled
 * list is returned.
 */
#include "platform/dbx/wire_params.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/dbx/dbx_errors.h"
#include "platform/rtl/format.h"
#include "platform/rtl/unicode.h"

namespace dbx {

namespace {

[[noreturn]] void Bad(const std::string& reason) {
  throw EDBXProtocolError("Malformed parameter: " + reason);
}

// JSON numbers have no NaN or infinities, so these three travel as text, which DecodeDouble turns
// back.
json::Value EncodeDouble(double value) {
  if (std::isnan(value)) {
    return json::Value("NaN");
  }
  if (std::isinf(value)) {
    return json::Value(value > 0 ? "Infinity" : "-Infinity");
  }
  return json::Value(value);
}

// The three names are matched exactly: "nan" or a number written as text, such as "1.5", is
// refused.
double DecodeDouble(const json::Value& value) {
  if (value.IsNumber()) {
    return value.AsDouble();
  }
  if (value.IsString()) {
    const std::string& text = value.AsString();
    if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();
    if (text == "Infinity") return std::numeric_limits<double>::infinity();
    if (text == "-Infinity") return -std::numeric_limits<double>::infinity();
  }
  Bad("a double must be a number, \"NaN\", \"Infinity\" or \"-Infinity\"");
}

// Both bounds are inclusive. The range is checked on the 64-bit value, before the caller narrows
// it: 256 for a uint8 is refused here, where the cast alone would make it 0.
std::int64_t DecodeInteger(const json::Value& item, std::int64_t low, std::int64_t high,
                           const char* tag) {
  std::int64_t value = 0;
  if (!item.TryGetValue("value", value) || value < low || value > high) {
    Bad(rtl::Format("%s value missing, not a whole number or out of range", tag));
  }
  return value;
}

// The offset is the tail's size before the insert, so it has to be recorded first. With 5 bytes
// already there, a text of 3 bytes gets offset 5 and length 3, and the tail grows to 8.
void AddTailRange(json::Value& item, TBytes& tail, const std::uint8_t* data, std::size_t size) {
  item.AddPair("offset", json::Value(static_cast<unsigned long long>(tail.size())));
  item.AddPair("length", json::Value(static_cast<unsigned long long>(size)));
  tail.insert(tail.end(), data, data + size);
}

// Checks only that both members are there as whole numbers; negative or too large ones pass
// through and are refused by TTailReader::Range.
std::pair<std::int64_t, std::int64_t> TailRangeOf(const json::Value& item, const char* tag) {
  std::int64_t offset = -1;
  std::int64_t length = -1;
  if (!item.TryGetValue("offset", offset) || !item.TryGetValue("length", length)) {
    Bad(rtl::Format("%s offset and length must lie within the frame's tail", tag));
  }
  return {offset, length};
}

}  // namespace

// The span points into the frame's tail and is valid only as long as that is; Take and TakeText
// copy from it at once.
std::span<const std::uint8_t> TTailReader::Range(std::int64_t offset, std::int64_t length) {
  // Signs are tested before the casts, as -1 would become a huge unsigned number. The length is
  // compared with what remains after the offset, since a sum of the two could exceed the tail
  // without being caught if it wrapped: in a tail of 10, offset 8 with length 3 fails because only
  // 2 bytes remain.
  if (offset < 0 || length < 0 || static_cast<std::uint64_t>(offset) > tail_.size() ||
      static_cast<std::uint64_t>(length) > tail_.size() - static_cast<std::uint64_t>(offset)) {
    Bad("stream offset and length must lie within the frame's tail");
  }
  // Gaps are allowed, steps back are not: after a range of 0 to 5, offset 7 is accepted and offset
  // 4 refused. An empty range may start exactly at next_.
  if (static_cast<std::uint64_t>(offset) < next_) {
    Bad("stream ranges must follow each other in the tail without overlapping");
  }
  next_ = static_cast<std::uint64_t>(offset) + static_cast<std::uint64_t>(length);
  return {tail_.data() + offset, static_cast<std::size_t>(length)};
}

TBytes TTailReader::Take(std::int64_t offset, std::int64_t length) {
  const auto range = Range(offset, length);
  return TBytes(range.begin(), range.end());
}

std::string TTailReader::TakeText(std::int64_t offset, std::int64_t length) {
  const auto range = Range(offset, length);
  std::string text(reinterpret_cast<const char*>(range.data()), range.size());
  // Text in the header is UTF-8 by the header's own rules; text in the tail
  // is held to the same.
  if (!rtl::IsValidUtf8(text)) {
    Bad("string value must be UTF-8 text");
  }
  return text;
}

// The tail is shared by the values of one frame and only grows here, so offsets in items made
// earlier stay right.
json::Value EncodeValue(const TDBXValue& value, TBytes& tail) {
  json::Value item = json::Value::NewObject();
  item.AddPair("type", json::Value(DataTypeName(value.GetDataType())));
  switch (value.GetDataType()) {
    case TDBXDataType::Null:
      break;
    case TDBXDataType::Int32:
    case TDBXDataType::Int64:
    case TDBXDataType::UInt16:
    case TDBXDataType::UInt8:
      // The four integer types share one form; the type tag alone tells the decoder which range to
      // hold the number to.
      item.AddPair("value", json::Value(static_cast<long long>(value.GetInt64())));
      break;
    case TDBXDataType::Boolean:
      item.AddPair("value", json::Value(value.GetBoolean()));
      break;
    case TDBXDataType::Double:
    case TDBXDataType::DateTime:
      item.AddPair("value", EncodeDouble(value.GetDouble()));
      break;
    // Text and streams travel in the tail as they are, so that their cost
    // does not grow with escaping and parsing them in the header.
    case TDBXDataType::String: {
      const std::string& text = *value.GetStringText();
      AddTailRange(item, tail, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
      break;
    }
    case TDBXDataType::Stream: {
      const TBytes& bytes = *value.GetStreamBytes();
      AddTailRange(item, tail, bytes.data(), bytes.size());
      break;
    }
    case TDBXDataType::JSONValue:
      item.AddPair("value", *value.GetJSONValue());
      break;
  }
  return item;
}

void DecodeValue(const json::Value& item, TTailReader& tail, TDBXValue& out) {
  if (!item.IsObject()) {
    Bad("each parameter must be an object");
  }
  std::string tag;
  TDBXDataType type;
  if (!item.TryGetValue("type", tag) || !DataTypeFromName(tag, type)) {
    Bad("member \"type\" is missing or names no type");
  }
  const json::Value* value = item.GetValue("value");
  // Gives the value or raises. Cases that use value directly call this first, as the pointer is
  // null when the member is absent. The integer cases do without it because DecodeInteger reports
  // a missing value itself.
  auto require = [&]() -> const json::Value& {
    if (value == nullptr) {
      Bad(rtl::Format("%s parameter without \"value\"", tag));
    }
    return *value;
  };
  switch (type) {
    case TDBXDataType::Null:
      out.SetNull();
      break;
    case TDBXDataType::Int32:
      out.SetInt32(static_cast<std::int32_t>(
          DecodeInteger(item, std::numeric_limits<std::int32_t>::min(),
                        std::numeric_limits<std::int32_t>::max(), "int32")));
      break;
    case TDBXDataType::Int64:
      out.SetInt64(DecodeInteger(item, std::numeric_limits<std::int64_t>::min(),
                                 std::numeric_limits<std::int64_t>::max(), "int64"));
      break;
    case TDBXDataType::UInt16:
      out.SetUInt16(static_cast<std::uint16_t>(DecodeInteger(item, 0, 65535, "uint16")));
      break;
    case TDBXDataType::UInt8:
      out.SetUInt8(static_cast<std::uint8_t>(DecodeInteger(item, 0, 255, "uint8")));
      break;
    case TDBXDataType::Boolean:
      if (!require().IsBool()) {
        Bad("boolean value must be true or false");
      }
      out.SetBoolean(value->AsBool());
      break;
    case TDBXDataType::Double:
      out.SetDouble(DecodeDouble(require()));
      break;
    case TDBXDataType::DateTime:
      out.SetDateTime(DecodeDouble(require()));
      break;
    case TDBXDataType::String:
      // In the tail, or (as older senders write it) as text in the header.
      if (value == nullptr && item.GetValue("offset") != nullptr) {
        const auto [offset, length] = TailRangeOf(item, "string");
        out.SetString(tail.TakeText(offset, length));
        break;
      }
      if (!require().IsString()) {
        Bad("string value must be text");
      }
      out.SetString(value->AsString());
      break;
    case TDBXDataType::Stream: {
      const auto [offset, length] = TailRangeOf(item, "stream");
      out.SetStream(tail.Take(offset, length));
      break;
    }
    case TDBXDataType::JSONValue:
      out.SetJSONValue(require());
      break;
  }
}

TDBXParameterList DecodeCallParameters(const TFrame& frame) {
  const json::Value& items = TFrameHeader::Member(frame, "params");
  if (!items.IsArray() || items.Count() > kMaxParameters) {
    throw EDBXProtocolError("Call frame: member \"params\" must be an array of at most " +
                            std::to_string(kMaxParameters) + " parameters");
  }
  TDBXParameterList parameters;
  // One reader for the whole frame: with a new one per item, next_ would restart at 0 and several
  // items could claim the same bytes.
  TTailReader tail(frame.Tail);
  for (std::size_t i = 0; i < items.Count(); ++i) {
    DecodeValue(items.Get(i), tail, parameters.Parameter(i).Value());
  }
  return parameters;
}

TResultParameters DecodeResultParameters(const TFrame& frame) {
  std::int64_t count = TFrameHeader::Integer(frame, "count");
  // Has to precede the casts of count below, which a negative number would turn into a huge size.
  if (count < 0 || static_cast<std::uint64_t>(count) > kMaxParameters) {
    throw EDBXProtocolError(rtl::Format("Result frame: parameter count %d out of range", count));
  }
  const json::Value& items = TFrameHeader::Member(frame, "params");
  if (!items.IsArray()) {
    throw EDBXProtocolError("Result frame: member \"params\" must be an array");
  }
  // Each written position travels once: more items than positions can only
  // be a peer trying to make this end copy the same bytes over and over.
  if (items.Count() > static_cast<std::size_t>(count)) {
    throw EDBXProtocolError(
        rtl::Format("Result frame: %d parameters for a count of %d", items.Count(), count));
  }
  TResultParameters result;
  result.Count = static_cast<std::size_t>(count);
  // At most kMaxParameters entries, since the item count was held to count and count to that
  // limit.
  result.Written.reserve(items.Count());
  TTailReader tail(frame.Tail);
  for (const json::Value& item : items.Elements()) {
    std::int64_t index = -1;
    // Positions may leave gaps: with a count of 3, items for 0 and 2 are enough, and Count tells
    // the caller that position 1 exists though nothing was written to it. Index 3 is refused.
    if (!item.TryGetValue("index", index) || index < 0 || index >= count) {
      throw EDBXProtocolError("Result frame: parameter index missing or out of range");
    }
    TDBXValue value;
    DecodeValue(item, tail, value);
    // Kept in order of arrival, not sorted by index, because the tail ranges have to be read in
    // array order.
    result.Written.emplace_back(static_cast<std::size_t>(index), std::move(value));
  }
  return result;
}

}  // namespace dbx
