#pragma once
// The simulator run as a program of its own: the stop signals are left to
// the main thread (every thread the simulator makes blocks them), the
// ready line "listening on N" goes to standard output once it listens, and
// SIGTERM or SIGINT stops it.

#include <functional>

#include "tools/appserver-sim/app_server_simulator.h"

namespace appserver_sim {

// Prepare runs after the start and before the ready line. The exit status:
// 0 after a stop, 1 (with "<Program>: <reason>" on standard error) when
// the simulator could not run.
int RunSimulatorProgram(const char* Program, const TSimOptions& Options,
                        const std::function<void(TAppServerSimulator&)>& Prepare = {});

}  // namespace appserver_sim
