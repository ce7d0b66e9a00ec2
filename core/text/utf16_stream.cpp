/*
 * Converts between UTF-8 and UTF-16LE bytes by way of a UTF-16 string, splitting or joining each
 * code unit by shifts so the result does not depend on the machine's byte order.
 */
#include "core/text/utf16_stream.h"

#include <ostream>

#include "platform/rtl/unicode.h"

namespace kavet {

void WriteUtf16LE(std::string_view utf8, std::ostream& out) {
  const std::u16string wide = rtl::Utf8ToUtf16(utf8);
  std::string bytes;
  bytes.reserve(wide.size() * 2);
  for (char16_t c : wide) {
    // Low byte first: U+0410 goes out as 10 04.
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadUtf16LE(std::string_view bytes) {
  std::u16string wide;
  wide.reserve(bytes.size() / 2);
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    // Without the unsigned casts, a byte such as 0xFF could sign-extend and overwrite the high
    // half.
    wide.push_back(static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) |
                                         static_cast<uint8_t>(bytes[i + 1]) << 8));
  }
  if (!wide.empty() && wide.front() == 0xFEFF) wide.erase(0, 1);
  return rtl::Utf16ToUtf8(wide);
}

}  // namespace kavet
