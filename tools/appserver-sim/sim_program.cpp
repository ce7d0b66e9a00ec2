/*
 * Turns a command line into simulator options and runs one simulator until a stop signal.
 * ParseSimulatorArguments walks the arguments once, writes each value into TSimArguments as it
 * goes and stops at the first wrong one. RunSimulatorProgram takes only the Options part, so the
 * version and login to refuse are left for its caller to apply, for which Prepare gives a place
 * before the ready line.
 */
#include "tools/appserver-sim/sim_program.h"

#include <charconv>
#include <cstdio>
#include <exception>
#include <string_view>

#include "platform/rtl/stop_signals.h"

namespace appserver_sim {

namespace {

// A bound well above any use, so that a slip of the finger is caught.
constexpr std::size_t kMaxLogSize = 10'000'000;

// The end check makes the whole text count: "80x" stops at the x and fails, as do empty text and a
// leading space or plus sign. "-1" and "70000" parse and fall to the range test; 0 passes.
bool ParsePort(std::string_view text, int& port) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  return error == std::errc() && end == text.data() + text.size() && port >= 0 && port <= 65535;
}

// A number of records a log keeps, 0 to kMaxLogSize.
bool ParseLogSize(std::string_view text, std::size_t& size) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
  return error == std::errc() && end == text.data() + text.size() && size <= kMaxLogSize;
}

}  // namespace

const char* const kSimulatorUsage =
    "usage: appserver-sim --port N [--db FILE] [--command-channel-port M] [--host H]\n"
    "                     [--require-filter] [--refuse-version TEXT] [--refuse-login TEXT]\n"
    "                     [--call-log-size N] [--command-log-size N]\n";

bool ParseSimulatorArguments(int argc, const char* const* argv, TSimArguments& args) {
  // A flag of its own, since 0 is a port that ParsePort accepts.
  bool have_port = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view name = argv[i];
    // Moves i past the value, so that the loop does not read it as an option; the next argument is
    // taken as it stands, dashes or not.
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
        have_port = true;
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
    } else if (name == "--call-log-size" || name == "--command-log-size") {
      if (!value(text)) return false;
      // Refers to the option itself: a number over the limit is already stored when it is refused,
      // so args is not for use after false.
      std::size_t& size =
          name == "--call-log-size" ? args.Options.CallLogSize : args.Options.CommandLogSize;
      if (!ParseLogSize(text, size)) {
        std::fprintf(stderr, "appserver-sim: %s: \"%.*s\" is not a number from 0 to %zu\n",
                     std::string(name).c_str(), static_cast<int>(text.size()), text.data(),
                     kMaxLogSize);
        return false;
      }
    } else {
      std::fprintf(stderr, "appserver-sim: unknown argument \"%s\"\n%s", argv[i], kSimulatorUsage);
      return false;
    }
  }
  if (!have_port) {
    std::fprintf(stderr, "appserver-sim: --port is required\n%s", kSimulatorUsage);
    return false;
  }
  return true;
}

int RunSimulatorProgram(const char* Program, const TSimOptions& Options,
                        const std::function<void(TAppServerSimulator&)>& Prepare) {
  // A new thread inherits the signal mask of its creator, so this has to come before the simulator
  // can start one.
  rtl::BlockStopSignals();
  try {
    TAppServerSimulator simulator(Options);
    simulator.Start();
    if (Prepare) Prepare(simulator);
    std::printf("listening on %u\n", static_cast<unsigned>(simulator.Port()));
    // Output to a pipe is buffered and the main thread now waits for a signal; without the flush a
    // parent reading the pipe would not see the line.
    std::fflush(stdout);
    rtl::WaitForStopSignal();
    simulator.Stop();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", Program, e.what());
    return 1;
  }
  return 0;
}

}  // namespace appserver_sim
