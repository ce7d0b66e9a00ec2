#pragma once
// The appserver-sim program as a child process, for tests that need a real
// process: one that can be stopped (SIGSTOP), killed and started again.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace kavet::testing_support {

inline std::string SimulatorPath() {
  const char* binary_dir = std::getenv("KAVET_BINARY_DIR");
  return std::string(binary_dir != nullptr ? binary_dir : ".") +
         "/apps/appserver-sim/appserver-sim";
}

// One child process with its standard output on a pipe.
class TChild {
 public:
  explicit TChild(std::vector<std::string> args) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
      return;
    }
    std::vector<char*> argv;
    for (std::string& arg : args) {
      argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      int null = open("/dev/null", O_WRONLY);
      dup2(null, STDERR_FILENO);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(out[1]);
    out_ = out[0];
  }
  ~TChild() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) {
      close(out_);
    }
  }

  // Everything the child printed until it closed its output or the time ran out.
  std::string ReadLine(std::chrono::milliseconds timeout) {
    std::string line;
    auto end = std::chrono::steady_clock::now() + timeout;
    while (line.find('\n') == std::string::npos) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      pollfd descriptor{out_, POLLIN, 0};
      if (left.count() <= 0 || poll(&descriptor, 1, static_cast<int>(left.count())) <= 0) {
        break;
      }
      char c;
      if (read(out_, &c, 1) != 1) {
        break;
      }
      line.push_back(c);
    }
    return line;
  }

  // The port of the simulator's "listening on N" line; 0 when it did not
  // print it in time.
  int ListeningPort() {
    std::string line = ReadLine(std::chrono::seconds(10));
    return line.rfind("listening on ", 0) == 0 ? std::stoi(line.substr(13)) : 0;
  }

  // Stops the process (SIGSTOP) and returns once every thread of it has
  // stopped: a thread already running could otherwise still answer.
  bool Freeze() {
    kill(pid_, SIGSTOP);
    int status = 0;
    return waitpid(pid_, &status, WUNTRACED) == pid_ && WIFSTOPPED(status);
  }

  // Lets a frozen process run on (SIGCONT).
  bool Resume() { return kill(pid_, SIGCONT) == 0; }

  // The exit code, or -1 when it did not end normally in time.
  int Stop(int signal_number) {
    kill(pid_, signal_number);
    return Wait();
  }
  int Wait() {
    int status = 0;
    for (int i = 0; i < 500; ++i) {
      pid_t done = waitpid(pid_, &status, WNOHANG);
      if (done == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      usleep(10000);
    }
    return -1;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
};

}  // namespace kavet::testing_support
