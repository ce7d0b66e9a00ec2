/*
 * Backs the header's templates with plain functions for character conversion and array checks. A
 * single character is read from UTF-8 by way of UTF-16, and whole texts pass directly between
 * UTF-8 and Windows-1251.
 */
#include "core/helpers/generic_strings.h"

#include <fmt/format.h>

#include "core/text/char_tools.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/unicode.h"

namespace kavet {

namespace generic_strings_detail {

char16_t FirstCharAsUtf16(std::string_view text) {
  // A code point takes at most four bytes; its first UTF-16 unit is the character.
  return text.empty() ? 0 : rtl::Utf8ToUtf16(text.substr(0, 4)).front();
}

uint8_t FirstCharAsAnsi(std::string_view text) {
  // Going through UTF-16 makes a multi-byte character, such as a Cyrillic letter, give its one
  // Windows-1251 byte and not the first byte of its UTF-8 form.
  return text.empty() ? 0 : TCharTools::UnicodeToAnsiCharA(FirstCharAsUtf16(text));
}

std::string Utf8ToAnsi(std::string_view text) { return rtl::Utf8ToCp1251(text); }

std::string AnsiToUtf8(std::string_view bytes) { return rtl::Cp1251ToUtf8(bytes); }

std::string Utf16CharToUtf8(char16_t c) { return rtl::Utf16ToUtf8(std::u16string_view(&c, 1)); }

std::string FloatToText(double value) { return fmt::format("{}", value); }

}  // namespace generic_strings_detail

int TArrayHelper::IndexOfChar(std::span<const char16_t> Chars, char16_t Char, int Offset) {
  if (Chars.empty()) {
    throw rtl::EArgumentNilException(rtl::Format("%s.IndexOf: Array must be assigned!", ClassName));
  }
  // The sign is tested before the cast: -1 as size_t would be huge, and the loop would end without
  // looking at an element.
  for (size_t i = Offset < 0 ? 0 : static_cast<size_t>(Offset); i < Chars.size(); ++i) {
    if (Chars[i] == Char) return static_cast<int>(i);
  }
  return -1;
}

void TArrayHelper::CheckSeparator(std::string_view separator, const char* operation) {
  // An empty separator passes this check; SplitText then returns the whole text as one piece.
  if (separator.size() == 1 && separator[0] == '\0') {
    throw rtl::EArgumentNilException(
        rtl::Format("%s.%s: Separator must be assigned!", ClassName, operation));
  }
}

bool TArrayHelper::IsBlank(std::string_view piece) { return rtl::Trim(piece).empty(); }

}  // namespace kavet
