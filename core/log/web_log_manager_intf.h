#pragma once
// The process-wide log, as every part that logs sees it.

#include <functional>
#include <string>

namespace kavet {

// Where the log's messages go: one text, the message.
using TAddLogEvent = std::function<void(const std::string& Msg)>;

// What a request line shows of the web layer's request.
struct TWebLogRequest {
  std::string RemoteAddr;
  std::string UserAgent;
  std::string Method;    // "GET", "PUT", ...
  std::string PathInfo;  // the path of the request
};

class IWebLogManager {
 public:
  virtual ~IWebLogManager() = default;

  // Passes the message to the OnAddLog handler; never raises.
  virtual void AddLog(const std::string& Msg) = 0;
  // The request line, only at event log level 0, with passwords masked; never raises.
  virtual void LogRequest(const TWebLogRequest& Request, const std::string& Msg) = 0;
  // An empty name switches the log off.
  virtual void SetLogFileName(const std::string& FileName) = 0;
  virtual void SetEventLogLevel(int Level) = 0;
  virtual void SetOnAddLog(TAddLogEvent OnAddLog) = 0;
  // Loads "RestServerConfig.xml" from the folder (with its closing path
  // delimiter) and takes the log file name from it.
  virtual void InitForISAPI(const std::string& AppFolder) = 0;
};

}  // namespace kavet
