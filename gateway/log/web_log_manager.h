#pragma once
// The process-wide log manager: stamps each message with the local time and
// appends it to the log file; request lines only at event log level 0, with
// passwords masked and the request text cut to a bounded excerpt
// (request_excerpt.h). Any other message is cut to kMaxLogMessageBytes, and
// a request line's header values and path to kMaxLoggedValueBytes each; the
// file writer escapes every control character of every line and writes no
// byte a terminal may take for a C1 control (log_escape.h).
// Logging never raises.

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

#include "core/helpers/class_factory.h"
#include "core/log/web_log_manager_intf.h"

namespace kavet {

class TWebLogManager : public IWebLogManager {
 public:
  TWebLogManager();

  void AddLog(const std::string& Msg) override;
  void LogRequest(const TWebLogRequest& Request, const std::string& Msg) override;
  void SetLogFileName(const std::string& FileName) override;
  void SetEventLogLevel(int Level) override;
  void SetOnAddLog(TAddLogEvent OnAddLog) override;
  void InitForISAPI(const std::string& AppFolder) override;

  // Bytes of request text a request line keeps (at start-up: the
  // environment's setting, else kDefaultRequestExcerptBytes).
  void SetRequestExcerptBytes(size_t Bytes);

  // The time-stamped entry to the log file (4 MiB limit, control characters
  // escaped).
  void DefaultAddLog(const std::string& Msg);

  std::string LogFileName() const;
  int EventLogLevel() const;

 private:
  // The settings may change while other threads log.
  mutable std::mutex FLock;
  std::string FLogFileName;
  TAddLogEvent FOnAddLog;
  int FEventLogLevel = 0;
  size_t FRequestExcerptBytes;
};

struct TWebLogManagerFactory : TClassFactory<IWebLogManager> {
  static std::shared_ptr<IWebLogManager> CreateInstance();
};

// Made on first use (writing to the default log file at level 0).
std::shared_ptr<IWebLogManager> GetWebLogManager();

}  // namespace kavet
