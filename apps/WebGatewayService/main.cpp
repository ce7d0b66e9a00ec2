// WebGatewayService: the REST gateway.
//
//   WebGatewayService run [--config FILE]      serve in the foreground until SIGTERM or SIGINT
//   WebGatewayService --install [--config FILE] write the systemd unit KavetRESTService.service
//   WebGatewayService --uninstall               remove that unit (only one --install wrote)
//
// Without --config the configuration is "RestServerConfig.xml" beside the
// program. Settings from the environment: KAVET_HTTP_WORKERS (threads that
// run requests), KAVET_HTTP_IO_THREADS (threads that read and write
// connections), KAVET_SYSTEMD_UNIT_DIR (where the unit goes; by default
// /etc/systemd/system).
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

#include "appserver_client/client/kavet_server_client.h"
#include "core/shared/module_paths.h"
#include "gateway/service_host/kavet_rest_service.h"
#include "gateway/service_host/systemd_unit.h"
#include "platform/rtl/stop_signals.h"

namespace {

constexpr const char* kUsage =
    "usage: WebGatewayService run [--config FILE]\n"
    "       WebGatewayService --install [--config FILE]\n"
    "       WebGatewayService --uninstall\n";

// A thread count from the environment; 0 (the server's default) when unset.
// A value that is not a count from 1 to 1024 is refused.
bool ThreadCountSetting(const char* Name, size_t& Count) {
  Count = 0;
  const char* value = std::getenv(Name);
  if (value == nullptr || *value == '\0') return true;
  char* end = nullptr;
  const long parsed = std::strtol(value, &end, 10);
  if (*end != '\0' || parsed < 1 || parsed > 1024) {
    std::fprintf(stderr, "%s must be a number from 1 to 1024, not \"%s\"\n", Name, value);
    return false;
  }
  Count = static_cast<size_t>(parsed);
  return true;
}

std::string UnitDirectory() {
  const char* value = std::getenv("KAVET_SYSTEMD_UNIT_DIR");
  return value != nullptr && *value != '\0' ? value : kavet::TSystemdUnit::DefaultDirectory;
}

std::string ConfigFileOrDefault(const std::string& ConfigFile) {
  return ConfigFile.empty() ? kavet::ApplicationPath() + "RestServerConfig.xml"
                            : std::filesystem::absolute(ConfigFile).lexically_normal().string();
}

int Install(const std::string& ConfigFile) {
  try {
    const std::string path = kavet::TSystemdUnit::Install(UnitDirectory(), kavet::ModuleFileName(),
                                                          ConfigFileOrDefault(ConfigFile));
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
  if (!ThreadCountSetting("KAVET_HTTP_WORKERS", settings.WorkerCount) ||
      !ThreadCountSetting("KAVET_HTTP_IO_THREADS", settings.IoThreadCount)) {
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
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--config" && i + 1 < argc) {
      config_file = argv[++i];
    } else if (command.empty() && (arg == "run" || arg == "--install" || arg == "--uninstall")) {
      command = arg;
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  if (command == "run") return Run(config_file);
  if (command == "--install") return Install(config_file);
  if (command == "--uninstall" && config_file.empty()) return Uninstall();
  std::fputs(kUsage, stderr);
  return 2;
}
