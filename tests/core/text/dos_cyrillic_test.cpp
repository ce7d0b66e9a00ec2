/*
 * Checks conversion between Windows-1251 and a DOS table that puts the 64 letters А to я at
 * 0x80-0xBF. Two helpers work out the expected byte, and the first test runs every byte value
 * against them; later tests move on to strings, lists, buffers and streams. A byte often travels
 * as a character, either with the same number (U+0080 for 0x80) or as its Windows-1251 reading (Ђ
 * for 0x80), so each text must be read in the form its method uses.
 */
#include <gtest/gtest.h>

#include <array>
#include <sstream>

#include "core/text/char_tools.h"
#include "core/text/text_convertor.h"
#include "platform/rtl/codepage.h"

namespace kavet {
namespace {

// DOS bytes 0xC0-0xFF as Windows-1251 bytes.
constexpr uint8_t kDosSigns[64] = {
    0x2B, 0x2B, 0x2B, 0x2B, 0x97, 0x2B, 0x2B, 0x7C, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x2D, 0x2B, 0x2B,
    0x2A, 0x2A, 0x2A, 0x7C, 0x2B, 0xB9, 0xA7, 0x2B, 0x2B, 0x2B, 0x2B, 0x2A, 0x2A, 0x2A, 0x2A, 0x2A,
    0x2A, 0x2A, 0x2A, 0x2A, 0x2A, 0x2A, 0xB5, 0x2A, 0x2A, 0x2A, 0x2A, 0x2A, 0x2A, 0x2A, 0x2A, 0x2A,
    0x2A, 0xB1, 0x3E, 0x3C, 0x2A, 0x2A, 0xB0, 0x95, 0xB7, 0x2A, 0x2A, 0x2A, 0x2A, 0x2A, 0xA4, 0x2A};

// Letters move up by 0x40, so DOS 0x80 becomes 0xC0; higher bytes come from the table, where 0xC4
// takes entry 4, 0x97.
uint8_t ExpectedDosToWin(int byte) {
  if (byte < 0x80) return static_cast<uint8_t>(byte);
  return byte < 0xC0 ? static_cast<uint8_t>(byte + 0x40) : kDosSigns[byte - 0xC0];
}

// Not the inverse of ExpectedDosToWin: 0x97 goes to 0xC4 and returns, but 0xA6 goes to 0xD3, which
// comes back as 0x7C.
uint8_t ExpectedWinToDos(int byte) {
  if (byte >= 0xC0) return static_cast<uint8_t>(byte - 0x40);
  if (byte == 0x97) return 0xC4;
  if (byte == 0xA6) return 0xD3;
  return static_cast<uint8_t>(byte);
}

TEST(DosCyrillic, EveryTableEntry) {
  std::array<uint8_t, 256> dos, win;
  for (int b = 0; b < 256; ++b) {
    dos[b] = win[b] = static_cast<uint8_t>(b);
    EXPECT_EQ(TTextConvertor::DosCharToUnicode(static_cast<uint8_t>(b)), ExpectedDosToWin(b)) << b;
  }
  TTextConvertor::ConvertText(std::span<uint8_t>(dos), ccoDosToWin);
  TTextConvertor::ConvertText(std::span<uint8_t>(win), ccoWinToDos);
  for (int b = 0; b < 256; ++b) {
    EXPECT_EQ(dos[b], ExpectedDosToWin(b)) << b;
    EXPECT_EQ(win[b], ExpectedWinToDos(b)) << b;
  }
  // Characters go through their Windows-1251 code first.
  for (char16_t c = u'А'; c <= u'я'; ++c) {
    EXPECT_EQ(TTextConvertor::UnicodeToDosChar(c), 0x80 + (c - u'А'));
  }
  EXPECT_EQ(TTextConvertor::UnicodeToDosChar(u'Ѝ'), 0x88);  // as И
  EXPECT_EQ(TTextConvertor::UnicodeToDosChar(u'Ё'), 0xA8);  // no DOS entry: kept
  // The Windows-1251 byte of € is 0x88, which ccoWinToDos leaves alone; as a character it becomes
  // '*' instead, not the DOS code of И.
  EXPECT_EQ(TTextConvertor::UnicodeToDosChar(u'€'), '*');
}

TEST(DosCyrillic, TextsOfByteCharacters) {
  EXPECT_EQ(TTextConvertor::UnicodeToDosCyr("Аб-я"), "\u0080\u00A1-\u00BF");
  // The result holds Windows-1251 byte numbers, not Cyrillic letters: U+0080 becomes U+00C0.
  EXPECT_EQ(TTextConvertor::DosCyrToUnicode("\u0080\u00A1-\u00BF\u00C4"),
            "\u00C0\u00E1-\u00FF\u0097");
  EXPECT_EQ(TTextConvertor::DosCyrToUnicode("Ж"), "Ж");  // holds no DOS byte
}

TEST(DosCyrillic, PseudoDosRepairsDosTextReadAsWindows) {
  EXPECT_EQ(TTextConvertor::PseudoDosCharToUnicode(u'Ђ'), u'А');  // DOS 0x80 read as 1251
  EXPECT_EQ(TTextConvertor::PseudoDosCharToUnicode(u'€'), u'И');  // DOS 0x88
  EXPECT_EQ(TTextConvertor::UnicodeToPseudoDosChar(u'ш'), u'ё');
  // У is Windows-1251 byte 0xD3; taken as a DOS byte it is table entry 0x13, the bar 0x7C. Х
  // (0xD5) and Ц (0xD6) reach № and § the same way.
  EXPECT_EQ(TTextConvertor::PseudoDosCharToUnicode(u'У'), u'|');
  EXPECT_EQ(TTextConvertor::PseudoDosCharToUnicode(u'Х'), u'№');
  EXPECT_EQ(TTextConvertor::PseudoDosCharToUnicode(u'Ц'), u'§');
  EXPECT_EQ(TTextConvertor::UnicodeToPseudoDosChar(u'|'), u'У');
  EXPECT_EQ(TTextConvertor::UnicodeToPseudoDosChar(u'§'), u'Ц');
  EXPECT_EQ(TTextConvertor::UnicodeToPseudoDosChar(u'№'), u'Х');
  // The loop runs over the whole literal, so its closing null character is checked too.
  for (char16_t kept : u"AzФ—Ёё") {  // outside the ranges, or the excluded 0x97, 0xA8, 0xB8
    EXPECT_EQ(TTextConvertor::PseudoDosCharToUnicode(kept), kept) << int(kept);
  }
  // Every DOS letter read as Windows-1251 is repaired...
  for (int b = 0x80; b <= 0xBF; ++b) {
    if (b == 0x97 || b == 0xA8 || b == 0xB8) continue;
    EXPECT_EQ(TTextConvertor::PseudoDosCharToUnicode(rtl::Cp1251ToUnicode(static_cast<uint8_t>(b))),
              u'А' + (b - 0x80))
        << b;
  }
  // ...so letters survive the way there and back, but for Ч, и and ш.
  for (char16_t c = u'А'; c <= u'я'; ++c) {
    // Their DOS codes 0x97, 0xA8 and 0xB8 read as —, Ё and ё in Windows-1251, which
    // PseudoDosCharToUnicode keeps, so they cannot come back.
    if (c == u'Ч' || c == u'и' || c == u'ш') continue;
    EXPECT_EQ(TTextConvertor::PseudoDosCharToUnicode(TTextConvertor::UnicodeToPseudoDosChar(c)), c);
  }
}

TEST(DosCyrillic, LinesAndLists) {
  EXPECT_EQ(TTextConvertor::ConvertLine("Аб1", ccoWinToDos),
            "\u0080\u00A1"
            "1");
  // Box drawing read as Windows-1251 becomes +, | and -; others stay.
  EXPECT_EQ(TTextConvertor::ConvertLine("АЗНаzЂ", ccoDosToWin), "+|-*zЂ");
  EXPECT_EQ(TTextConvertor::ConvertLine("ЂЃ", ccoDosToUnicode), "АБ");

  // U+00C0 is a Latin letter without a Windows-1251 code, so it becomes '*', and no later
  // conversion restores it. Each call works on the list left by the one before.
  TStringList lines = {"Аб", "\u00C0x"};
  TTextConvertor::ConvertText(lines, ccoUnicodeToAnsi);
  EXPECT_EQ(lines, (TStringList{"\u00C0\u00E1", "*x"}));
  TTextConvertor::ConvertText(lines, ccoAnsiToUnicode);
  EXPECT_EQ(lines, (TStringList{"Аб", "*x"}));
  TTextConvertor::ConvertText(lines, ccoDosToUnicode);
  EXPECT_EQ(lines, (TStringList{"Аб", "*x"}));
  TTextConvertor::ConvertText(lines, ccoWinToDos);
  EXPECT_EQ(lines, (TStringList{"\u0080\u00A1", "*x"}));
  try {
    TTextConvertor::ConvertText(lines, static_cast<TCharsetCvtOptions>(9));
    FAIL() << "no exception";
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message(), "TTextConvertor.ConvertText: invalid option specified");
  }
  EXPECT_EQ(lines, (TStringList{"\u0080\u00A1", "*x"}));

  std::u16string buffer = u"АЗz";
  TTextConvertor::ConvertText(std::span<char16_t>(buffer), ccoDosToWin);
  EXPECT_EQ(buffer, u"+|z");
}

TEST(DosCyrillic, SystemOemConversionUsesPage866) {
  // OEM bytes 0x80 and 0xAF (А and п in page 866) travel as their Windows-1251 reading.
  EXPECT_EQ(TTextConvertor::ConvertStringSys("ЂЇ", ccoDosToWin), "Ап");
  EXPECT_EQ(TTextConvertor::ConvertStringSys("Ап", ccoWinToDos), "ЂЇ");
  // Page 866 has codes for Ё, ё and №, so this text survives both ways, whereas the table used in
  // the other tests has no entry for Ё.
  const std::string text = "Здравей, свят! Ёё №5";
  EXPECT_EQ(TTextConvertor::ConvertStringSys(TTextConvertor::ConvertStringSys(text, ccoWinToDos),
                                             ccoDosToWin),
            text);
}

TEST(DosCyrillic, StreamsLineByLine) {
  // The explicit length keeps the zero bytes of UTF-16. A lone line feed also ends a line, each
  // output line ends in CR LF, even the unfinished last one, and the byte order mark is dropped.
  std::istringstream utf16(
      std::string("\xFF\xFE\x20\x04\x35\x04\x34\x04\x0D\x00\x0A\x00"
                  "1\x00\x0A\x00z\x00",
                  18));  // BOM, "Ред\r\n1\nz"
  std::ostringstream ansi;
  TTextConvertor::ConvertStream(utf16, ansi, ccoUnicodeToAnsi);
  EXPECT_EQ(ansi.str(), "\xD0\xE5\xE4\r\n1\r\nz\r\n");

  // The closing line break starts no further line, and the output gets no byte order mark: 8
  // characters make 16 bytes.
  std::istringstream windows("\xD0\xE5\xE4\r\nx\r\n");
  std::ostringstream wide;
  TTextConvertor::ConvertStream(windows, wide, ccoAnsiToUnicode);
  EXPECT_EQ(wide.str(), std::string("\x20\x04\x35\x04\x34\x04\r\0\n\0x\0\r\0\n\0", 16));

  std::istringstream empty;
  std::ostringstream nothing;
  TTextConvertor::ConvertStream(empty, nothing, ccoDosToWin);
  EXPECT_EQ(nothing.str(), "");
}

}  // namespace
}  // namespace kavet
