#pragma once
// The log file: Windows-1251 text without a byte 0x80 to 0x9F (characters
// of those bytes are written as "\uNNNN", log_escape.h), one entry per line
// ended by CR LF, kept open between entries (and opened anew whenever its
// name leads to another file), renamed aside once it has reached its size
// limit. Nothing here raises; a failure is a false result.

#include <cstdint>
#include <string>

#include "platform/rtl/datetime.h"

namespace kavet {

inline constexpr int64_t kMaxLogFileSize = 4194304;  // 4 MiB
// Request lines show what clients sent: readable by the owner's group (the
// operators), by no one else.
inline constexpr unsigned kLogFileMode = 0640;

struct TLogFileManager {
  // Appends the entry; with ReplaceCRLF the message is written as one line:
  // every control character in it escaped (a CR LF as "|", log_escape.h)
  // and CR LF ending the entry. Without it the message's control characters
  // are written as they are. Either way the text meets the code page in
  // LogFileBytes, so no byte 0x80 to 0x9F is written. A file of MaxFileSize
  // bytes or more is first renamed aside (a MaxFileSize of 0 or less sets no
  // limit). The folder must exist; it is never created. Concurrent entries of
  // the process are written one after the other.
  static bool WriteToLog(const std::string& LogFileName, const std::string& Msg,
                         int64_t MaxFileSize, bool ReplaceCRLF) noexcept;

  // Creates the file (mode 0640, less the umask), or empties it when it exists.
  static bool CreateLogFile(const std::string& LogFileName) noexcept;

  // "<whole log file name>.<ddMMyy_hhnnss>.log" for the given local time.
  static std::string RotatedFileName(const std::string& LogFileName, rtl::TDateTime Time);
};

}  // namespace kavet
