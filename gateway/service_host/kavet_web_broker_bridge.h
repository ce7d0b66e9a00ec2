#pragma once
// The owner of the HTTP(S) listener: it loads the configuration, prepares
// the server from it (port, TLS files, key password) and opens and closes
// the listener that hands every request to the gateway's web module.

#include <memory>
#include <string>

#include "core/log/web_log_manager_intf.h"
#include "platform/web/http_server.h"
#include "platform/web/web_module.h"

namespace kavet {

struct TBridgeSettings {
  // The configuration file; relative certificate, key and log paths in it
  // are taken from its folder.
  std::string ConfigFile;
  // Threads of the HTTP server (0: the server's default).
  size_t WorkerCount = 0;
  size_t IoThreadCount = 0;
};

class TKavetWebBrokerBridge {
 public:
  // Log: where the bridge's own lines go (the service's log).
  TKavetWebBrokerBridge(std::string AppPath, std::shared_ptr<const web::TWebModule> Module,
                        std::shared_ptr<IWebLogManager> Log);
  ~TKavetWebBrokerBridge();
  TKavetWebBrokerBridge(const TKavetWebBrokerBridge&) = delete;
  TKavetWebBrokerBridge& operator=(const TKavetWebBrokerBridge&) = delete;

  // Loads the configuration into the process-wide one and prepares the
  // server; false (with "Error loading config file ..." logged) when the
  // file cannot be read.
  bool InitServer(const TBridgeSettings& Settings);
  // Opens the listener when InitServer succeeded; false (with "Unable to
  // start server: ... !" logged) when it cannot open.
  bool Start();
  // Closes the listener, while the open connections are still served.
  void StopAccepting();
  // Closes the listener and every connection and writes the performance
  // summary, when it was open.
  void Stop();
  void AddPerformanceCountersToLog();

  bool Active() const;
  bool UseSSL() const { return FUseSSL; }
  // The port listened on (the one chosen when the configuration says 0).
  int Port() const;

 private:
  void LogMessage(const std::string& Msg);

  std::string FAppPath;
  std::shared_ptr<const web::TWebModule> FModule;
  std::shared_ptr<IWebLogManager> FLog;
  std::unique_ptr<web::THttpServer> FServer;
  bool FUseSSL = false;
  int FConfiguredPort = 0;
};

// The path as given when absolute, else joined to Folder.
std::string ResolveAgainst(const std::string& Folder, const std::string& Path);

}  // namespace kavet
