#pragma once
// Strings are UTF-8 throughout. Where the system counts or indexes characters
// (lengths, Copy, escaping of UTF-16 code units) it converts at that spot.

#include <cstdint>
#include <string>
#include <string_view>

namespace rtl {

// Invalid UTF-8 sequences become U+FFFD; the conversion never fails.
std::u16string Utf8ToUtf16(std::string_view text);
// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// Appends the UTF-8 form of one code point (U+FFFD for an invalid one).
void AppendUtf8(std::string& out, char32_t code_point);

// Decodes the code point starting at `pos` and advances `pos` past it;
// an invalid sequence gives U+FFFD and advances by one byte.
char32_t NextCodePoint(std::string_view text, size_t& pos);

// Number of UTF-16 code units of the text (the length the system reports).
size_t Utf16Length(std::string_view text);

// Whether the text is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

// Upper and lower case of ASCII letters only (identifiers, keys, hex digits).
std::string AsciiUpperCase(std::string_view text);
inline char16_t AsciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? c - 32 : c; }
std::string AsciiLowerCase(std::string_view text);
bool SameTextAscii(std::string_view a, std::string_view b);

// Upper and lower case of Latin and Cyrillic text (as the system's AnsiUpperCase).
std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);
bool SameText(std::string_view a, std::string_view b);

// Trim removes characters up to and including the space (control characters too).
std::string_view Trim(std::string_view text);
std::string_view TrimLeft(std::string_view text);
std::string_view TrimRight(std::string_view text);

}  // namespace rtl
