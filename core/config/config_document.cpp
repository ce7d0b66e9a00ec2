#include "core/config/config_document.h"

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "platform/rtl/codepage.h"
#include "platform/rtl/format.h"
#include "platform/rtl/unicode.h"

namespace kavet {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The value of encoding="..." in a leading XML declaration; empty when there
// is no declaration or it names no encoding.
std::string DeclaredEncoding(std::string_view bytes) {
  if (!bytes.starts_with("<?xml")) return {};
  const size_t end = bytes.find("?>");
  const std::string_view declaration = bytes.substr(0, end);
  size_t pos = declaration.find("encoding");
  if (pos == std::string_view::npos) return {};
  pos = declaration.find_first_of("\"'", pos);
  if (pos == std::string_view::npos) return {};
  const size_t close = declaration.find(declaration[pos], pos + 1);
  if (close == std::string_view::npos) return {};
  return std::string(rtl::Trim(declaration.substr(pos + 1, close - pos - 1)));
}

bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
  for (std::string_view candidate : names) {
    if (rtl::SameTextAscii(name, candidate)) return true;
  }
  return false;
}

// Any other single-byte or multi-byte page the system's iconv knows.
std::string ConvertWithIconv(std::string_view bytes, const std::string& encoding) {
  iconv_t converter = iconv_open("UTF-8", encoding.c_str());
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    throw EDOMParseError(rtl::Format("Unsupported encoding \"%s\"", encoding));
  }
  std::string input(bytes);
  std::string output(input.size() * 4 + 16, '\0');
  char* in = input.data();
  size_t in_left = input.size();
  char* out = output.data();
  size_t out_left = output.size();
  const size_t result = iconv(converter, &in, &in_left, &out, &out_left);
  iconv_close(converter);
  if (result == static_cast<size_t>(-1)) {
    throw EDOMParseError(rtl::Format("Invalid %s text at byte %d", encoding,
                                     static_cast<int>(input.size() - in_left)));
  }
  output.resize(output.size() - out_left);
  return output;
}

std::string ParseErrorMessage(const pugi::xml_parse_result& result, std::string_view text) {
  const size_t offset =
      std::min<size_t>(static_cast<size_t>(std::max<ptrdiff_t>(result.offset, 0)), text.size());
  int line = 1;
  size_t line_start = 0;
  for (size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      line_start = i + 1;
    }
  }
  return rtl::Format("%s at line %d, column %d", result.description(), line,
                     static_cast<int>(offset - line_start + 1));
}

[[noreturn]] void RaiseFileError(const std::string& file_name, int error) {
  throw rtl::EInOutError(
      rtl::Format("Cannot create file \"%s\". %s", file_name, std::strerror(error)));
}

}  // namespace

std::unique_ptr<pugi::xml_document> ParseXmlDocument(std::string_view Bytes) {
  std::string text;
  pugi::xml_encoding encoding = pugi::encoding_utf8;
  if (Bytes.starts_with(kUtf8Bom)) {
    text = Bytes.substr(kUtf8Bom.size());
  } else if (Bytes.starts_with("<?xml")) {
    const std::string declared = DeclaredEncoding(Bytes);
    if (declared.empty() || IsOneOf(declared, {"UTF-8", "UTF8", "US-ASCII", "ASCII"})) {
      text = Bytes;
    } else if (IsOneOf(declared, {"windows-1251", "cp1251", "x-cp1251"})) {
      text = rtl::Cp1251ToUtf8(Bytes);
    } else {
      text = ConvertWithIconv(Bytes, declared);
    }
  } else {
    // UTF-16 or UTF-32 (with or without a byte-order mark) or plain UTF-8.
    text = Bytes;
    encoding = pugi::encoding_auto;
  }
  auto document = std::make_unique<pugi::xml_document>();
  const pugi::xml_parse_result result =
      document->load_buffer(text.data(), text.size(), pugi::parse_default, encoding);
  if (!result) throw EDOMParseError(ParseErrorMessage(result, text));
  return document;
}

std::string XmlDocumentText(const pugi::xml_document& Document) {
  std::ostringstream out;
  Document.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
  return out.str();
}

namespace {

// The file a name stands for once every symbolic link is followed (a link
// to a file not yet there gives the name it points to). Saving through a
// link must replace the real file, not the link.
std::filesystem::path RealTarget(const std::string& file_name) {
  // As many links as the kernel follows before it reports a loop.
  constexpr int kMaxLinks = 40;
  std::filesystem::path path(file_name);
  for (int links = 0; links <= kMaxLinks; ++links) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::error_code error;
    const std::filesystem::path target = std::filesystem::read_symlink(path, error);
    if (error) RaiseFileError(file_name, error.value());
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  RaiseFileError(file_name, ELOOP);
}

}  // namespace

void ReplaceFileContent(const std::string& FileName, std::string_view Content) {
  const std::filesystem::path target = RealTarget(FileName);
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  // A file that is there keeps its mode and owner (an administrator saving
  // the service's file must not take it away from the service); a new one is
  // readable by its owner only.
  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  const mode_t mode = exists ? (existing.st_mode & 07777) : (S_IRUSR | S_IWUSR);

  // Hidden, in the same folder, so that the rename stays on one file system.
  std::string temp_name = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(temp_name.data());
  if (fd < 0) RaiseFileError(FileName, errno);

  int error = 0;
  // Owner first: changing it may clear the set-id bits that the mode restores.
  struct stat created {};
  if (::fstat(fd, &created) != 0) error = errno;
  if (error == 0 && exists &&
      (created.st_uid != existing.st_uid || created.st_gid != existing.st_gid) &&
      ::fchown(fd, existing.st_uid, existing.st_gid) != 0) {
    error = errno;
  }
  if (error == 0 && ::fchmod(fd, mode) != 0) error = errno;
  size_t written = 0;
  while (error == 0 && written < Content.size()) {
    const ssize_t count = ::write(fd, Content.data() + written, Content.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0)
      error = errno;
    else
      written += static_cast<size_t>(count);
  }
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temp_name.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temp_name.c_str());
    RaiseFileError(FileName, error);
  }
  // The rename itself reaches the disk with the folder's entry.
  const int folder_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_fd >= 0) {
    ::fsync(folder_fd);
    ::close(folder_fd);
  }
}

}  // namespace kavet
