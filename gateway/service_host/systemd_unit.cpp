#include "gateway/service_host/systemd_unit.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/web/http_server.h"

namespace kavet {

namespace {

// One word of ExecStart: quoted, with what systemd would expand escaped.
std::string UnitWord(const std::string& Text) {
  std::string word = "\"";
  for (char c : Text) {
    if (c == '\n' || c == '\r') {
      throw rtl::EArgumentException(
          rtl::Format("A path with a line break cannot stand in a unit file: \"%s\"", Text));
    }
    if (c == '"' || c == '\\') word += '\\';
    if (c == '%') word += '%';
    if (c == '$') word += '$';
    word += c;
  }
  return word + "\"";
}

// Descriptors besides the client connections: connections past the limit
// that are being refused or closed (a few hundred at most); an epoll, an
// eventfd and a timerfd for the listener and for each I/O thread that has
// had a connection (KAVET_HTTP_IO_THREADS: 2 by default, 1024 at most, so
// 3075 at most); and a few dozen of the process's own (the listening
// socket, the application-server connections, the log file, standard
// input, output and error, the TLS files at start). 4096 holds all that at
// the largest I/O thread count, and leaves about 3700 to spare at the
// default; the limit still stops a leak long before the system's own.
constexpr size_t kDescriptorsBesideConnections = 4096;

std::string UnitPath(const std::string& Directory) {
  return (std::filesystem::path(Directory) / TSystemdUnit::FileName).string();
}

// Whether the unit at Path carries the marker --install writes first.
// Raises rtl::EInOutError when it cannot be read.
bool WrittenByInstall(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  if (!in) {
    throw rtl::EInOutError(rtl::Format("Cannot read \"%s\"", Path));
  }
  std::string first_line;
  std::getline(in, first_line);
  return first_line.rfind(TSystemdUnit::Marker, 0) == 0;
}

}  // namespace

size_t TSystemdUnit::OpenFileLimit() {
  // One descriptor for each open connection: the HTTP server's
  // MaxConnections (4096), which neither the configuration nor the
  // environment changes.
  return web::THttpServerSettings().MaxConnections + kDescriptorsBesideConnections;
}

std::string TSystemdUnit::UnitText(const std::string& Executable, const std::string& ConfigFile) {
  std::ostringstream text;
  text << Marker << " WebGatewayService --uninstall removes it.\n"
       << "[Unit]\n"
       << "Description=Kavet REST Service\n"
       << "Wants=network-online.target\n"
       << "After=network-online.target\n"
       << "\n"
       << "[Service]\n"
       << "Type=simple\n"
       << "ExecStart=" << UnitWord(Executable) << " run --config " << UnitWord(ConfigFile) << "\n"
       << "Restart=on-failure\n"
       << "RestartSec=5\n"
       << "RestartPreventExitStatus=2\n"
       << "TimeoutStopSec=" << StopTimeoutSec << "\n"
       << "LimitNOFILE=" << OpenFileLimit() << "\n"
       << "\n"
       << "[Install]\n"
       << "WantedBy=multi-user.target\n";
  return text.str();
}

std::string TSystemdUnit::Install(const std::string& Directory, const std::string& Executable,
                                  const std::string& ConfigFile, bool Force) {
  const std::string text = UnitText(Executable, ConfigFile);
  std::error_code error;
  if (!std::filesystem::is_regular_file(ConfigFile, error)) {
    throw rtl::EInOutError(rtl::Format(
        "The configuration file \"%s\" %s; the service would fail at every start. "
        "Write it first (GatewaySetupTool) or name another with --config",
        ConfigFile,
        std::filesystem::exists(ConfigFile, error) ? "is not a file" : "does not exist"));
  }
  const std::string path = UnitPath(Directory);
  // A link counts as a unit too: a masked unit is a link to /dev/null.
  if (!Force && std::filesystem::exists(std::filesystem::symlink_status(path, error)) &&
      !WrittenByInstall(path)) {
    throw rtl::EInOutError(
        rtl::Format("\"%s\" was not written by WebGatewayService --install; it is left as it "
                    "is (--force replaces it)",
                    path));
  }
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      throw rtl::EInOutError(
          rtl::Format("Cannot write \"%s\": %s", temporary, std::strerror(errno)));
    }
  }
  chmod(temporary.c_str(), 0644);
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::filesystem::remove(temporary, error);
    throw rtl::EInOutError(rtl::Format("Cannot write \"%s\": %s", path, error.message()));
  }
  return path;
}

bool TSystemdUnit::Uninstall(const std::string& Directory) {
  const std::string path = UnitPath(Directory);
  std::error_code error;
  if (!std::filesystem::exists(path, error) && !error) return false;
  if (!WrittenByInstall(path)) {
    throw rtl::EInOutError(rtl::Format(
        "\"%s\" was not written by WebGatewayService --install; it is left as it is", path));
  }
  if (!std::filesystem::remove(path, error) || error) {
    throw rtl::EInOutError(rtl::Format("Cannot remove \"%s\": %s", path, error.message()));
  }
  return true;
}

std::string TSystemdUnit::InstallSteps() {
  return "Next steps:\n"
         "  systemctl daemon-reload\n"
         "  systemctl enable --now KavetRESTService\n"
         "  journalctl -u KavetRESTService -f   # its start and stop lines\n";
}

std::string TSystemdUnit::UninstallSteps() {
  return "Next step (a unit still enabled or running should have been stopped first with\n"
         "\"systemctl disable --now KavetRESTService\"):\n"
         "  systemctl daemon-reload\n";
}

}  // namespace kavet
