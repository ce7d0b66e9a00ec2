/*
 * Starts a gateway program as a child process and prepares what it needs: a port, a temporary
 * folder and a configuration file. A test writes the configuration, constructs the process object,
 * which forks at once, and reads the start line to learn the port. What comes through a pipe is
 * appended to that stream's text. WaitForLine keeps its own scan position there, so lines that
 * another call read are still found.
 */
#include "tests/e2e/gateway_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>

#include "core/config/rest_server_configuration.h"

namespace kavet::e2e {

namespace fs = std::filesystem;

namespace {

// False at the end of the output or when nothing came in time.
bool ReadSome(int Fd, std::string& Text, int TimeoutMs) {
  // A closed pipe also wakes poll, and read then gives 0. End of output, timeout and error thus
  // all return false, and callers cannot tell them apart.
  pollfd descriptor{Fd, POLLIN, 0};
  if (poll(&descriptor, 1, TimeoutMs) <= 0) return false;
  char buffer[4096];
  const ssize_t got = read(Fd, buffer, sizeof(buffer));
  if (got <= 0) return false;
  Text.append(buffer, static_cast<size_t>(got));
  return true;
}

// Claims a port for this test process among every test process of the
// machine: a lock on a file named after it, held until the process ends.
// Without it two tests running side by side can be handed the same free
// port between the check and the program's own bind.
bool ClaimPort(std::uint16_t Port) {
  const std::string folder = "/tmp/kavet-test-ports";
  ::mkdir(folder.c_str(), 0777);  // exists after the first test
  const std::string path = folder + "/" + std::to_string(Port) + ".lock";
  // The lock belongs to this open descriptor. O_CLOEXEC keeps a started program from inheriting it
  // and holding the claim after the test process ends. A second call for the same port opens a new
  // descriptor and is refused, even within this process.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return true;  // no claim possible: the bind check alone decides
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;  // kept open: the claim lasts
  close(fd);
  return false;
}

}  // namespace

std::uint16_t FreePort() {
  // Stays in force when the kernel's file cannot be opened; ports are then drawn from 10000 to
  // 32767.
  int ephemeral_low = 32768;
  std::ifstream("/proc/sys/net/ipv4/ip_local_port_range") >> ephemeral_low;
  std::mt19937 random(std::random_device{}());
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const auto port = static_cast<std::uint16_t>(
        std::uniform_int_distribution<int>(10000, ephemeral_low - 1)(random));
    // Claimed before the bind check, so that two tests cannot both find the port free. A claimed
    // port that turns out busy keeps its lock, and later calls skip it.
    if (!ClaimPort(port)) continue;
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    const bool free = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    close(fd);
    if (free) return port;
  }
  return 0;
}

std::string ProgramPath(const std::string& Program) {
  const char* binary_dir = std::getenv("KAVET_BINARY_DIR");
  return std::string(binary_dir != nullptr ? binary_dir : ".") + "/apps/" + Program + "/" + Program;
}

std::string GatewayPath() { return ProgramPath("WebGatewayService"); }

TGatewayProcess::TGatewayProcess(std::vector<std::string> Args, std::vector<std::string> Env,
                                 std::string Program) {
  int out[2];
  int err[2];
  // O_CLOEXEC keeps these descriptors out of other children. A stray copy of a write end would
  // delay the end of output that readers wait for. The copies made by dup2 lack the flag and
  // survive execv.
  if (pipe2(out, O_CLOEXEC) != 0) return;
  if (pipe2(err, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    return;
  }
  Args.insert(Args.begin(), std::move(Program));
  std::vector<char*> argv;
  // Pointers are taken only after the program's name is inserted, because the insertion can move
  // the strings.
  for (std::string& arg : Args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    // putenv keeps the pointer itself, so the strings must live until execv; Env does in the
    // child.
    for (std::string& entry : Env) putenv(entry.data());
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    execv(argv[0], argv.data());
    // Reached only when execv failed. _exit skips the exit handlers and buffered output copied
    // from the test process.
    _exit(127);
  }
  // With its own write ends open, the parent would never see the end of the output.
  close(out[1]);
  close(err[1]);
  out_ = out[0];
  err_ = err[0];
}

TGatewayProcess::~TGatewayProcess() {
  // Wait sets pid_ to -1 once it has collected the child, so no signal goes to a number the system
  // may have reused.
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (out_ >= 0) close(out_);
  if (err_ >= 0) close(err_);
}

std::string TGatewayProcess::WaitForLine(const std::string& Prefix,
                                         std::chrono::milliseconds Timeout, bool FromStdout) {
  const int fd = FromStdout ? out_ : err_;
  std::string& text = FromStdout ? out_text_ : err_text_;
  size_t& scanned = FromStdout ? out_scanned_ : err_scanned_;
  const auto end = std::chrono::steady_clock::now() + Timeout;
  for (;;) {
    // Looks at complete lines only and moves past each, the returned one included. With "a\nb\nc"
    // and prefix "b" the position goes 0, 2, 4; "c" waits for its newline.
    for (size_t start = scanned, newline; (newline = text.find('\n', start)) != std::string::npos;
         start = newline + 1) {
      scanned = newline + 1;
      std::string line = text.substr(start, newline - start);
      if (line.rfind(Prefix, 0) == 0) return line;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !ReadSome(fd, text, static_cast<int>(left.count()))) {
      return "";
    }
  }
}

int TGatewayProcess::Wait() {
  // Read before waiting for the exit, since a child blocked on a full pipe could not end. The ten
  // seconds restart with each piece read.
  while (ReadSome(err_, err_text_, 10000)) {
  }
  while (ReadSome(out_, out_text_, 10000)) {
  }
  int status = 0;
  // 1000 tries of 10 ms make ten seconds. A child ended by a signal gives -1, as does a timeout,
  // after which the destructor still kills it.
  for (int i = 0; i < 1000; ++i) {
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    usleep(10000);
  }
  return -1;
}

void TGatewayProcess::Signal(int Number) { kill(pid_, Number); }

void TGatewayProcess::ReadAvailable() {
  while (ReadSome(err_, err_text_, 0)) {
  }
  while (ReadSome(out_, out_text_, 0)) {
  }
}

std::string ReadFile(const fs::path& Path) {
  // Binary keeps CR LF as written; a file that cannot be opened gives an empty text.
  std::ifstream in(Path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TTempFolder::TTempFolder() {
  // mkdtemp writes the chosen name over the X's, so it needs a modifiable string.
  std::string pattern = (fs::temp_directory_path() / "kavet-host-XXXXXX").string();
  Path = mkdtemp(pattern.data());
}

TTempFolder::~TTempFolder() {
  std::error_code ignored;
  fs::remove_all(Path, ignored);
}

void WriteConfiguration(const fs::path& File, const TServerSettings& Settings) {
  TRestServerConfiguration configuration;
  auto& server = configuration.ServerConnectionSettings();
  server.Host = "127.0.0.1";
  server.CommandPort = Settings.CommandPort;
  server.AuthMode = Settings.AuthMode;
  server.Port = Settings.Port != 0 ? Settings.Port : FreePort();
  server.UseSSL = Settings.UseSSL;
  server.CertFile = Settings.CertFile;
  server.KeyFile = Settings.KeyFile;
  server.RootCertFile = Settings.RootCertFile;
  server.SSLKeyPassword = Settings.KeyPassword;
  server.SysLogFile = Settings.SysLogFile;
  for (int id : Settings.Databases) {
    // Id 1 is named "Демо", id 3 "База 3".
    auto database = std::make_unique<TDbConnectionSettings>(
        id, id == 1 ? "Демо" : "База " + std::to_string(id));
    // Database 2 is the demo's portal database.
    database->ClientMode = id == 2 ? TClientMode::etWebPortal : TClientMode::etWebModule;
    database->UserName = id == 2 ? "webportal" : "webgateway";
    database->Password = id == 2 ? "webportal-demo" : "webgateway-demo";
    database->DatabaseID = id;
    configuration.AddDbSettings(std::move(database));
  }
  configuration.SaveConfig(File.string());
}

int StartedPort(TGatewayProcess& Gateway, const std::string& Protocol) {
  const std::string prefix = "*** Service started, listening on " + Protocol + " port ";
  const std::string line = Gateway.WaitForLine(prefix);
  return line.empty() ? 0 : std::stoi(line.substr(prefix.size()));
}

std::vector<std::string> Lines(const std::string& Text) {
  std::vector<std::string> lines;
  std::istringstream in(Text);
  for (std::string line; std::getline(in, line);) {
    // "a\r\n\r\nb\r\n" gives "a", "" and "b": empty lines stay, and the final line end adds none.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

}  // namespace kavet::e2e
