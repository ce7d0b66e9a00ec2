/*
 * Carries the HTTP server through its life: InitServer loads the configuration and creates the
 * server object, Start opens the listener, and StopAccepting and Stop take it down. FServer is
 * null until InitServer has succeeded; before that Start returns false and the stop calls do
 * nothing. Standard exceptions from loading, starting and stopping become log lines instead of
 * reaching the caller.
 */
#include "gateway/service_host/kavet_web_broker_bridge.h"

#include <filesystem>
#include <utility>

#include "core/config/rest_server_configuration.h"
#include "gateway/counters/rest_service_perf_data.h"
#include "platform/rtl/format.h"

namespace kavet {

// An empty path stays empty, so an unset file name does not turn into the folder itself. With
// folder "/etc/kavet", "../tls/a.pem" becomes "/etc/tls/a.pem".
std::string ResolveAgainst(const std::string& Folder, const std::string& Path) {
  if (Path.empty() || std::filesystem::path(Path).is_absolute()) return Path;
  return (std::filesystem::path(Folder) / Path).lexically_normal().string();
}

TKavetWebBrokerBridge::TKavetWebBrokerBridge(std::string AppPath,
                                             std::shared_ptr<const web::TWebModule> Module,
                                             std::shared_ptr<IWebLogManager> Log)
    : FAppPath(std::move(AppPath)), FModule(std::move(Module)), FLog(std::move(Log)) {}

TKavetWebBrokerBridge::~TKavetWebBrokerBridge() = default;

void TKavetWebBrokerBridge::LogMessage(const std::string& Msg) {
  if (FLog) FLog->AddLog(Msg);
}

bool TKavetWebBrokerBridge::InitServer(const TBridgeSettings& Settings) {
  // FAppPath is joined without a separator, so it has to end in one. A given name is made absolute
  // so that parent_path() below yields a full folder: "conf/a.xml" started from /srv gives
  // /srv/conf.
  const std::string config_file = Settings.ConfigFile.empty()
                                      ? FAppPath + "RestServerConfig.xml"
                                      : std::filesystem::absolute(Settings.ConfigFile).string();
  auto& configuration = GetRestServerConfiguration();
  try {
    configuration.LoadConfiguration(config_file);
  } catch (const std::exception& e) {
    LogMessage(rtl::Format("Error loading config file \"%s\": %s", config_file, e.what()));
    return false;
  }

  const auto& server = configuration.ServerConnectionSettings();
  const std::string folder = std::filesystem::path(config_file).parent_path().string();
  web::THttpServerSettings settings;
  settings.Port = server.Port;
  if (Settings.WorkerCount > 0) settings.WorkerCount = Settings.WorkerCount;
  if (Settings.IoThreadCount > 0) settings.IoThreadCount = Settings.IoThreadCount;
  // The settings are moved into the server below, so what UseSSL() and Port() report later is kept
  // in members.
  FUseSSL = server.UseSSL;
  FConfiguredPort = server.Port;
  settings.UseSSL = FUseSSL;
  if (FUseSSL) {
    settings.Tls.CertFile = ResolveAgainst(folder, server.CertFile);
    settings.Tls.KeyFile = ResolveAgainst(folder, server.KeyFile);
    settings.Tls.RootCertFile = ResolveAgainst(folder, server.RootCertFile);
    settings.Tls.KeyPassword = server.SSLKeyPassword;
  }
  FServer = std::make_unique<web::THttpServer>(FModule, std::move(settings));
  return true;
}

bool TKavetWebBrokerBridge::Start() {
  if (!FServer) return false;
  // A second Start on an open listener succeeds without touching it.
  if (FServer->Active()) return true;
  try {
    FServer->Start();
    return true;
  } catch (const std::exception& e) {
    LogMessage(rtl::Format("Unable to start server: %s !", e.what()));
    return false;
  }
}

void TKavetWebBrokerBridge::StopAccepting() {
  if (FServer) FServer->StopAccepting();
}

void TKavetWebBrokerBridge::Stop() {
  if (!FServer) return;
  try {
    // The summary follows the server's stop; if that throws, the summary is skipped and only the
    // failure is logged.
    if (FServer->Active()) {
      FServer->Stop();
      AddPerformanceCountersToLog();
    }
  } catch (const std::exception& e) {
    LogMessage(rtl::Format("Unable to stop server: %s !", e.what()));
  }
}

void TKavetWebBrokerBridge::AddPerformanceCountersToLog() {
  if (FLog) GetRestServicePerfData().WriteSummary(*FLog);
}

bool TKavetWebBrokerBridge::Active() const { return FServer && FServer->Active(); }

// With a configured port of 0 this returns 0 until the server is active, then the port the server
// reports.
int TKavetWebBrokerBridge::Port() const { return Active() ? FServer->Port() : FConfiguredPort; }

}  // namespace kavet
