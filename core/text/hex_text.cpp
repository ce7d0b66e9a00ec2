// Hexadecimal text of TTextConvertor.

#include <algorithm>

#include "core/text/text_convertor.h"
#include "platform/rtl/format.h"

namespace kavet {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Accepts both letter cases; -1 marks anything else, which CheckHexText relies on.
int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A text that is not whole pairs of hexadecimal digits is refused before any
// byte is written, rather than read past its end or turned into wrong bytes.
void CheckHexText(std::string_view hex) {
  if (hex.size() % 2 != 0) {
    throw rtl::EConvertError(
        rtl::Format("TTextConvertor.HexStrToBytes: hexadecimal text of odd length (%d characters)",
                    hex.size()));
  }
  for (size_t i = 0; i < hex.size(); ++i) {
    if (HexDigitValue(hex[i]) < 0) {
      // Positions in the message count from 1, so "0G" reports position 2.
      throw rtl::EConvertError(rtl::Format(
          "TTextConvertor.HexStrToBytes: invalid hexadecimal digit at position %d", i + 1));
    }
  }
}

}  // namespace

std::string TTextConvertor::BinToString(std::span<const uint8_t> buffer) {
  std::string out;
  out.reserve(buffer.size() * 2);
  for (uint8_t byte : buffer) {
    // The high half comes first: 0x4F gives "4F".
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 0x0F];
  }
  return out;
}

std::string TTextConvertor::ByteArrToHexStr(std::span<const uint8_t> bytes, size_t count) {
  // The count is cut to the span's size because first() must not be asked for more elements than
  // there are.
  return BinToString(bytes.first(std::min(count, bytes.size())));
}

std::string TTextConvertor::ByteArrToHexStrA(std::span<const uint8_t> bytes, size_t count) {
  return ByteArrToHexStr(bytes, count);
}

int TTextConvertor::HexStrToBytes(std::string_view hex, std::span<uint8_t> buffer) {
  // With no room in the buffer the text is not checked at all.
  if (hex.empty() || buffer.empty()) return 0;
  CheckHexText(hex);
  // Pairs beyond the buffer are dropped, though their digits have been checked.
  const size_t count = std::min(hex.size() / 2, buffer.size());
  for (size_t i = 0; i < count; ++i) {
    // The check above rules out -1 here. "1F" gives 1 * 16 + 15 = 31.
    buffer[i] =
        static_cast<uint8_t>(HexDigitValue(hex[2 * i]) << 4 | HexDigitValue(hex[2 * i + 1]));
  }
  return static_cast<int>(count);
}

std::vector<uint8_t> TTextConvertor::HexStrToByteArr(std::string_view hex) {
  std::vector<uint8_t> bytes(hex.size() / 2);
  // Needed although HexStrToBytes checks too: a single digit makes an empty array, for which that
  // method returns 0 without complaint.
  CheckHexText(hex);
  HexStrToBytes(hex, bytes);
  return bytes;
}

std::string TTextConvertor::OleVariantToAnsiString(
    const std::optional<std::vector<uint8_t>>& value) {
  // No value and an empty value both give "", which AnsiStringToOleVariant turns back into no
  // value.
  return value ? BinToString(*value) : std::string();
}

std::optional<std::vector<uint8_t>> TTextConvertor::AnsiStringToOleVariant(std::string_view hex) {
  if (hex.empty()) return std::nullopt;
  return HexStrToByteArr(hex);
}

}  // namespace kavet
