/*
 * Reads a file through a POSIX descriptor into one string, a block at a time, and turns a failure
 * into an exception that carries the system's error text or the size limit.
 */
#include "core/crypto/file_content.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"

namespace kavet {

std::string ReadFileContent(const std::string& FileName) {
  const int fd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw rtl::EInOutError(std::strerror(errno));
  std::string content;
  char buffer[8192];
  for (;;) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      // The close below may change errno, so the error of the read is kept first.
      const int error = errno;
      ::close(fd);
      throw rtl::EInOutError(std::strerror(error));
    }
    if (count == 0) break;
    // Checked before appending, so the string never grows past the limit; a file of exactly
    // 16777216 bytes is still accepted.
    if (content.size() + static_cast<size_t>(count) > kMaxSettingsFileSize) {
      ::close(fd);
      throw rtl::EInOutError(
          rtl::Format("the file is larger than %d bytes", static_cast<int>(kMaxSettingsFileSize)));
    }
    content.append(buffer, static_cast<size_t>(count));
  }
  ::close(fd);
  return content;
}

}  // namespace kavet
