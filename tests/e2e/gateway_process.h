#pragma once
// The gateway's programs as child processes for end-to-end tests: a program
// with its output on pipes, a folder of the test's, and a configuration
// written as the configuration editor writes it.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kavet::e2e {

// A free port below the kernel's range of ephemeral ports: a program may
// leave it and come back to it, and meanwhile no connection or port-0
// listener of the tests running beside this one can be given it. The port
// stays claimed for this process (no other test's FreePort hands it out).
std::uint16_t FreePort();

// apps/<Program>/<Program> under the build folder (KAVET_BINARY_DIR).
std::string ProgramPath(const std::string& Program);
std::string GatewayPath();

// The program as a child process with its standard output and error on
// pipes; extra environment variables are added to the test's own. Killed
// when the object goes.
class TGatewayProcess {
 public:
  TGatewayProcess(std::vector<std::string> Args, std::vector<std::string> Env = {},
                  std::string Program = GatewayPath());
  ~TGatewayProcess();
  TGatewayProcess(const TGatewayProcess&) = delete;
  TGatewayProcess& operator=(const TGatewayProcess&) = delete;

  // Reads standard error (or output) until a line starts with Prefix; that
  // line, or "" when the time ran out or the program closed that stream.
  std::string WaitForLine(const std::string& Prefix,
                          std::chrono::milliseconds Timeout = std::chrono::seconds(10),
                          bool FromStdout = false);
  // The exit status once it ended (within ten seconds), -1 otherwise; all
  // of its output has been read by then.
  int Wait();
  void Signal(int Number);
  // Reads what the program has written so far without waiting, so that a
  // talkative program never blocks on a full pipe.
  void ReadAvailable();

  const std::string& Stderr() const { return err_text_; }
  pid_t Pid() const { return pid_; }
  const std::string& Stdout() const { return out_text_; }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;
  std::string out_text_;
  std::string err_text_;
  size_t out_scanned_ = 0;
  size_t err_scanned_ = 0;
};

std::string ReadFile(const std::filesystem::path& Path);

// A folder of the test's, removed at the end.
class TTempFolder {
 public:
  TTempFolder();
  ~TTempFolder();
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;
  std::filesystem::path Path;
};

struct TServerSettings {
  // The gateway's port; 0: a free one (FreePort), shown by the start line.
  int Port = 0;
  int CommandPort = 1;  // no application server is needed to start
  int AuthMode = 0;
  // Configuration ids of the databases: 1 and 2 are the simulator's demo
  // databases (2 in portal mode).
  std::vector<int> Databases = {1};
  bool UseSSL = false;
  std::string CertFile = {};
  std::string KeyFile = {};
  std::string RootCertFile = {};
  std::string KeyPassword = {};
  std::string SysLogFile = {};
};

// Written as the configuration editor writes it (the key password stored
// encrypted).
void WriteConfiguration(const std::filesystem::path& File, const TServerSettings& Settings);

// The port of "*** Service started, listening on <protocol> port N"; 0 when
// the line did not come.
int StartedPort(TGatewayProcess& Gateway, const std::string& Protocol);

std::vector<std::string> Lines(const std::string& Text);

}  // namespace kavet::e2e
