/*
 * Sorts UTF-16 characters into classes by fixed code ranges, converts single characters and texts
 * to and from Windows-1251 codes, and reads and fills bounded buffers. The wider classes are built
 * from the narrower ones, so a change to the Cyrillic range reaches the letter tests, the letter
 * counts and the conversions alike. Buffer readers first find the text's length and index only
 * below it; the two copy methods convert one character at a time. Everything is static and keeps
 * no state, so calls need no order.
 */
#include "core/text/char_tools.h"

#include <algorithm>

#include "core/text/text_convertor.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/unicode.h"

namespace kavet {

namespace {

// Capitals that look the same in Latin and Cyrillic script.
constexpr std::pair<char16_t, char16_t> kLookAlikes[] = {
    {u'A', u'А'}, {u'B', u'В'}, {u'C', u'С'}, {u'E', u'Е'}, {u'H', u'Н'}, {u'K', u'К'},
    {u'M', u'М'}, {u'O', u'О'}, {u'P', u'Р'}, {u'T', u'Т'}, {u'X', u'Х'}, {u'Y', u'У'},
};

// Length of the text of a buffer: up to its first 0.
size_t TextLength(std::span<const char16_t> text) {
  // A buffer without a 0 counts as text to its very end, so an index below this length stays
  // inside the span.
  return static_cast<size_t>(std::find(text.begin(), text.end(), u'\0') - text.begin());
}

bool InRange(char16_t c, char16_t first, char16_t last) { return c >= first && c <= last; }

// A one-byte character through a character mapping, by its Windows-1251 reading.
char ViaUnicode(char c, char16_t (*map)(char16_t)) {
  // The cast to an unsigned byte comes first because char may be signed, and a byte such as 0xC0
  // would then be negative.
  const char16_t wide = rtl::Cp1251ToUnicode(static_cast<uint8_t>(c));
  const char16_t mapped = map(wide);
  // A character the mapping leaves alone returns its original byte and skips the way back. Towards
  // Cyrillic, 'A' (0x41) becomes U+0410 and is written as 0xC0.
  return mapped == wide ? c : static_cast<char>(rtl::Cp1251FromUnicode(mapped));
}

}  // namespace

bool TCharTools::IsDigit(char16_t c) { return InRange(c, u'0', u'9'); }

bool TCharTools::IsNonZeroDigit(char16_t c) { return InRange(c, u'1', u'9'); }

bool TCharTools::IsLetter(char16_t c) { return IsLatinLetter(c) || IsCyrillicLetter(c); }

bool TCharTools::IsAlphaNumeric(char16_t c) { return IsLetter(c) || IsDigit(c); }

bool TCharTools::IsCapitalLetter(char16_t c) {
  return IsLatinCapitalLetter(c) || IsCyrillicCapitalLetter(c);
}

bool TCharTools::IsSmallLetter(char16_t c) {
  return IsLatinSmallLetter(c) || IsCyrillicSmallLetter(c);
}

bool TCharTools::IsLatinLetter(char16_t c) {
  return IsLatinCapitalLetter(c) || IsLatinSmallLetter(c);
}

// Where char is signed, bytes from 0x80 widen to 0xFF80 and above, outside both Latin ranges, so
// they are not Latin letters.
bool TCharTools::IsLatinLetter(char c) { return IsLatinLetter(static_cast<char16_t>(c)); }

bool TCharTools::IsLatinCapitalLetter(char16_t c) { return InRange(c, u'A', u'Z'); }

bool TCharTools::IsLatinSmallLetter(char16_t c) { return InRange(c, u'a', u'z'); }

// А to я are 64 consecutive codes, which lets the conversions work by plain offset. Ё (U+0401) and
// ё (U+0451) lie outside and do not count as letters here.
bool TCharTools::IsCyrillicLetter(char16_t c) { return InRange(c, u'\u0410', u'\u044F'); }

bool TCharTools::IsCyrillicLetter(char c) { return static_cast<uint8_t>(c) >= 0xC0; }

bool TCharTools::IsCyrillicCapitalLetter(char16_t c) { return InRange(c, u'\u0410', u'\u042F'); }

bool TCharTools::IsCyrillicSmallLetter(char16_t c) { return InRange(c, u'\u0430', u'\u044F'); }

bool TCharTools::IsSymbol(char16_t c) {
  return InRange(c, 0x21, 0x2F) || InRange(c, 0x3A, 0x40) || InRange(c, 0x5B, 0x5F) ||
         InRange(c, 0x7B, 0x7E);
}

bool TCharTools::IsPunctuationMark(char16_t c) {
  static constexpr char16_t kMarks[] = u"!\"(),-.;%?№";
  // The size less one leaves out the literal's closing 0, which would otherwise make U+0000 a
  // mark.
  return CharInSet(c, std::span(kMarks, std::size(kMarks) - 1));
}

bool TCharTools::IsPunctuationMarkForName(char16_t c) {
  return c == u' ' || c == u'-' || c == u'.';
}

bool TCharTools::IsPunctuationMarkForAddress(char16_t c) {
  static constexpr char16_t kMarks[] = u" -.;,:\"VIXvix№";
  return CharInSet(c, std::span(kMarks, std::size(kMarks) - 1));
}

bool TCharTools::CharInSet(char16_t c, std::span<const char16_t> chars) {
  return std::find(chars.begin(), chars.end(), c) != chars.end();
}

void TCharTools::GetLatinCyrillicLetters(std::string_view text, uint16_t& latin,
                                         uint16_t& cyrillic) {
  latin = 0;
  cyrillic = 0;
  for (char16_t c : rtl::Utf8ToUtf16(text)) {
    // Ё and ё, like digits and signs, add to neither counter.
    if (IsLatinLetter(c)) ++latin;
    if (IsCyrillicLetter(c)) ++cyrillic;
  }
}

char16_t TCharTools::TransliterateToLatin(char16_t c) {
  // Only the capitals in the table are swapped; small letters and capitals without a twin, such as
  // Б, come back unchanged.
  for (auto [latin, cyrillic] : kLookAlikes) {
    if (c == cyrillic) return latin;
  }
  return c;
}

char TCharTools::TransliterateToLatin(char c) {
  return ViaUnicode(c, [](char16_t w) { return TransliterateToLatin(w); });
}

char16_t TCharTools::TransliterateToCyrillic(char16_t c) {
  for (auto [latin, cyrillic] : kLookAlikes) {
    if (c == latin) return cyrillic;
  }
  return c;
}

char TCharTools::TransliterateToCyrillic(char c) {
  return ViaUnicode(c, [](char16_t w) { return TransliterateToCyrillic(w); });
}

// German and French also become 1, which IntToLangMode reads back as English.
int TCharTools::LangModeToInt(TTransliterateMode mode) { return mode == ttmToBg ? 0 : 1; }

TTransliterateMode TCharTools::IntToLangMode(int value) { return value == 0 ? ttmToBg : ttmToEng; }

char16_t TCharTools::FirstChar(std::span<const char16_t> text) {
  return TextLength(text) == 0 ? u' ' : text[0];
}

char16_t TCharTools::GetChar(std::span<const char16_t> text, size_t pos) {
  // Position 0 and positions past the text both give 0: in "AB", position 2 gives 'B' and position
  // 3 gives 0.
  return pos == 0 || pos > TextLength(text) ? u'\0' : text[pos - 1];
}

std::u16string TCharTools::GetSubStr(std::span<const char16_t> text, size_t start, size_t len) {
  const size_t length = TextLength(text);
  const size_t from = start == 0 ? 0 : start - 1;  // a start of 0 reads as 1
  // This test must precede the subtraction below, which would wrap round for a start beyond the
  // text.
  if (from >= length) return {};
  // Comparing with what remains avoids adding start and len, which could overflow. With 5
  // characters, start 4 and len 10, from is 3 and two characters are copied.
  return std::u16string(text.data() + from, std::min(len, length - from));
}

bool TCharTools::IsEmptyString(std::span<const char16_t> text) {
  const size_t length = TextLength(text);
  // A lone я also counts as empty; it is the letter that byte 0xFF converts to.
  return length == 0 || (length == 1 && text[0] == u'я');
}

void TCharTools::InitString(std::span<char16_t> text) { std::fill(text.begin(), text.end(), 0); }

// Only the first character is zeroed, which ends the text; the rest of the buffer keeps its
// content, unlike after InitString.
void TCharTools::ClearString(std::span<char16_t> text) {
  if (!text.empty()) text[0] = 0;
}

void TCharTools::StrULCopy(std::span<char16_t> dest, std::span<const char> source, int max) {
  // A max below 1 must be refused before the cast to size_t, which would turn a negative value
  // into a huge limit.
  if (max < 1 || dest.data() == nullptr || source.data() == nullptr) return;
  const size_t limit = std::min(static_cast<size_t>(max), dest.size());
  for (size_t i = 0; i < limit; ++i) {
    const auto byte = i < source.size() ? static_cast<uint8_t>(source[i]) : uint8_t{0};
    dest[i] = AnsiCharToUnicodeA(byte);
    // The 0 is stored before the loop ends. If the limit comes first, no 0 is written: max 3 with
    // "ABCD" leaves A, B, C and no terminator.
    if (byte == 0) break;
  }
}

void TCharTools::StrALCopy(std::span<char> dest, std::span<const char16_t> source, int max,
                           bool DosCyr) {
  if (max < 1 || dest.data() == nullptr || source.data() == nullptr) return;
  const size_t limit = std::min(static_cast<size_t>(max), dest.size());
  for (size_t i = 0; i < limit; ++i) {
    const char16_t c = i < source.size() ? source[i] : u'\0';
    dest[i] =
        static_cast<char>(DosCyr ? TTextConvertor::UnicodeToDosChar(c) : UnicodeToAnsiCharA(c));
    // The test looks at the source character; both conversions turn 0 into 0, so the destination
    // has its terminator by then.
    if (c == 0) break;
  }
}

char16_t TCharTools::GetDateSeparator(std::string_view format) {
  // The three separators are ASCII, so a bytewise search of UTF-8 cannot match inside a longer
  // character.
  const size_t pos = format.find_first_of("./-");
  return pos == std::string_view::npos ? u'\0' : static_cast<char16_t>(format[pos]);
}

char16_t TCharTools::AnsiCharToUnicodeA(uint8_t byte) {
  // 0xC0 gives U+0410 and 0xFF gives U+044F; lower bytes keep their value as the character code.
  return byte >= 0xC0 ? static_cast<char16_t>(0x0410 + (byte - 0xC0)) : byte;
}

uint8_t TCharTools::UnicodeToAnsiCharA(char16_t c) {
  if (IsCyrillicLetter(c)) return static_cast<uint8_t>(0xC0 + (c - 0x0410));
  if (c < 0x7F) return static_cast<uint8_t>(c);
  // These five need their own cases: UnicodeToAnsiChar returns Ё, ё, № or a Cyrillic И or и for
  // them, which are too large for a byte and would end as '*'.
  switch (c) {
    case u'Ё':
      return 0xA8;
    case u'ё':
      return 0xB8;
    case u'№':
      return 0xB9;
    case u'Ѝ':
      return 0xC8;  // И
    case u'ѝ':
      return 0xE8;  // и
    default: {
      // What is left becomes a Latin look-alike, such as Ї to I, or '*'.
      const char16_t latin = UnicodeToAnsiChar(c);
      return latin < 0x7F ? static_cast<uint8_t>(latin) : static_cast<uint8_t>('*');
    }
  }
}

char16_t TCharTools::AnsiCharToUnicode(char16_t c) {
  // The input is a byte value held in a character. Cyrillic letters that are already Unicode lie
  // above this range and pass unchanged.
  if (InRange(c, 0xC0, 0xFF)) return static_cast<char16_t>(0x0410 + (c - 0xC0));
  switch (c) {
    case 0xA8:
      return u'Ё';
    case 0xB8:
      return u'ё';
    case 0xB9:
      return u'№';
    default:
      return c;
  }
}

char16_t TCharTools::UnicodeToAnsiChar(char16_t c) {
  // The result is a code held in a character: А gives U+00C0.
  if (IsCyrillicLetter(c)) return static_cast<char16_t>(0xC0 + (c - 0x0410));
  if (c < 0x7F) return c;
  switch (c) {
    case u'Ё':
    case u'ё':
    case u'№':
      // These stay as they are, and AnsiCharToUnicode leaves them alone too, so they survive a
      // round trip.
      return c;
    case u'Ѕ':
      return u'S';
    case u'І':
    case u'Ї':
      return u'I';
    case u'Ј':
      return u'J';
    case u'ѕ':
      return u's';
    case u'і':
    case u'ї':
      return u'i';
    case u'ј':
      return u'j';
    case u'Ѝ':
      return u'И';
    case u'ѝ':
      return u'и';
    default:
      return u'*';
  }
}

std::string TCharTools::AnsiToUnicode(std::string_view text) {
  std::u16string wide = rtl::Utf8ToUtf16(text);
  for (char16_t& c : wide) c = AnsiCharToUnicode(c);
  return rtl::Utf16ToUtf8(wide);
}

std::string TCharTools::UnicodeToAnsi(std::string_view text) {
  std::u16string wide = rtl::Utf8ToUtf16(text);
  // Unsupported characters become '*' for good; one outside the basic plane takes two code units
  // and so becomes two asterisks.
  for (char16_t& c : wide) c = UnicodeToAnsiChar(c);
  return rtl::Utf16ToUtf8(wide);
}

}  // namespace kavet
