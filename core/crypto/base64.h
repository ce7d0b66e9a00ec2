#pragma once
// Base64 (standard alphabet, "=" padding) in the two styles the stored
// secrets use.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kavet {

struct TBase64 {
  // Lines of 76 characters joined by CR LF; no break after the last line.
  static std::string Encode(std::span<const uint8_t> bytes);

  // Skips every character outside the alphabet (line breaks, "=", anything
  // else); a tail of fewer than 8 bits is dropped. Never fails.
  static std::vector<uint8_t> Decode(std::string_view text);

  // Whole groups of four characters; a shorter tail is ignored. Nothing when
  // a group holds a character outside the alphabet or misplaced padding.
  static std::optional<std::vector<uint8_t>> DecodeGroups(std::string_view text);
};

}  // namespace kavet
