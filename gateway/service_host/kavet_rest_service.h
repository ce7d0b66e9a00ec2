#pragma once
// The gateway as a service: at start it wires the process-wide services
// together (configuration, log, processor factory, application-server
// client, dependency injection) before the listener opens, so no request
// meets an unconfigured service; at stop it closes the listener and writes
// the performance summary. The lines it writes for the administrator (start,
// stop, configuration and listener failures, the summary) go to the log and
// to standard error, where the service manager's journal picks them up.

#include <memory>
#include <string>

#include "core/log/web_log_manager_intf.h"
#include "gateway/service_host/kavet_web_broker_bridge.h"

namespace kavet {

struct TServiceSettings {
  // Empty: "RestServerConfig.xml" beside the program.
  std::string ConfigFile;
  // Threads of the HTTP server (0: the server's default).
  size_t WorkerCount = 0;
  size_t IoThreadCount = 0;
  // Seconds a request already at the application server may still run at
  // stop before its call is cut (KAVET_STOP_GRACE_SEC).
  int StopGraceSec = 5;
};

class TKavetRESTService {
 public:
  static constexpr const char* Name = "KavetRESTService";
  static constexpr const char* DisplayName = "Kavet REST Service";

  TKavetRESTService();
  ~TKavetRESTService();
  TKavetRESTService(const TKavetRESTService&) = delete;
  TKavetRESTService& operator=(const TKavetRESTService&) = delete;

  // True when the service serves: the configuration was read and the
  // listener is open. On false the reason has been logged; the caller ends
  // the process (a live process that serves nothing would look healthy).
  bool ServiceStart(const TServiceSettings& Settings);
  // Closes the listener (with the summary when it was open) and logs
  // "*** Service stopped".
  void ServiceStop();

  // The port listened on while started.
  int Port() const;
  void LogMessage(const std::string& Msg);

 private:
  // At a stop, with the listener closed: the request lock (TRequestSection::Stop).
  void StopRequests();
  // False, with the reason logged, when the file holds a value the gateway
  // would misread.
  bool SettingsReadAsWritten(const std::string& ConfigFile);

  std::shared_ptr<IWebLogManager> FLog;
  std::unique_ptr<TKavetWebBrokerBridge> FWebBroker;
  int FStopGraceSec = 5;
};

// The log manager's lines, each also written to standard error.
std::shared_ptr<IWebLogManager> NewAdministratorLog(std::shared_ptr<IWebLogManager> Log);

}  // namespace kavet
