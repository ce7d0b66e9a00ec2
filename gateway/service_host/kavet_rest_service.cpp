#include "gateway/service_host/kavet_rest_service.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <utility>

#include "appserver_client/client/kavet_server_client.h"
#include "core/config/rest_server_configuration.h"
#include "core/shared/module_paths.h"
#include "gateway/log/web_log_manager.h"
#include "gateway/processor_factory/web_request_processor_factory.h"
#include "gateway/request_handler/kavet_web_request_handler.h"
#include "gateway/request_handler/request_section.h"
#include "gateway/route_table/web_module_main.h"
#include "gateway/service_host/kavet_rest_di_initializer.h"
#include "gateway/service_host/log_file_check.h"
#include "gateway/service_host/startup_settings_check.h"
#include "platform/rtl/format.h"

namespace kavet {

namespace {

// How long the request under way may take to end once its server call is
// cut at a stop.
constexpr std::chrono::seconds kAfterCut{5};

class TAdministratorLog : public IWebLogManager {
 public:
  explicit TAdministratorLog(std::shared_ptr<IWebLogManager> Log) : FLog(std::move(Log)) {}

  void AddLog(const std::string& Msg) override {
    FLog->AddLog(Msg);
    static std::mutex stderr_lock;
    std::lock_guard lock(stderr_lock);
    std::fprintf(stderr, "%s\n", Msg.c_str());
    std::fflush(stderr);
  }
  void LogRequest(const TWebLogRequest& Request, const std::string& Msg) override {
    FLog->LogRequest(Request, Msg);
  }
  void SetLogFileName(const std::string& FileName) override { FLog->SetLogFileName(FileName); }
  void SetEventLogLevel(int Level) override { FLog->SetEventLogLevel(Level); }
  void SetOnAddLog(TAddLogEvent OnAddLog) override { FLog->SetOnAddLog(std::move(OnAddLog)); }
  void InitForISAPI(const std::string& AppFolder) override { FLog->InitForISAPI(AppFolder); }

 private:
  std::shared_ptr<IWebLogManager> FLog;
};

std::string ConfigFileOf(const TServiceSettings& Settings) {
  return Settings.ConfigFile.empty() ? ApplicationPath() + "RestServerConfig.xml"
                                     : std::filesystem::absolute(Settings.ConfigFile).string();
}

}  // namespace

std::shared_ptr<IWebLogManager> NewAdministratorLog(std::shared_ptr<IWebLogManager> Log) {
  return std::make_shared<TAdministratorLog>(std::move(Log));
}

TKavetRESTService::TKavetRESTService() : FLog(NewAdministratorLog(GetWebLogManager())) {}

TKavetRESTService::~TKavetRESTService() = default;

void TKavetRESTService::LogMessage(const std::string& Msg) { FLog->AddLog(Msg); }

bool TKavetRESTService::ServiceStart(const TServiceSettings& Settings) {
  std::shared_ptr<IWebRequestProcessorFactory> factory = GetWebRequestProcessorFactory();
  FWebBroker = std::make_unique<TKavetWebBrokerBridge>(
      ApplicationPath(), std::make_shared<TWebModuleMain>(factory), FLog);

  const std::string config_file = ConfigFileOf(Settings);
  TBridgeSettings bridge_settings;
  bridge_settings.ConfigFile = config_file;
  bridge_settings.WorkerCount = Settings.WorkerCount;
  bridge_settings.IoThreadCount = Settings.IoThreadCount;
  if (!FWebBroker->InitServer(bridge_settings)) {
    return false;
  }

  // From here on the log goes where the configuration says (nowhere when
  // it names no file); a relative name is taken from the configuration's
  // folder.
  const auto& server = GetRestServerConfiguration().ServerConnectionSettings();
  std::shared_ptr<IWebLogManager> log = GetWebLogManager();
  const std::string log_file =
      ResolveAgainst(std::filesystem::path(config_file).parent_path().string(), server.SysLogFile);
  log->SetLogFileName(log_file);
  log->SetEventLogLevel(server.EventLogLevel);
  // The log stays silent about what it cannot write; the administrator
  // hears of it once, here.
  if (const std::string problem = LogFileProblem(log_file); !problem.empty()) {
    LogMessage(
        rtl::Format("Warning: cannot write the log file \"%s\": %s; the service runs "
                    "without its log",
                    log_file, problem));
  }
  if (!SettingsReadAsWritten(config_file)) {
    return false;
  }

  std::shared_ptr<IKavetServerClient> client = GetKavetServerClient();
  factory->SetServerClient(client);
  factory->SetWebLogManager(log);
  client->SetWebLogManager(log);
  // Requests run on the HTTP server's workers, which have no message queue
  // to serve while a long server call runs: the wait needs nothing done.
  client->SetOnCommandExecutingProc([](bool) {});

  GetKavetRESTDiInitializer().RegisterRESTServices();

  FStopGraceSec = Settings.StopGraceSec;
  GetRequestSection().Reopen();
  if (!FWebBroker->Start()) {
    return false;
  }
  LogMessage(std::string(94, '-'));
  LogMessage(rtl::Format("*** Service started, listening on %s port %d",
                         FWebBroker->UseSSL() ? "HTTPS" : "HTTP", FWebBroker->Port()));
  return true;
}

bool TKavetRESTService::SettingsReadAsWritten(const std::string& ConfigFile) {
  std::optional<std::string> misread;
  try {
    misread = FindMisreadSetting(ConfigFile);
  } catch (const std::exception& e) {
    // Changed or removed since it was loaded a moment ago.
    misread = e.what();
  }
  if (misread) {
    LogMessage(rtl::Format("Error loading config file \"%s\": %s", ConfigFile, *misread));
  }
  return !misread;
}

void TKavetRESTService::ServiceStop() {
  if (FWebBroker) {
    // No new clients; the requests waiting for the request lock are
    // answered 503, and the one that holds it gets the grace period before
    // its server call is cut, so that a hung server cannot hold the stop.
    FWebBroker->StopAccepting();
    StopRequests();
    FWebBroker->Stop();
    FWebBroker.reset();
  }
  LogMessage("*** Service stopped");
}

void TKavetRESTService::StopRequests() {
  const size_t cancelled_before = GetRequestSection().CancelledCount();
  const bool ended = GetRequestSection().Stop(
      std::chrono::seconds(FStopGraceSec),
      [this] {
        LogMessage(
            rtl::Format("Stop: the request under way did not end within %d s; its "
                        "application server call is cut",
                        FStopGraceSec));
        GetKavetServerClient()->CloseConnections();
      },
      kAfterCut);
  if (!ended) {
    LogMessage("Stop: the request under way did not end after its call was cut");
  }
  if (const size_t cancelled = GetRequestSection().CancelledCount() - cancelled_before) {
    LogMessage(rtl::Format("Stop: %d waiting requests answered 503 without a server call",
                           static_cast<int>(cancelled)));
  }
  if (const size_t abandoned = GetRequestSection().AbandonedCount()) {
    LogMessage(rtl::Format("Requests dropped before their turn because their client had gone: %d",
                           static_cast<int>(abandoned)));
  }
}

int TKavetRESTService::Port() const { return FWebBroker ? FWebBroker->Port() : 0; }

}  // namespace kavet
