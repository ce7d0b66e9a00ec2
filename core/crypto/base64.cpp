/*
 * Encodes bytes as wrapped Base64 text and decodes such text in a lenient and a strict way.
 * Encoding delegates to EncodeBase64 and only adds the line breaks. Both decoders look characters
 * up in one reverse table built at compile time: the lenient one streams bits across whatever it
 * skips, the strict one rebuilds each group of four on its own.
 */
#include "core/crypto/base64.h"

#include <array>

#include "core/helpers/base64.h"

namespace kavet {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr size_t kLineLength = 76;
constexpr int8_t kNotInAlphabet = -1;

constexpr std::array<int8_t, 256> MakeDecodeTable() {
  std::array<int8_t, 256> table{};
  for (auto& entry : table) entry = kNotInAlphabet;
  for (int i = 0; i < 64; ++i) table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
  return table;
}

constexpr auto kDecodeTable = MakeDecodeTable();

// The cast keeps characters above 0x7F from becoming negative indexes where char is signed.
int8_t SextetOf(char c) { return kDecodeTable[static_cast<uint8_t>(c)]; }

}  // namespace

std::string TBase64::Encode(std::span<const uint8_t> bytes) {
  const std::string encoded = EncodeBase64(bytes);
  std::string text;
  text.reserve(encoded.size() + encoded.size() / kLineLength * 2);
  for (size_t pos = 0; pos < encoded.size(); pos += kLineLength) {
    if (pos > 0) text += "\r\n";
    text.append(encoded, pos, kLineLength);
  }
  return text;
}

std::vector<uint8_t> TBase64::Decode(std::string_view text) {
  std::vector<uint8_t> bytes;
  bytes.reserve(text.size() / 4 * 3 + 2);
  uint32_t bits = 0;
  int bit_count = 0;
  for (char c : text) {
    const int8_t sextet = SextetOf(c);
    if (sextet == kNotInAlphabet) continue;
    // Used bits are never cleared; they move up and the byte cast drops them. "TW" is 19 and 22:
    // twelve bits give 0x4D and leave four pending.
    bits = (bits << 6) | static_cast<uint32_t>(sextet);
    bit_count += 6;
    if (bit_count >= 8) {
      bit_count -= 8;
      bytes.push_back(static_cast<uint8_t>(bits >> bit_count));
    }
  }
  return bytes;
}

std::optional<std::vector<uint8_t>> TBase64::DecodeGroups(std::string_view text) {
  std::vector<uint8_t> bytes;
  bytes.reserve(text.size() / 4 * 3);
  for (size_t pos = 0; pos + 4 <= text.size(); pos += 4) {
    // "xx==" carries one byte, "xxx=" two; padding elsewhere is malformed.
    size_t padding = 0;
    if (text[pos + 3] == '=') padding = text[pos + 2] == '=' ? 2 : 1;
    uint32_t group = 0;
    for (size_t i = 0; i < 4 - padding; ++i) {
      const int8_t sextet = SextetOf(text[pos + i]);
      if (sextet == kNotInAlphabet) return std::nullopt;
      // The first sextet lands in bits 18 to 23. "TQ==" gives 19 << 18 | 16 << 12 = 0x4D0000,
      // hence the single byte 0x4D.
      group |= static_cast<uint32_t>(sextet) << (18 - 6 * i);
    }
    bytes.push_back(static_cast<uint8_t>(group >> 16));
    if (padding < 2) bytes.push_back(static_cast<uint8_t>(group >> 8));
    if (padding < 1) bytes.push_back(static_cast<uint8_t>(group));
  }
  return bytes;
}

}  // namespace kavet
