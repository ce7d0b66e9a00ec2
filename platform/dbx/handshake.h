#pragma once
// The opening exchange of a connection: Hello, Welcome, Filters, Ready
// (docs/appserver-protocol.md). Both ends share these functions.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dbx/frame_channel.h"

namespace dbx {

// What a connection is for: server-method calls, or the callback tunnel.
inline constexpr const char* kRoleCommand = "command";
inline constexpr const char* kRoleTunnel = "tunnel";

struct TClientHandshakeResult {
  std::uint32_t SessionId = 0;
  std::vector<std::string> Filters;
};

// Raises EDBXConnectError with the server's reason when it refuses, or when a
// filter it asks for is not registered here.
TClientHandshakeResult ClientHandshake(TFrameChannel& channel, const std::string& context,
                                       const std::string& role, TDeadline deadline);

struct TServerHandshakeOptions {
  std::string Context = "datasnap/";
  std::vector<std::string> Filters;
};

struct TServerHandshakeResult {
  std::string Role;
};

// Answers a client's Hello. A client that speaks another version or context,
// or that does not take the filters, gets an Error frame and the function
// raises EDBXProtocolError.
TServerHandshakeResult ServerHandshake(TFrameChannel& channel,
                                       const TServerHandshakeOptions& options,
                                       std::uint32_t session_id, TDeadline deadline);

}  // namespace dbx
