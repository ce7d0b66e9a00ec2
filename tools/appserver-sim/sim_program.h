#pragma once
// The simulator run as a program of its own: the stop signals are left to
// the main thread (every thread the simulator makes blocks them), the
// ready line "listening on N" goes to standard output once it listens, and
// SIGTERM or SIGINT stops it.

#include <functional>
#include <string>

#include "tools/appserver-sim/app_server_simulator.h"

namespace appserver_sim {

// The program's command line:
//   appserver-sim --port N [--db FILE] [--command-channel-port M] [--host H]
//                 [--require-filter] [--refuse-version TEXT] [--refuse-login TEXT]
//                 [--call-log-size N] [--command-log-size N]
// --call-log-size: how many of the last server calls the call log keeps
// (default 5000); --command-log-size: how many of the last command-channel
// requests are kept (default 100); 0 keeps none.
struct TSimArguments {
  TSimOptions Options;
  std::string RefuseVersion;
  std::string RefuseLogin;
};
extern const char* const kSimulatorUsage;
// False, after the reason on standard error, when the command line is wrong.
bool ParseSimulatorArguments(int argc, const char* const* argv, TSimArguments& Arguments);

// Prepare runs after the start and before the ready line. The exit status:
// 0 after a stop, 1 (with "<Program>: <reason>" on standard error) when
// the simulator could not run.
int RunSimulatorProgram(const char* Program, const TSimOptions& Options,
                        const std::function<void(TAppServerSimulator&)>& Prepare = {});

}  // namespace appserver_sim
