// WebGatewayService: the REST gateway.
//
//   WebGatewayService run [--config FILE]
//       serve in the foreground until SIGTERM or SIGINT
//   WebGatewayService --install [--force] [--config FILE]
//       write the systemd unit KavetRESTService.service
//   WebGatewayService --uninstall
//       remove that unit (only one --install wrote)
//
// Without --config the configuration is "RestServerConfig.xml" beside the
// program. --install refuses a configuration file that does not exist, and
// a unit of that name that it did not write unless --force is given.
//
// Settings from the environment read here: KAVET_HTTP_WORKERS (threads that
// run requests), KAVET_HTTP_IO_THREADS (threads that read and write
// connections), KAVET_STOP_GRACE_SEC (seconds a server call under way may
// still run at stop), KAVET_SYSTEMD_UNIT_DIR (where the unit goes; by
// default /etc/systemd/system). A value out of range ends `run` with exit
// status 2, its reason on standard error and in the log. The libraries read
// KAVET_APPSERVER_CALL_TIMEOUT_MS, KAVET_LOG_REQUEST_EXCERPT_BYTES,
// KAVET_SECRET_KEY_FILE and KAVET_APP_ID_0..4 (README.md).
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "appserver_client/client/kavet_server_client.h"
#include "core/config/rest_server_configuration.h"
#include "core/shared/module_paths.h"
#include "gateway/log/web_log_manager.h"
#include "gateway/service_host/kavet_rest_service.h"
#include "gateway/service_host/kavet_web_broker_bridge.h"
#include "gateway/service_host/systemd_unit.h"
#include "platform/rtl/format.h"
#include "platform/rtl/stop_signals.h"

namespace {

constexpr const char* kUsage =
    "usage: WebGatewayService run [--config FILE]\n"
    "       WebGatewayService --install [--force] [--config FILE]\n"
    "       WebGatewayService --uninstall\n";

// A whole number from the environment, from Low to High. Value keeps its
// default when the setting is unset or empty; any other value is refused
// with the reason.
template <class T>
std::optional<std::string> ReadIntegerSetting(const char* Name, long Low, long High, T& Value) {
  const char* text = std::getenv(Name);
  if (text == nullptr || *text == '\0') return std::nullopt;
  char* end = nullptr;
  const long parsed = std::strtol(text, &end, 10);
  if (*end != '\0' || parsed < Low || parsed > High) {
    return rtl::Format("%s must be a number from %d to %d, not \"%s\"", Name, Low, High, text);
  }
  Value = static_cast<T>(parsed);
  return std::nullopt;
}

// The settings of `run` from the environment; the first refused value's reason.
std::optional<std::string> ReadEnvironmentSettings(kavet::TServiceSettings& Settings) {
  if (auto problem = ReadIntegerSetting("KAVET_HTTP_WORKERS", 1, 1024, Settings.WorkerCount)) {
    return problem;
  }
  if (auto problem = ReadIntegerSetting("KAVET_HTTP_IO_THREADS", 1, 1024, Settings.IoThreadCount)) {
    return problem;
  }
  return ReadIntegerSetting("KAVET_STOP_GRACE_SEC", 0, 60, Settings.StopGraceSec);
}

std::string ConfigFileOrDefault(const std::string& ConfigFile) {
  return ConfigFile.empty() ? kavet::ApplicationPath() + "RestServerConfig.xml"
                            : std::filesystem::absolute(ConfigFile).lexically_normal().string();
}

// A start refused before the service starts, told where the service tells
// its other refusals: standard error, and the log file the configuration
// names, or the default log file beside the program when the configuration
// cannot be read.
void LogRefusedStart(const std::string& ConfigFile, const std::string& Reason) {
  std::shared_ptr<kavet::IWebLogManager> log = kavet::GetWebLogManager();
  try {
    auto& configuration = kavet::GetRestServerConfiguration();
    configuration.LoadConfiguration(ConfigFile);
    log->SetLogFileName(
        kavet::ResolveAgainst(std::filesystem::path(ConfigFile).parent_path().string(),
                              configuration.ServerConnectionSettings().SysLogFile));
  } catch (const std::exception&) {
    // The service would report the configuration in the default log too.
  }
  const std::shared_ptr<kavet::IWebLogManager> administrator = kavet::NewAdministratorLog(log);
  administrator->AddLog(Reason);
  administrator->AddLog("*** Service stopped");
}

std::string UnitDirectory() {
  const char* value = std::getenv("KAVET_SYSTEMD_UNIT_DIR");
  return value != nullptr && *value != '\0' ? value : kavet::TSystemdUnit::DefaultDirectory;
}

int Install(const std::string& ConfigFile, bool Force) {
  try {
    const std::string path = kavet::TSystemdUnit::Install(UnitDirectory(), kavet::ModuleFileName(),
                                                          ConfigFileOrDefault(ConfigFile), Force);
    std::printf("Wrote %s\n%s", path.c_str(), kavet::TSystemdUnit::InstallSteps().c_str());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Cannot install the service: %s\n", e.what());
    return 1;
  }
}

int Uninstall() {
  try {
    const std::string directory = UnitDirectory();
    if (!kavet::TSystemdUnit::Uninstall(directory)) {
      std::printf("No unit %s in %s; nothing to remove.\n", kavet::TSystemdUnit::FileName,
                  directory.c_str());
      return 0;
    }
    std::printf("Removed %s from %s\n%s", kavet::TSystemdUnit::FileName, directory.c_str(),
                kavet::TSystemdUnit::UninstallSteps().c_str());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Cannot uninstall the service: %s\n", e.what());
    return 1;
  }
}

int Run(const std::string& ConfigFile) {
  kavet::TServiceSettings settings;
  settings.ConfigFile = ConfigFile;
  if (const std::optional<std::string> problem = ReadEnvironmentSettings(settings)) {
    LogRefusedStart(ConfigFileOrDefault(ConfigFile), *problem);
    return 2;
  }

  rtl::BlockStopSignals();

  int exit_code = 0;
  {
    kavet::TKavetRESTService service;
    if (service.ServiceStart(settings)) {
      rtl::WaitForStopSignal();
    } else {
      exit_code = 1;
    }
    service.ServiceStop();
  }
  kavet::GetKavetServerClient()->CloseConnections();
  return exit_code;
}

}  // namespace

int main(int argc, char** argv) {
  kavet::InitModulePaths();

  std::string command;
  std::string config_file;
  bool force = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--config" && i + 1 < argc) {
      config_file = argv[++i];
    } else if (arg == "--force") {
      force = true;
    } else if (command.empty() && (arg == "run" || arg == "--install" || arg == "--uninstall")) {
      command = arg;
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  if (force && command != "--install") {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (command == "run") return Run(config_file);
  if (command == "--install") return Install(config_file, force);
  if (command == "--uninstall" && config_file.empty()) return Uninstall();
  std::fputs(kUsage, stderr);
  return 2;
}
