#pragma once
// The user message inside a server's error text. The server marks the part
// meant for the user with a pair of markers; only that block is kept.

#include <string>
#include <string_view>

namespace kavet {

inline constexpr std::string_view kValidateErrorMarker = "###VALIDATE###";
inline constexpr std::string_view kUploadErrorMarker = "###UPLOAD###";

// The block between the first and the last following occurrence of the
// marker (line breaks included, nothing trimmed); the whole message when the
// marker does not enclose at least one character.
std::string ExtractErrorBlock(const std::string& Msg, std::string_view Marker);

// With a VALIDATE marker in the text, its block; else with an UPLOAD marker,
// that block; else the text unchanged.
std::string ExtractErrorMessage(const std::string& Msg);

}  // namespace kavet
