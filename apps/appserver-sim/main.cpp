// appserver-sim --port N [--db FILE] [--command-channel-port M]
//               [--host H] [--require-filter]
//               [--refuse-version TEXT] [--refuse-login TEXT]
//               [--call-log-size N]
//
// Prints one line "listening on N" (the port it listens on; with --port 0
// a free one) when it is ready, and runs until SIGTERM or SIGINT.
// --call-log-size: how many of the last calls the call log keeps (default
// 5000; 0 keeps none).

#include <charconv>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "tools/appserver-sim/sim_program.h"

namespace {

constexpr const char* kUsage =
    "usage: appserver-sim --port N [--db FILE] [--command-channel-port M] [--host H]\n"
    "                     [--require-filter] [--refuse-version TEXT] [--refuse-login TEXT]\n"
    "                     [--call-log-size N]\n";

// A bound well above any use, so that a slip of the finger is caught.
constexpr std::size_t kMaxCallLogSize = 10'000'000;

bool ParsePort(std::string_view text, int& port) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  return error == std::errc() && end == text.data() + text.size() && port >= 0 && port <= 65535;
}

struct TArguments {
  appserver_sim::TSimOptions Options;
  bool HavePort = false;
  std::string RefuseVersion;
  std::string RefuseLogin;
};

// False (after a message) when the command line is wrong.
bool ParseArguments(int argc, char** argv, TArguments& args) {
  for (int i = 1; i < argc; ++i) {
    std::string_view name = argv[i];
    auto value = [&](std::string_view& out) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "appserver-sim: %s needs a value\n", argv[i]);
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string_view text;
    int port = 0;
    if (name == "--port" || name == "--command-channel-port") {
      if (!value(text)) return false;
      if (!ParsePort(text, port)) {
        std::fprintf(stderr, "appserver-sim: %s: \"%.*s\" is not a port number\n",
                     std::string(name).c_str(), static_cast<int>(text.size()), text.data());
        return false;
      }
      if (name == "--port") {
        args.Options.Port = static_cast<std::uint16_t>(port);
        args.HavePort = true;
      } else {
        args.Options.CommandChannelPort = port;
      }
    } else if (name == "--db") {
      if (!value(text)) return false;
      args.Options.DbFile = std::string(text);
    } else if (name == "--host") {
      if (!value(text)) return false;
      args.Options.Host = std::string(text);
    } else if (name == "--require-filter") {
      args.Options.RequireFilter = true;
    } else if (name == "--refuse-version") {
      if (!value(text)) return false;
      args.RefuseVersion = std::string(text);
    } else if (name == "--refuse-login") {
      if (!value(text)) return false;
      args.RefuseLogin = std::string(text);
    } else if (name == "--call-log-size") {
      if (!value(text)) return false;
      std::size_t size = 0;
      auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
      if (error != std::errc() || end != text.data() + text.size() || size > kMaxCallLogSize) {
        std::fprintf(stderr,
                     "appserver-sim: --call-log-size: \"%.*s\" is not a number of calls from 0 "
                     "to %zu\n",
                     static_cast<int>(text.size()), text.data(), kMaxCallLogSize);
        return false;
      }
      args.Options.CallLogSize = size;
    } else {
      std::fprintf(stderr, "appserver-sim: unknown argument \"%s\"\n%s", argv[i], kUsage);
      return false;
    }
  }
  if (!args.HavePort) {
    std::fprintf(stderr, "appserver-sim: --port is required\n%s", kUsage);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  TArguments args;
  if (!ParseArguments(argc, argv, args)) {
    return 2;
  }
  return appserver_sim::RunSimulatorProgram(
      "appserver-sim", args.Options, [&](appserver_sim::TAppServerSimulator& simulator) {
        simulator.Faults().SetVersionRefusal(args.RefuseVersion);
        simulator.Faults().SetLoginRefusal(args.RefuseLogin);
      });
}
