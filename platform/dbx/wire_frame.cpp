/*
 * Turns a frame into bytes and a byte stream back into frames. EncodeFrame writes the prefix, the
 * JSON header and the raw tail into one buffer. On the receiving side Feed appends bytes to the
 * decoder's buffer and Next cuts off at most one frame per call, moving start_ past it, so one
 * Feed may be followed by several frames. The first malformed frame sets failed_, and from then on
 * Next only throws. The TFrameHeader functions read members of a decoded header and name the frame
 * kind and the member in their errors.
 */
#include "platform/dbx/wire_frame.h"

#include <cstring>

#include "platform/dbx/dbx_errors.h"
#include "platform/json/json_parser.h"
#include "platform/rtl/format.h"
#include "platform/rtl/unicode.h"

namespace dbx {

namespace {

constexpr std::uint8_t kMagic[4] = {'K', 'D', 'B', 'X'};

// Written byte by byte, lowest first, so the result does not depend on the host's byte order: 300
// (0x12C) becomes 2C 01 00 00.
void PutUInt32(std::uint8_t* out, std::uint32_t value) {
  out[0] = static_cast<std::uint8_t>(value);
  out[1] = static_cast<std::uint8_t>(value >> 8);
  out[2] = static_cast<std::uint8_t>(value >> 16);
  out[3] = static_cast<std::uint8_t>(value >> 24);
}

// Each byte is widened to unsigned before its shift; as a promoted int, a top byte of 0x80 or more
// would be shifted into the sign bit.
std::uint32_t GetUInt32(const std::uint8_t* in) {
  return static_cast<std::uint32_t>(in[0]) | (static_cast<std::uint32_t>(in[1]) << 8) |
         (static_cast<std::uint32_t>(in[2]) << 16) | (static_cast<std::uint32_t>(in[3]) << 24);
}

[[noreturn]] void Malformed(const std::string& reason) {
  throw EDBXProtocolError("Malformed frame: " + reason);
}

}  // namespace

const char* FrameKindName(TFrameKind kind) noexcept {
  switch (kind) {
    case TFrameKind::Hello:
      return "Hello";
    case TFrameKind::Welcome:
      return "Welcome";
    case TFrameKind::Filters:
      return "Filters";
    case TFrameKind::Ready:
      return "Ready";
    case TFrameKind::Call:
      return "Call";
    case TFrameKind::Result:
      return "Result";
    case TFrameKind::Error:
      return "Error";
    case TFrameKind::Register:
      return "Register";
    case TFrameKind::Registered:
      return "Registered";
    case TFrameKind::Unregister:
      return "Unregister";
    case TFrameKind::Notify:
      return "Notify";
    case TFrameKind::NotifyResult:
      return "NotifyResult";
    case TFrameKind::Close:
      return "Close";
  }
  return "unknown";
}

// Rests on the switch above: a new kind needs a case there, or Next refuses its frames as unknown.
bool IsKnownFrameKind(std::uint8_t kind) noexcept {
  return std::strcmp(FrameKindName(static_cast<TFrameKind>(kind)), "unknown") != 0;
}

TBytes EncodeFrame(const TFrame& frame, std::size_t max_frame_size) {
  std::string header = frame.Header.ToString();
  if (header.size() + frame.Tail.size() > max_frame_size) {
    throw EDBXProtocolError(rtl::Format("Frame of %d bytes exceeds the limit of %d bytes",
                                        header.size() + frame.Tail.size(), max_frame_size));
  }
  // A header of 20 bytes and a tail of 5 make 41 bytes: the header starts at 16 and the tail at
  // 36.
  TBytes bytes(kFramePrefixSize + header.size() + frame.Tail.size());
  std::memcpy(bytes.data(), kMagic, 4);
  bytes[4] = kProtocolVersion;
  bytes[5] = static_cast<std::uint8_t>(frame.Kind);
  bytes[6] = 0;
  bytes[7] = 0;
  PutUInt32(&bytes[8], static_cast<std::uint32_t>(header.size()));
  PutUInt32(&bytes[12], static_cast<std::uint32_t>(frame.Tail.size()));
  std::memcpy(bytes.data() + kFramePrefixSize, header.data(), header.size());
  // An empty vector's data() may be null, which memcpy must not be given even for 0 bytes.
  if (!frame.Tail.empty()) {
    std::memcpy(bytes.data() + kFramePrefixSize + header.size(), frame.Tail.data(),
                frame.Tail.size());
  }
  return bytes;
}

void TFrameDecoder::Feed(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return;
  }
  // Drop what earlier frames used before the buffer grows.
  if (start_ > 0 && start_ == buffer_.size()) {
    buffer_.clear();
    start_ = 0;
  } else if (start_ > 65536 && start_ * 2 > buffer_.size()) {
    // Waits until more than half the buffer is used up, so an erase moves fewer bytes than it
    // drops: with start_ at 70000 of 100000 bytes, 30000 move; at 70000 of 200000 nothing is done
    // yet.
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
    start_ = 0;
  }
  buffer_.insert(buffer_.end(), data, data + size);
}

// Leaves the buffer empty, so a frame that had partly arrived goes to the caller and Next starts
// afresh with the next Feed. failed_ keeps its value.
TBytes TFrameDecoder::TakePending() {
  TBytes pending(buffer_.begin() + static_cast<std::ptrdiff_t>(start_), buffer_.end());
  buffer_.clear();
  start_ = 0;
  return pending;
}

std::optional<TFrame> TFrameDecoder::Next() {
  if (failed_) {
    throw EDBXProtocolError("Malformed frame: the stream is out of step after an earlier error");
  }
  std::size_t available = buffer_.size() - start_;
  const std::uint8_t* p = buffer_.data() + start_;
  // The magic and version are checked as soon as they arrive, so that a peer
  // speaking something else is refused without waiting for a whole prefix.
  try {
    for (std::size_t i = 0; i < 4 && i < available; ++i) {
      if (p[i] != kMagic[i]) {
        Malformed("bad magic (not a frame of this protocol)");
      }
    }
    if (available > 4 && p[4] != kProtocolVersion) {
      throw EDBXProtocolError(rtl::Format("Unsupported protocol version %d (this end speaks %d)",
                                          p[4], kProtocolVersion));
    }
    // Neither this return nor the one further down consumes anything: start_ stays, and the next
    // call checks the same frame again from its first byte.
    if (available < kFramePrefixSize) {
      return std::nullopt;
    }
    if (!IsKnownFrameKind(p[5])) {
      Malformed(rtl::Format("unknown kind %d", p[5]));
    }
    if (p[6] != 0 || p[7] != 0) {
      Malformed("reserved bytes are not 0");
    }
    // Held in 64 bits so that the sum of the two cannot wrap: 0xFFFFFFFF + 2 would be 1 in 32 bits
    // and pass the limit.
    std::uint64_t header_size = GetUInt32(p + 8);
    std::uint64_t tail_size = GetUInt32(p + 12);
    if (header_size == 0) {
      Malformed("empty header");
    }
    // Tested before waiting for the body, so an oversized frame is refused on its prefix alone
    // instead of being buffered first.
    if (header_size + tail_size > max_frame_size_) {
      Malformed(rtl::Format("%d bytes exceed the limit of %d bytes", header_size + tail_size,
                            max_frame_size_));
    }
    if (available < kFramePrefixSize + header_size + tail_size) {
      return std::nullopt;
    }
    TFrame frame;
    frame.Kind = static_cast<TFrameKind>(p[5]);
    std::string_view header_text(reinterpret_cast<const char*>(p + kFramePrefixSize),
                                 static_cast<std::size_t>(header_size));
    if (!rtl::IsValidUtf8(header_text)) {
      Malformed("header is not UTF-8");
    }
    std::optional<json::Value> header = json::TryParse(header_text);
    if (!header || !header->IsObject()) {
      Malformed("header is not a JSON object");
    }
    frame.Header = std::move(*header);
    const std::uint8_t* tail = p + kFramePrefixSize + header_size;
    frame.Tail.assign(tail, tail + tail_size);
    // Moved only once the whole frame is accepted. The used bytes stay in buffer_ until Feed or
    // TakePending drops them.
    start_ += static_cast<std::size_t>(kFramePrefixSize + header_size + tail_size);
    return frame;
  } catch (...) {
    // After a bad prefix or header there is no reliable place where the next frame begins, so the
    // decoder does not try to resume.
    failed_ = true;
    throw;
  }
}

const json::Value& TFrameHeader::Member(const TFrame& frame, std::string_view name) {
  const json::Value* value = frame.Header.GetValue(name);
  if (value == nullptr) {
    throw EDBXProtocolError(
        rtl::Format("%s frame: member \"%s\" is missing", FrameKindName(frame.Kind), name));
  }
  return *value;
}

std::string TFrameHeader::String(const TFrame& frame, std::string_view name) {
  const json::Value& value = Member(frame, name);
  if (!value.IsString()) {
    throw EDBXProtocolError(
        rtl::Format("%s frame: member \"%s\" must be text", FrameKindName(frame.Kind), name));
  }
  return value.AsString();
}

std::int64_t TFrameHeader::Integer(const TFrame& frame, std::string_view name) {
  // Called for its error: a missing member is reported as missing, which leaves the failure below
  // to mean a value of the wrong kind.
  const json::Value& value = Member(frame, name);
  std::int64_t result = 0;
  if (!frame.Header.TryGetValue(name, result)) {
    throw EDBXProtocolError(rtl::Format("%s frame: member \"%s\" must be a whole number",
                                        FrameKindName(frame.Kind), name));
  }
  (void)value;
  return result;
}

std::string TFrameHeader::OptionalString(const TFrame& frame, std::string_view name) {
  if (frame.Header.GetValue(name) == nullptr) {
    return {};
  }
  return String(frame, name);
}

}  // namespace dbx
