#pragma once
// Text conversions: the Bulgarian DOS Cyrillic page (bytes 0x80-0xBF hold А
// to я), delimited and quoted text, hexadecimal text, and text files in the
// system's encodings.
//
// Texts are UTF-8. The DOS conversions work, as they always have, on
// characters that hold byte values: a DOS or Windows-1251 byte b is kept in the
// character whose value is b (U+00C0 for 0xC0), so such a text can be read as
// Windows-1251 and still be repaired.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/exceptions.h"

namespace kavet {

// Encodings of text files.
enum TKavetCharset : uint8_t {
  kcAnsi,       // Windows-1251
  kcUnicode,    // UTF-16 little-endian
  kcOem,        // DOS Cyrillic
  kcUtf8,       // UTF-8 with byte-order mark
  kcUtf8NoBOM,  // UTF-8 without byte-order mark
};

// One conversion (not a set).
enum TCharsetCvtOptions : uint8_t {
  ccoDosToWin,
  ccoWinToDos,
  ccoAnsiToUnicode,
  ccoUnicodeToAnsi,
  ccoDosToUnicode,
};

enum TCharType : uint8_t { chrAlpha, chrDigit, chrNonAlphanumeric };

// A list of lines (the string lists of old).
using TStringList = std::vector<std::string>;

// A file that cannot be created.
RTL_DECLARE_EXCEPTION(EFCreateError, rtl::EStreamError);

struct TTextConvertor {
  static constexpr const char* kLineBreak = "\r\n";

  // DOS Cyrillic.
  static char16_t DosCharToUnicode(uint8_t byte);
  static uint8_t UnicodeToDosChar(char16_t c);
  static std::string DosCyrToUnicode(std::string_view text);
  static std::string UnicodeToDosCyr(std::string_view text);
  static char16_t PseudoDosCharToUnicode(char16_t c);
  static char16_t UnicodeToPseudoDosChar(char16_t c);
  static std::string ConvertLine(std::string_view line, TCharsetCvtOptions option);
  // Raises rtl::Exception "TTextConvertor.ConvertText: invalid option
  // specified" for an option it does not handle.
  static void ConvertText(TStringList& lines, TCharsetCvtOptions option);
  static void ConvertText(std::span<char16_t> buffer, TCharsetCvtOptions option);
  static void ConvertText(std::span<uint8_t> buffer, TCharsetCvtOptions option);
  // Through the OEM page of the system (code page 866).
  static std::string ConvertStringSys(std::string_view text, TCharsetCvtOptions option);
  static void ConvertStream(std::istream& input, std::ostream& output, TCharsetCvtOptions option);

  // Delimited and quoted text.
  static int GetColCount(std::string_view line, char16_t delimiter);
  static std::string StringToDelimitedText(std::string_view text, std::string_view separator,
                                           char16_t delimiter, char16_t quote);
  static std::string CommaTextToStringsText(std::string_view text);
  static std::string TranslateSpecialChars(std::string_view text);
  static std::string BoolToString(bool value);
  static bool StringToBool(std::string_view text);
  static std::string StringsToDelimitedText(const TStringList& lines, char16_t delimiter,
                                            char16_t quote);
  static void DelimitedTextToStrings(std::string_view text, TStringList& lines, char16_t delimiter,
                                     char16_t quote);
  static std::string RemoveSpaces(std::string_view text);
  static std::string ApostropheAdd(std::string_view text);
  // "A=:A, B=:B" without values; "A=1, B=2" with them.
  static std::string GetFieldValueList(const TStringList& fields, std::string_view separator);
  static std::string GetFieldValueList(const TStringList& fields, const TStringList& values,
                                       std::string_view separator);
  static std::string GetValueList(const TStringList& values, std::string_view separator);
  static std::string TranslateFormatText(std::string_view text);

  // Hexadecimal text (upper-case digits). Reading raises rtl::EConvertError
  // for a text of odd length or a character that is not a hexadecimal digit.
  static std::string BinToString(std::span<const uint8_t> buffer);
  static std::string ByteArrToHexStr(std::span<const uint8_t> bytes, size_t count);
  static std::string ByteArrToHexStrA(std::span<const uint8_t> bytes, size_t count);
  static int HexStrToBytes(std::string_view hex, std::span<uint8_t> buffer);
  static std::vector<uint8_t> HexStrToByteArr(std::string_view hex);
  // A variant byte array is an optional byte vector; nullopt is the Null variant.
  static std::string OleVariantToAnsiString(const std::optional<std::vector<uint8_t>>& value);
  static std::optional<std::vector<uint8_t>> AnsiStringToOleVariant(std::string_view hex);

  // Text files. The writers raise rtl::EArgumentNilException without a stream.
  static int GetFileHeaderSize(TKavetCharset charset);
  static void WriteFileHeader(TKavetCharset charset, std::ostream* stream);
  static void WriteText(std::string_view text, TKavetCharset charset, std::ostream* stream);
  // Raises EFCreateError when the file cannot be created.
  static void SaveTextToFile(const TStringList& lines, const std::string& file_name,
                             TKavetCharset charset);
  static TKavetCharset GetCharacterEncoding(std::string_view name);

  static bool ContainsCharType(std::string_view text, TCharType type);
  // The separator of a short date format: the character after the first run
  // of date letters, '.' when there is none.
  static char16_t GetDateSeparator(std::string_view short_date_format);
};

}  // namespace kavet
