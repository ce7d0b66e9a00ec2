#pragma once
// Unwrapping what the application server sends as Base64 text of
// zlib-compressed data. Inflating stops at a size limit, so that a small
// hostile input cannot expand into all of the memory.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kavet {

inline constexpr size_t kMaxInflatedSize = 64 * 1024 * 1024;

// zlib format (RFC 1950). rtl::EZLibError for data that is not a complete
// zlib stream or that inflates to more than `max_size` bytes.
std::vector<uint8_t> InflateZlib(std::span<const uint8_t> data, size_t max_size = kMaxInflatedSize);

// Base64 text of zlib-compressed Windows-1251 text, as UTF-8 text. Empty
// decoded data gives the empty text.
std::string CompressedBase64ToText(std::string_view text, size_t max_size = kMaxInflatedSize);

}  // namespace kavet
