#pragma once
// Windows-1251 (the Windows Cyrillic page) and code page 866 (the DOS
// Cyrillic page that Windows uses as its OEM page for Cyrillic locales).
// Text is UTF-8 on our side; single bytes of these pages on the other.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rtl {

// One UTF-16 code unit to its Windows-1251 byte; `fallback` for a character
// the page does not hold.
uint8_t Cp1251FromUnicode(char16_t c, uint8_t fallback = '?');
char16_t Cp1251ToUnicode(uint8_t byte);

// Whole texts. Characters the page does not hold become '?'.
std::string Utf8ToCp1251(std::string_view utf8);
// The same, strict: nothing when a character has no byte in the page (text
// that must not be stored altered, such as a secret). Invalid UTF-8 arrives
// as U+FFFD, which the page lacks, and is refused too.
std::optional<std::string> TryUtf8ToCp1251(std::string_view utf8);
std::string Cp1251ToUtf8(std::string_view bytes);

// The same for code page 866 (the OEM page of OemToChar/CharToOem).
uint8_t Cp866FromUnicode(char16_t c, uint8_t fallback = '?');
char16_t Cp866ToUnicode(uint8_t byte);
std::string Utf8ToCp866(std::string_view utf8);
std::string Cp866ToUtf8(std::string_view bytes);

}  // namespace rtl
