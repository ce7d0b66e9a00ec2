#pragma once
// A log to hand to the client object or a processor in a test: it keeps
// every line it is given, in order, and is safe to write from many threads.

#include <mutex>
#include <string>
#include <vector>

#include "core/log/web_log_manager_intf.h"

namespace kavet::testing_support {

class TRecordingLog : public IWebLogManager {
 public:
  void AddLog(const std::string& Msg) override {
    std::lock_guard lock(mutex_);
    lines_.push_back(Msg);
  }
  void LogRequest(const TWebLogRequest&, const std::string&) override {}
  void SetLogFileName(const std::string&) override {}
  void SetEventLogLevel(int) override {}
  void SetOnAddLog(TAddLogEvent) override {}
  void InitForISAPI(const std::string&) override {}
  std::vector<std::string> Lines() {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace kavet::testing_support
