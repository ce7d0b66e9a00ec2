/*
 * Checks the bytes that text output produces for each charset, first through a string stream and
 * then through a real file. Header and text are separate calls on a stream, and the header has to
 * come first; SaveTextToFile does both and ends each line with CR LF, so one expected string
 * serves both ways. The last test covers a null stream and a folder that does not exist.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/text/text_convertor.h"

namespace kavet {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream out;
  out << file.rdbuf();
  return out.str();
}

// The three characters tell the charsets apart: — is 0x97 in Windows-1251, 0xC4 in the DOS table,
// 0x2014 in UTF-16 and three bytes in UTF-8. The UTF-16 text needs its explicit length because it
// contains zero bytes.
TEST(TextFileWriter, EveryCharsetWritesItsBytes) {
  struct Case {
    TKavetCharset charset;
    int header_size;
    std::string file;  // header, "Ая—" and a line break
  } cases[] = {
      {kcAnsi, 0, "\xC0\xFF\x97\r\n"},
      {kcOem, 0, "\x80\xBF\xC4\r\n"},
      {kcUnicode, 2, std::string("\xFF\xFE\x10\x04\x4F\x04\x14\x20\r\0\n\0", 12)},
      {kcUtf8, 3, "\xEF\xBB\xBFАя—\r\n"},
      {kcUtf8NoBOM, 0, "Ая—\r\n"},
  };
  // The process id keeps test runs going on at the same time out of each other's folder.
  const auto dir =
      std::filesystem::temp_directory_path() / ("text_file_writer_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  for (const auto& c : cases) {
    EXPECT_EQ(TTextConvertor::GetFileHeaderSize(c.charset), c.header_size);
    std::ostringstream stream;
    TTextConvertor::WriteFileHeader(c.charset, &stream);
    TTextConvertor::WriteText("Ая—\r\n", c.charset, &stream);
    TTextConvertor::WriteText("", c.charset, &stream);
    EXPECT_EQ(stream.str(), c.file) << int(c.charset);

    const auto path = dir / "out.txt";
    // The old content is longer than the new, so leftover bytes would show if the file were not
    // truncated.
    std::ofstream(path) << "an older and longer file that is replaced";
    TTextConvertor::SaveTextToFile({"Ая—"}, path.string(), c.charset);
    EXPECT_EQ(ReadFile(path), c.file) << int(c.charset);
  }
  // Without lines only the header is written, with no line break.
  TTextConvertor::SaveTextToFile({}, (dir / "empty.txt").string(), kcUtf8);
  EXPECT_EQ(ReadFile(dir / "empty.txt"), "\xEF\xBB\xBF");
  std::filesystem::remove_all(dir);
}

TEST(TextFileWriter, MissingStreamOrFolderRaises) {
  try {
    TTextConvertor::WriteText("x", kcAnsi, nullptr);
    FAIL() << "no exception";
  } catch (const rtl::EArgumentNilException& e) {
    // Searching backwards from position 0 can match only at the start, so this tests the message's
    // prefix.
    EXPECT_EQ(e.Message().rfind("TTextConvertor.WriteText", 0), 0u) << e.Message();
  }
  try {
    TTextConvertor::WriteFileHeader(kcUnicode, nullptr);
    FAIL() << "no exception";
  } catch (const rtl::EArgumentNilException& e) {
    EXPECT_EQ(e.Message().rfind("TTextConvertor.WriteFileHeader", 0), 0u) << e.Message();
  }
  EXPECT_THROW(TTextConvertor::SaveTextToFile({"x"}, "/nonexistent-folder/x.txt", kcAnsi),
               EFCreateError);
}

}  // namespace
}  // namespace kavet
