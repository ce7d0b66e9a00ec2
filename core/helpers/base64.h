#pragma once
// Base64 of the standard alphabet with "=" padding, as the application
// server and the portal exchange binary data (dataset blobs, documents).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kavet {

// No line breaks.
std::string EncodeBase64(std::span<const uint8_t> bytes);

// White space (line breaks) is skipped. rtl::EConvertError for text that is
// not Base64.
std::vector<uint8_t> DecodeBase64(std::string_view text);

}  // namespace kavet
