/*
 * Makes text fit for the log in three separate steps: a length cut, an escape of control
 * characters and a conversion from UTF-8 to the log's code page. No step keeps state, but their
 * order matters. The cut and the escape read UTF-8, so both must come before the conversion, which
 * itself lets C0 controls through unchanged.
 */
#include "gateway/log/log_escape.h"

#include "platform/rtl/codepage.h"
#include "platform/rtl/format.h"
#include "platform/rtl/unicode.h"

namespace kavet {

namespace {

bool IsC0OrDelete(unsigned char c) { return c < 0x20 || c == 0x7F; }

// The UTF-8 form of U+0080 to U+009F: C2 80 to C2 9F.
bool IsC1At(std::string_view text, size_t pos) {
  return static_cast<unsigned char>(text[pos]) == 0xC2 && pos + 1 < text.size() &&
         static_cast<unsigned char>(text[pos + 1]) >= 0x80 &&
         static_cast<unsigned char>(text[pos + 1]) <= 0x9F;
}

// The cut moved back to the start of a UTF-8 character, so that the log's
// conversion never meets half of one.
size_t CharacterStart(std::string_view text, size_t cut) {
  // A cut equal to the size is left alone, as text[cut] would lie past the end. Example: 61 D0 B6
  // with cut 2 points at B6, a continuation byte, and moves back to 1, keeping only 61.
  while (cut > 0 && cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
    --cut;
  }
  return cut;
}

}  // namespace

std::string CutForLog(std::string_view Text, size_t MaxBytes) {
  if (Text.size() <= MaxBytes) return std::string(Text);
  return rtl::Format("%s...[cut, %d bytes in all]", Text.substr(0, CharacterStart(Text, MaxBytes)),
                     Text.size());
}

std::string EscapeControlCharacters(std::string_view Text) {
  std::string escaped;
  escaped.reserve(Text.size());
  for (size_t pos = 0; pos < Text.size(); ++pos) {
    const auto c = static_cast<unsigned char>(Text[pos]);
    if (c == '\r' && pos + 1 < Text.size() && Text[pos + 1] == '\n') {
      escaped += '|';
      ++pos;
    } else if (c == '\r') {
      escaped += "\\r";
    } else if (c == '\n') {
      escaped += "\\n";
    } else if (c == '\t') {
      escaped += "\\t";
    } else if (IsC0OrDelete(c)) {
      escaped += rtl::Format("\\x%.2x", static_cast<unsigned>(c));
    } else if (IsC1At(Text, pos)) {
      const auto code = static_cast<unsigned char>(Text[++pos]);
      escaped += rtl::Format("\\u%.4X", static_cast<unsigned>(code));
    } else {
      escaped += Text[pos];
    }
  }
  return escaped;
}

std::string LogFileBytes(std::string_view Text) {
  std::string bytes;
  bytes.reserve(Text.size());
  for (size_t pos = 0; pos < Text.size();) {
    const char32_t code = rtl::NextCodePoint(Text, pos);
    // The range test comes before the cast, which would drop the high bits and turn U+10041 into
    // U+0041, the letter A.
    const uint8_t byte =
        code > 0xFFFF ? uint8_t{'?'} : rtl::Cp1251FromUnicode(static_cast<char16_t>(code));
    if (byte >= 0x80 && byte <= 0x9F) {
      // Two or three bytes of UTF-8 become six.
      bytes += rtl::Format("\\u%.4X", static_cast<unsigned>(code));
    } else {
      bytes += static_cast<char>(byte);
    }
  }
  return bytes;
}

}  // namespace kavet
