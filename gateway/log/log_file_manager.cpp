#include "gateway/log/log_file_manager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include "gateway/log/log_escape.h"
#include "platform/rtl/format.h"

namespace kavet {

namespace {

// Entries of all threads go through this lock, so that none is mixed with
// another or dropped because the file is busy.
std::mutex& LogWriteLock() {
  static std::mutex lock;
  return lock;
}

// The log file stays open between entries. Before each entry its name is
// looked up again: when the name no longer leads to the open file (it was
// renamed aside, removed or replaced, by us or by someone else) the file is
// opened anew, so every entry still goes to the file the name shows. The open
// file keeps its inode in use, so a new file can never look like the old one.
// Used only under the log lock.
class TOpenLogFile {
 public:
  TOpenLogFile() = default;
  TOpenLogFile(const TOpenLogFile&) = delete;
  TOpenLogFile& operator=(const TOpenLogFile&) = delete;
  ~TOpenLogFile() { Close(); }

  // The open file for `file_name` when `named` (the name's stat) is the file
  // already open, else the file opened anew; -1 when it cannot be opened.
  int For(const std::string& file_name, const struct stat& named) {
    if (FFd >= 0 && FName == file_name && FDevice == named.st_dev && FInode == named.st_ino) {
      return FFd;
    }
    Close();
    const int fd = ::open(file_name.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    struct stat opened;
    if (fd < 0) return -1;
    if (::fstat(fd, &opened) != 0) {
      ::close(fd);
      return -1;
    }
    FFd = fd;
    FName = file_name;
    FDevice = opened.st_dev;
    FInode = opened.st_ino;
    return FFd;
  }

  void Close() {
    if (FFd >= 0) ::close(FFd);
    FFd = -1;
    FName.clear();
  }

 private:
  int FFd = -1;
  std::string FName;
  dev_t FDevice = 0;
  ino_t FInode = 0;
};

TOpenLogFile& OpenLogFile() {
  static TOpenLogFile file;
  return file;
}

bool FolderExists(const std::string& file_name) {
  std::error_code error;
  std::filesystem::path folder = std::filesystem::path(file_name).parent_path();
  if (folder.empty()) folder = ".";
  return std::filesystem::is_directory(folder, error);
}

std::string EntryText(const std::string& msg, bool replace_crlf) {
  if (!replace_crlf) return msg;
  // Whatever the message holds, it stays one line.
  return EscapeControlCharacters(msg) + "\r\n";
}

// Renames without ever replacing an existing file.
bool RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS) return false;
  // The file system cannot refuse a replacement by itself; the log lock keeps
  // this process from racing with itself between the test and the rename.
  struct stat st;
  if (::lstat(to.c_str(), &st) == 0) {
    errno = EEXIST;
    return false;
  }
  return std::rename(from.c_str(), to.c_str()) == 0;
}

// A second rotation within the same second gets a numbered name rather than
// replacing the first one's file.
bool RotateLogFile(const std::string& log_file_name) {
  const std::string rotated = TLogFileManager::RotatedFileName(log_file_name, rtl::Now());
  if (RenameNoReplace(log_file_name, rotated)) return true;
  for (int suffix = 1; errno == EEXIST && suffix < 1000; ++suffix) {
    const std::string numbered =
        rotated.substr(0, rotated.size() - 4) + rtl::Format("_%d.log", suffix);
    if (RenameNoReplace(log_file_name, numbered)) return true;
  }
  return false;
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    written += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool TLogFileManager::CreateLogFile(const std::string& LogFileName) noexcept {
  if (LogFileName.empty()) return false;
  const int fd =
      ::open(LogFileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kLogFileMode);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

std::string TLogFileManager::RotatedFileName(const std::string& LogFileName, rtl::TDateTime Time) {
  return rtl::Format("%s.%s.log", LogFileName, rtl::FormatDateTime("ddMMyy_hhnnss", Time));
}

bool TLogFileManager::WriteToLog(const std::string& LogFileName, const std::string& Msg,
                                 int64_t MaxFileSize, bool ReplaceCRLF) noexcept {
  try {
    if (LogFileName.empty()) return false;
    const std::string bytes = LogFileBytes(EntryText(Msg, ReplaceCRLF));

    std::lock_guard lock(LogWriteLock());
    TOpenLogFile& file = OpenLogFile();
    struct stat st;
    if (::stat(LogFileName.c_str(), &st) != 0) {
      if (errno != ENOENT || !FolderExists(LogFileName)) return false;
      if (!CreateLogFile(LogFileName) || ::stat(LogFileName.c_str(), &st) != 0) return false;
    }

    if (MaxFileSize > 0 && MaxFileSize <= st.st_size) {
      file.Close();
      // When the rename fails the full file stays as it is and takes the
      // entry; it is never emptied.
      if (RotateLogFile(LogFileName) && !CreateLogFile(LogFileName)) return false;
      if (::stat(LogFileName.c_str(), &st) != 0) return false;
    }
    const int fd = file.For(LogFileName, st);
    return fd >= 0 && WriteAll(fd, bytes);
  } catch (...) {
    return false;
  }
}

}  // namespace kavet
