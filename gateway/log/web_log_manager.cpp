/*
 * Passes messages to one replaceable handler, which by default stamps them and hands them to the
 * log file writer. General messages and request lines reach it by separate paths, each doing its
 * own cutting first. The handler and the other settings share one lock, held only while they are
 * copied or replaced. Start-up from a configuration file sets the log file name before it reports
 * success, so that message goes to the configured file.
 */
#include "gateway/log/web_log_manager.h"

#include "core/config/rest_server_configuration.h"
#include "core/shared/module_paths.h"
#include "gateway/log/log_escape.h"
#include "gateway/log/log_file_manager.h"
#include "gateway/log/request_excerpt.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format.h"

namespace kavet {

TWebLogManager::TWebLogManager()
    : FLogFileName(DefaultLogFileName()),
      FOnAddLog([this](const std::string& msg) { DefaultAddLog(msg); }),
      FRequestExcerptBytes(RequestExcerptBytesSetting()) {}

void TWebLogManager::AddLog(const std::string& Msg) {
  try {
    TAddLogEvent on_add_log;
    {
      std::lock_guard lock(FLock);
      // The handler is copied and called after the lock is released. DefaultAddLog takes FLock
      // again through LogFileName, and the mutex is not recursive, so a call under the lock would
      // deadlock.
      on_add_log = FOnAddLog;
    }
    // A message may quote an error text or an exception of any length.
    if (on_add_log) on_add_log(CutForLog(Msg, kMaxLogMessageBytes));
  } catch (...) {
    // Logging never fails its caller.
  }
}

// Calls the handler directly rather than through AddLog, whose limit for the whole message would
// cut the excerpt a second time. Each header value has its own limit, so a long user agent cannot
// crowd out the request text.
void TWebLogManager::LogRequest(const TWebLogRequest& Request, const std::string& Msg) {
  try {
    TAddLogEvent on_add_log;
    size_t excerpt_bytes = 0;
    {
      std::lock_guard lock(FLock);
      if (FEventLogLevel != 0) return;
      on_add_log = FOnAddLog;
      excerpt_bytes = FRequestExcerptBytes;
    }
    if (!on_add_log) return;
    // Control characters are escaped where the line is written
    // (TLogFileManager::WriteToLog).
    on_add_log(rtl::Format("%s(%s)->%s %s %s", CutForLog(Request.RemoteAddr),
                           CutForLog(Request.UserAgent), CutForLog(Request.Method),
                           CutForLog(Request.PathInfo), RequestExcerpt(Msg, excerpt_bytes)));
  } catch (...) {
  }
}

void TWebLogManager::SetLogFileName(const std::string& FileName) {
  std::lock_guard lock(FLock);
  FLogFileName = FileName;
}

void TWebLogManager::SetEventLogLevel(int Level) {
  std::lock_guard lock(FLock);
  FEventLogLevel = Level;
}

void TWebLogManager::SetRequestExcerptBytes(size_t Bytes) {
  std::lock_guard lock(FLock);
  FRequestExcerptBytes = Bytes;
}

void TWebLogManager::SetOnAddLog(TAddLogEvent OnAddLog) {
  std::lock_guard lock(FLock);
  // An empty handler switches logging off. A thread that copied the old handler before this point
  // may still call it afterwards, so whatever it captures must stay alive until such calls end.
  FOnAddLog = std::move(OnAddLog);
}

void TWebLogManager::InitForISAPI(const std::string& AppFolder) {
  // The names are joined as they are, so AppFolder must end with a path separator.
  const std::string config_file = AppFolder + "RestServerConfig.xml";
  try {
    auto& configuration = GetRestServerConfiguration();
    configuration.LoadConfiguration(config_file);
    SetLogFileName(configuration.ServerConnectionSettings().SysLogFile);
  } catch (const std::exception& e) {
    // When loading raises, the log file name has not been changed yet, so the default handler
    // writes this message to the file in use before.
    AddLog(rtl::Format("Error loading config file \"%s\": %s", config_file, e.what()));
    return;
  }
  AddLog("*** ISAPI Module started");
}

void TWebLogManager::DefaultAddLog(const std::string& Msg) {
  try {
    // The time is taken before the file writer's lock, so entries of concurrent threads may stand
    // slightly out of time order.
    const std::string entry =
        rtl::Format("%s: %s", rtl::FormatDateTime("dd.MM.yyyy HH:nn:ss.zzz", rtl::Now()), Msg);
    TLogFileManager::WriteToLog(LogFileName(), entry, kMaxLogFileSize, true);
  } catch (...) {
  }
}

std::string TWebLogManager::LogFileName() const {
  std::lock_guard lock(FLock);
  // Returns a copy made under the lock; a reference could be read while SetLogFileName changes the
  // string.
  return FLogFileName;
}

int TWebLogManager::EventLogLevel() const {
  std::lock_guard lock(FLock);
  return FEventLogLevel;
}

std::shared_ptr<IWebLogManager> TWebLogManagerFactory::CreateInstance() {
  return std::make_shared<TWebLogManager>();
}

std::shared_ptr<IWebLogManager> GetWebLogManager() {
  return ProcessWideInstance<TWebLogManagerFactory>();
}

}  // namespace kavet
