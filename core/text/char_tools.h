#pragma once
// Character classes for Latin and Cyrillic text, the Windows-1251 conversions
// of single characters, transliteration of Bulgarian Cyrillic into Latin
// script and helpers for fixed character buffers.
//
// A character is one UTF-16 code unit (char16_t). A "one-byte character" is a
// char holding a Windows-1251 byte; a Windows-1251 code kept in a character
// is the character whose value is the byte (0xC0 is U+00C0). Texts are UTF-8.
// The zero-terminated arrays of old become bounded buffers: the text of a
// buffer ends at its first 0 or at its end, and nothing is read or written
// beyond it.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kavet {

enum TTransliterateMode : uint8_t { ttmToBg, ttmToEng, ttmToGer, ttmToFr };

struct TCharTools {
  // Character classes (ranges inclusive).
  static bool IsDigit(char16_t c);
  static bool IsNonZeroDigit(char16_t c);
  static bool IsLetter(char16_t c);
  static bool IsAlphaNumeric(char16_t c);
  static bool IsCapitalLetter(char16_t c);
  static bool IsSmallLetter(char16_t c);
  static bool IsLatinLetter(char16_t c);
  static bool IsLatinLetter(char c);
  static bool IsLatinCapitalLetter(char16_t c);
  static bool IsLatinSmallLetter(char16_t c);
  static bool IsCyrillicLetter(char16_t c);
  static bool IsCyrillicLetter(char c);  // a Windows-1251 byte of 0xC0 or above
  static bool IsCyrillicCapitalLetter(char16_t c);
  static bool IsCyrillicSmallLetter(char16_t c);
  static bool IsSymbol(char16_t c);
  static bool IsPunctuationMark(char16_t c);
  static bool IsPunctuationMarkForName(char16_t c);
  static bool IsPunctuationMarkForAddress(char16_t c);

  static bool CharInSet(char16_t c, std::span<const char16_t> chars);

  // Numbers of Latin and of Cyrillic letters in the text.
  static void GetLatinCyrillicLetters(std::string_view text, uint16_t& latin, uint16_t& cyrillic);

  // Swap a capital letter that looks the same in both scripts (A-А, B-В, ...).
  static char16_t TransliterateToLatin(char16_t c);
  static char TransliterateToLatin(char c);
  static char16_t TransliterateToCyrillic(char16_t c);
  static char TransliterateToCyrillic(char c);

  // Bulgarian Cyrillic in Latin script; with `Cut` the result keeps the
  // length (in characters) of the given text.
  static std::string TransliterateText(std::string_view text, TTransliterateMode mode,
                                       bool Cut = false, bool SkipTransliter = false);

  static int LangModeToInt(TTransliterateMode mode);
  static TTransliterateMode IntToLangMode(int value);

  // Fixed character buffers.
  static char16_t FirstChar(std::span<const char16_t> text);
  static char16_t GetChar(std::span<const char16_t> text, size_t pos);  // 1-based
  static std::u16string GetSubStr(std::span<const char16_t> text, size_t start, size_t len);
  static bool IsEmptyString(std::span<const char16_t> text);
  static void InitString(std::span<char16_t> text);
  static void ClearString(std::span<char16_t> text);
  // Copy at most `max` characters, stopping after a copied 0; never past
  // the end of either buffer (the end of the source counts as its 0).
  static void StrULCopy(std::span<char16_t> dest, std::span<const char> source, int max);
  static void StrALCopy(std::span<char> dest, std::span<const char16_t> source, int max,
                        bool DosCyr);

  // The first '.', '/' or '-' of a date format; 0 when there is none.
  static char16_t GetDateSeparator(std::string_view format);

  // Windows-1251 conversions.
  static char16_t AnsiCharToUnicodeA(uint8_t byte);
  static uint8_t UnicodeToAnsiCharA(char16_t c);
  static char16_t AnsiCharToUnicode(char16_t c);
  static char16_t UnicodeToAnsiChar(char16_t c);
  static std::string AnsiToUnicode(std::string_view text);
  static std::string UnicodeToAnsi(std::string_view text);
};

}  // namespace kavet
