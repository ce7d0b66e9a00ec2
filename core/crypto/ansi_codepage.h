#pragma once
// The system's ANSI code page, which the stored secrets were written in:
// Windows-1251 (the product's users write Bulgarian). Keys and the legacy
// pass phrase are always hashed as Windows-1251 bytes.

#include <optional>
#include <string>
#include <string_view>

namespace kavet {

// The Windows-1251 bytes of UTF-8 text; nothing when a character has no
// byte in that page (a secret must never be stored altered).
std::optional<std::string> TryTextToAnsi(std::string_view text);

// UTF-8 text of Windows-1251 bytes.
std::string AnsiToText(std::string_view bytes);

}  // namespace kavet
