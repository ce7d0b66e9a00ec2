// Text files in the system's encodings (TTextConvertor).

#include <cerrno>
#include <cstring>
#include <fstream>

#include "core/text/text_convertor.h"
#include "core/text/utf16_stream.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/format.h"

namespace kavet {

namespace {

void CheckStream(const std::ostream* stream, const char* writer) {
  if (stream == nullptr) {
    throw rtl::EArgumentNilException(
        rtl::Format("TTextConvertor.%s: Stream must be assigned!", writer));
  }
}

void WriteBytes(std::string_view bytes, std::ostream& stream) {
  stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

// The sizes must stay equal to the bytes WriteFileHeader emits: two for FF FE, three for EF BB BF,
// none for the other charsets.
int TTextConvertor::GetFileHeaderSize(TKavetCharset charset) {
  switch (charset) {
    case kcUnicode:
      return 2;
    case kcUtf8:
      return 3;
    default:
      return 0;
  }
}

void TTextConvertor::WriteFileHeader(TKavetCharset charset, std::ostream* stream) {
  CheckStream(stream, "WriteFileHeader");
  if (charset == kcUnicode) WriteBytes("\xFF\xFE", *stream);
  if (charset == kcUtf8) WriteBytes("\xEF\xBB\xBF", *stream);
}

void TTextConvertor::WriteText(std::string_view text, TKavetCharset charset, std::ostream* stream) {
  // Checked before the empty-text return, so a null stream raises even when there is nothing to
  // write.
  CheckStream(stream, "WriteText");
  if (text.empty()) return;
  switch (charset) {
    case kcUnicode:
      WriteUtf16LE(text, *stream);
      break;
    case kcOem: {
      // DOS text is reached in two steps: UTF-8 to Windows-1251, then each byte remapped in place,
      // which works because both pages use one byte per character.
      std::string bytes = rtl::Utf8ToCp1251(text);
      ConvertText(std::span(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()), ccoWinToDos);
      WriteBytes(bytes, *stream);
      break;
    }
    case kcUtf8:
    case kcUtf8NoBOM:
      WriteBytes(text, *stream);
      break;
    case kcAnsi:
    default:
      WriteBytes(rtl::Utf8ToCp1251(text), *stream);
      break;
  }
}

void TTextConvertor::SaveTextToFile(const TStringList& lines, const std::string& file_name,
                                    TKavetCharset charset) {
  // Binary mode keeps the bytes as converted; a text-mode stream on Windows would put an extra
  // 0x0D before each 0x0A, which also breaks UTF-16.
  std::ofstream file(file_name, std::ios::binary | std::ios::trunc);
  if (!file) {
    throw EFCreateError(
        rtl::Format("Cannot create file \"%s\". %s", file_name, std::strerror(errno)));
  }
  WriteFileHeader(charset, &file);
  for (const std::string& line : lines) {
    WriteText(line, charset, &file);
    // The break takes the same conversion as the line, so kcUnicode gets 0D 00 0A 00. The last
    // line gets one too, and an empty list leaves just the header.
    WriteText(kLineBreak, charset, &file);
  }
  // Closing flushes the buffer, so a late write failure shows in the check below.
  file.close();
  if (!file) throw rtl::EWriteError(rtl::Format("Error writing file \"%s\"", file_name));
}

}  // namespace kavet
