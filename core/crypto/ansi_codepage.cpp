#include "core/crypto/ansi_codepage.h"

#include "platform/rtl/codepage.h"
#include "platform/rtl/unicode.h"

namespace kavet {

std::optional<std::string> TryTextToAnsi(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  // Invalid UTF-8 arrives as U+FFFD, which the page lacks: refused as well.
  for (char16_t unit : rtl::Utf8ToUtf16(text)) {
    const uint8_t byte = rtl::Cp1251FromUnicode(unit, 0);
    if (byte == 0 && unit != 0) return std::nullopt;
    bytes.push_back(static_cast<char>(byte));
  }
  return bytes;
}

std::string AnsiToText(std::string_view bytes) { return rtl::Cp1251ToUtf8(bytes); }

}  // namespace kavet
