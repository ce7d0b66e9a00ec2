#pragma once
// Catches what the process-wide log manager would write: installed once for
// the whole test program (so that no test writes a log file), at event log
// level 0, so that request lines are kept too.

#include <mutex>
#include <string>
#include <vector>

#include "gateway/log/web_log_manager.h"

namespace kavet::testing_support {

class TLogCapture {
 public:
  static TLogCapture& Instance() {
    static TLogCapture capture;
    return capture;
  }

  std::vector<std::string> Lines() const {
    std::lock_guard lock(FLock);
    return FLines;
  }
  // The lines that start with `prefix`.
  std::vector<std::string> LinesStartingWith(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const auto& line : Lines()) {
      if (line.rfind(prefix, 0) == 0) found.push_back(line);
    }
    return found;
  }
  void Clear() {
    std::lock_guard lock(FLock);
    FLines.clear();
  }

 private:
  TLogCapture() {
    auto log = GetWebLogManager();
    log->SetEventLogLevel(0);
    log->SetOnAddLog([this](const std::string& line) {
      std::lock_guard lock(FLock);
      FLines.push_back(line);
    });
  }

  mutable std::mutex FLock;
  std::vector<std::string> FLines;
};

}  // namespace kavet::testing_support
