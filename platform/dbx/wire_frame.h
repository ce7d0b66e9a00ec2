#pragma once
// The frames of the application-server wire protocol (docs/appserver-protocol.md):
//
//   offset  size  field
//   0       4     magic "KDBX"
//   4       1     protocol version (kProtocolVersion)
//   5       1     kind (TFrameKind)
//   6       2     reserved, 0
//   8       4     header length, unsigned little-endian
//   12      4     tail length, unsigned little-endian
//   16      ...   header: a JSON object in UTF-8
//   ...     ...   tail: raw bytes (stream parameter values)
//
// The decoder checks every length against the limits before it buffers or
// reads anything; a malformed frame raises EDBXProtocolError, after which the
// connection that carried it is closed.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dbx/dbx_value.h"
#include "platform/json/json_value.h"

namespace dbx {

inline constexpr std::uint8_t kProtocolVersion = 1;
inline constexpr std::size_t kFramePrefixSize = 16;
// The largest header plus tail a peer accepts by default.
inline constexpr std::size_t kDefaultMaxFrameSize = 64u * 1024u * 1024u;

enum class TFrameKind : std::uint8_t {
  Hello = 1,          // client: version, context, role, key share
  Welcome = 2,        // server: session number, filters, key share
  Filters = 3,        // client: the filters with their parameters
  Ready = 4,          // server: filters on from the next byte
  Call = 10,          // client: one server-method call
  Result = 11,        // server: the parameters the call wrote
  Error = 12,         // server: a call's error text, or a fatal error
  Register = 20,      // client (tunnel): register a callback id
  Registered = 21,    // server: the registration stands
  Unregister = 22,    // client (tunnel): remove a callback id
  Notify = 23,        // server (tunnel): a notification for a callback
  NotifyResult = 24,  // client (tunnel): the callback's answer
  Close = 30,         // either side: orderly close, with a reason
};

// "Hello", "Welcome", ...; "unknown" for other values.
const char* FrameKindName(TFrameKind kind) noexcept;
bool IsKnownFrameKind(std::uint8_t kind) noexcept;

struct TFrame {
  TFrame() = default;
  explicit TFrame(TFrameKind kind) : Kind(kind) {}

  TFrameKind Kind = TFrameKind::Close;
  json::Value Header = json::Value::NewObject();
  TBytes Tail;
};

// The frame's bytes; raises EDBXProtocolError when it exceeds `max_frame_size`.
TBytes EncodeFrame(const TFrame& frame, std::size_t max_frame_size = kDefaultMaxFrameSize);

// Cuts frames out of a byte stream that arrives in pieces.
class TFrameDecoder {
 public:
  explicit TFrameDecoder(std::size_t max_frame_size = kDefaultMaxFrameSize)
      : max_frame_size_(max_frame_size) {}

  void Feed(const std::uint8_t* data, std::size_t size);
  void Feed(const TBytes& bytes) { Feed(bytes.data(), bytes.size()); }
  // The next whole frame, or nothing while it has not all arrived. Raises
  // EDBXProtocolError for a malformed frame; the decoder is unusable after.
  std::optional<TFrame> Next();
  // Bytes received and not yet returned as a frame.
  std::size_t Pending() const noexcept { return buffer_.size() - start_; }
  // Removes and returns those bytes.
  TBytes TakePending();

 private:
  std::size_t max_frame_size_;
  TBytes buffer_;
  std::size_t start_ = 0;
  bool failed_ = false;
};

// Reading header members with clear errors ("Call frame: member "call" must
// be a whole number").
struct TFrameHeader {
  static const json::Value& Member(const TFrame& frame, std::string_view name);
  static std::string String(const TFrame& frame, std::string_view name);
  static std::int64_t Integer(const TFrame& frame, std::string_view name);
  // Empty when the member is absent; raises when it is there but no text.
  static std::string OptionalString(const TFrame& frame, std::string_view name);
};

}  // namespace dbx
