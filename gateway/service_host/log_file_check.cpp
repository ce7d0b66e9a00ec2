#include "gateway/service_host/log_file_check.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "gateway/log/log_file_manager.h"

namespace kavet {

std::string LogFileProblem(const std::string& FileName) {
  if (FileName.empty()) return {};
  // Created with the log's own mode; not blocking on a pipe that nobody
  // reads.
  const int fd = ::open(FileName.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC,
                        kLogFileMode);
  if (fd < 0) return std::strerror(errno);
  ::close(fd);
  return {};
}

}  // namespace kavet
