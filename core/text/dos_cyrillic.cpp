// The Bulgarian DOS Cyrillic conversions of TTextConvertor, and the
// conversions through the system's own code pages.

#include <array>
#include <istream>
#include <ostream>
#include <sstream>

#include "core/text/char_tools.h"
#include "core/text/text_convertor.h"
#include "core/text/text_lines.h"
#include "core/text/utf16_stream.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/unicode.h"

namespace kavet {

namespace {

using ByteTable = std::array<uint8_t, 128>;  // by byte - 0x80; 0 keeps the byte

// 0x80-0xBF hold А to я; 0xC0-0xFF are line drawing and signs, which become
// +, | or -, * or their nearest Windows-1251 sign.
constexpr ByteTable kDosToWin = [] {
  ByteTable t{};
  // The letters keep their order, so an offset is enough: byte 0x81 is entry 1 and becomes 0xC1,
  // Б.
  for (int i = 0; i < 64; ++i) t[i] = static_cast<uint8_t>(0xC0 + i);
  constexpr uint8_t kSigns[64] = {0x2B, 0x2B, 0x2B, 0x2B, 0x97, 0x2B, 0x2B, 0x7C, 0x2B, 0x2B, 0x2B,
                                  0x2B, 0x2B, 0x2D, 0x2B, 0x2B, 0x2A, 0x2A, 0x2A, 0x7C, 0x2B, 0xB9,
                                  0xA7, 0x2B, 0x2B, 0x2B, 0x2B, 0x2A, 0x2A, 0x2A, 0x2A, 0x2A, 0x2A,
                                  0x2A, 0x2A, 0x2A, 0x2A, 0x2A, 0xB5, 0x2A, 0x2A, 0x2A, 0x2A, 0x2A,
                                  0x2A, 0x2A, 0x2A, 0x2A, 0x2A, 0xB1, 0x3E, 0x3C, 0x2A, 0x2A, 0xB0,
                                  0x95, 0xB7, 0x2A, 0x2A, 0x2A, 0x2A, 0x2A, 0xA4, 0x2A};
  // No sign entry is 0, so this table replaces every byte from 0x80 up.
  for (int i = 0; i < 64; ++i) t[64 + i] = kSigns[i];
  return t;
}();

constexpr ByteTable kWinToDos = [] {
  ByteTable t{};
  // The reverse of the letter half above: 0xC0 is entry 64 and becomes 0x80. Entries not set here
  // or below stay 0, which keeps those bytes.
  for (int i = 0; i < 64; ++i) t[64 + i] = static_cast<uint8_t>(0x80 + i);
  t[0x97 - 0x80] = 0xC4;
  t[0xA6 - 0x80] = 0xD3;
  return t;
}();

const ByteTable& TableOf(TCharsetCvtOptions option) {
  // Every option other than ccoDosToWin selects the Windows-to-DOS table, so callers must sort out
  // other options beforehand.
  return option == ccoDosToWin ? kDosToWin : kWinToDos;
}

uint8_t ThroughTable(uint8_t byte, const ByteTable& table) {
  // The comparison with 0x80 must come first, since it keeps the table index from going negative.
  return byte >= 0x80 && table[byte - 0x80] != 0 ? table[byte - 0x80] : byte;
}

// A character by its Windows-1251 code through a table; kept when the code is
// below 0x80 or the table keeps it.
char16_t CharThroughTable(char16_t c, const ByteTable& table) {
  const uint8_t byte = TCharTools::UnicodeToAnsiCharA(c);
  // The result is a code held in a character: А has code 0xC0 and becomes U+0080 through
  // kWinToDos. Returning c, not the byte, keeps an unsupported character that was reduced to '*'
  // for the lookup.
  return byte >= 0x80 && table[byte - 0x80] != 0 ? table[byte - 0x80] : c;
}

template <typename Map>
std::string MapChars(std::string_view text, Map map) {
  std::u16string wide = rtl::Utf8ToUtf16(text);
  for (char16_t& c : wide) c = map(c);
  return rtl::Utf16ToUtf8(wide);
}

}  // namespace

// The value returned is the Windows-1251 code: byte 0x80 gives U+00C0, which AnsiCharToUnicode
// turns into А.
char16_t TTextConvertor::DosCharToUnicode(uint8_t byte) { return ThroughTable(byte, kDosToWin); }

uint8_t TTextConvertor::UnicodeToDosChar(char16_t c) {
  // Two steps: Б becomes 0xC1 in Windows-1251, then 0x81. An unsupported character is already '*'
  // after the first step and the table keeps it.
  return ThroughTable(TCharTools::UnicodeToAnsiCharA(c), kWinToDos);
}

std::string TTextConvertor::DosCyrToUnicode(std::string_view text) {
  // A character above U+00FF holds no DOS byte and is kept.
  return MapChars(
      text, [](char16_t c) { return c <= 0xFF ? DosCharToUnicode(static_cast<uint8_t>(c)) : c; });
}

std::string TTextConvertor::UnicodeToDosCyr(std::string_view text) {
  return MapChars(text, [](char16_t c) { return static_cast<char16_t>(UnicodeToDosChar(c)); });
}

char16_t TTextConvertor::PseudoDosCharToUnicode(char16_t c) {
  // A byte of 0 meets neither test below, so such a character is returned unchanged.
  const uint8_t byte = rtl::Cp1251FromUnicode(c, 0);
  const bool dos_letter =
      byte >= 0x80 && byte <= 0xBF && byte != 0x97 && byte != 0xA8 && byte != 0xB8;
  // These three letters stand for the DOS signs |, № and §, mirroring the switch in
  // UnicodeToPseudoDosChar; other bytes from 0xC0 up are kept.
  const bool dos_sign = byte == 0xD3 || byte == 0xD5 || byte == 0xD6;  // У Х Ц
  return dos_letter || dos_sign ? rtl::Cp1251ToUnicode(kDosToWin[byte - 0x80]) : c;
}

char16_t TTextConvertor::UnicodeToPseudoDosChar(char16_t c) {
  if (TCharTools::IsCyrillicLetter(c)) {
    // No test for a 0 entry is needed, because all 64 letter entries are filled. А goes from 0xC0
    // to 0x80 and is then read as the Windows-1251 character at 0x80.
    return rtl::Cp1251ToUnicode(kWinToDos[TCharTools::UnicodeToAnsiCharA(c) - 0x80]);
  }
  switch (c) {
    case u'|':
      return u'У';
    case u'§':
      return u'Ц';
    case u'№':
      return u'Х';
    default:
      return c;
  }
}

std::string TTextConvertor::ConvertLine(std::string_view line, TCharsetCvtOptions option) {
  // This option must leave before TableOf, which would give it the Windows-to-DOS table.
  if (option == ccoDosToUnicode) return MapChars(line, PseudoDosCharToUnicode);
  const ByteTable& table = TableOf(option);
  return MapChars(line, [&table](char16_t c) { return CharThroughTable(c, table); });
}

void TTextConvertor::ConvertText(TStringList& lines, TCharsetCvtOptions option) {
  // Null means that the lines go through ConvertLine, which still needs the option to choose its
  // mapping.
  std::string (*convert)(std::string_view) = nullptr;
  switch (option) {
    case ccoDosToWin:
    case ccoWinToDos:
    case ccoDosToUnicode:
      break;
    case ccoAnsiToUnicode:
      convert = TCharTools::AnsiToUnicode;
      break;
    case ccoUnicodeToAnsi:
      convert = TCharTools::UnicodeToAnsi;
      break;
    default:
      // The option is checked before the loop, so an invalid one leaves all lines untouched.
      throw rtl::Exception("TTextConvertor.ConvertText: invalid option specified");
  }
  for (std::string& line : lines) line = convert ? convert(line) : ConvertLine(line, option);
}

void TTextConvertor::ConvertText(std::span<char16_t> buffer, TCharsetCvtOptions option) {
  const ByteTable& table = TableOf(option);
  // The whole buffer is converted, also beyond a 0; the 0 itself stays 0.
  for (char16_t& c : buffer) c = CharThroughTable(c, table);
}

void TTextConvertor::ConvertText(std::span<uint8_t> buffer, TCharsetCvtOptions option) {
  const ByteTable& table = TableOf(option);
  for (uint8_t& byte : buffer) byte = ThroughTable(byte, table);
}

std::string TTextConvertor::ConvertStringSys(std::string_view text, TCharsetCvtOptions option) {
  // OEM bytes travel in the text as their Windows-1251 reading.
  if (option == ccoDosToWin) return rtl::Cp866ToUtf8(rtl::Utf8ToCp1251(text));
  // Any option but ccoDosToWin comes here: А is OEM byte 0x80, which the result shows as Ђ, its
  // Windows-1251 reading.
  return rtl::Cp1251ToUtf8(rtl::Utf8ToCp866(text));
}

void TTextConvertor::ConvertStream(std::istream& input, std::ostream& output,
                                   TCharsetCvtOptions option) {
  std::ostringstream buffer;
  buffer << input.rdbuf();
  // The whole input is held in memory before any output is written.
  const std::string bytes = std::move(buffer).str();
  if (option == ccoUnicodeToAnsi) {
    for (const std::string& line : SplitLines(ReadUtf16LE(bytes))) {
      // A break follows each line, the last one included.
      output << rtl::Utf8ToCp1251(line) << kLineBreak;
    }
    return;
  }
  for (const std::string& line : SplitLines(rtl::Cp1251ToUtf8(bytes))) {
    WriteUtf16LE(TCharTools::AnsiToUnicode(line) + kLineBreak, output);
  }
}

}  // namespace kavet
