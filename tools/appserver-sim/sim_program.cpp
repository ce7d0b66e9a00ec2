#include "tools/appserver-sim/sim_program.h"

#include <cstdio>
#include <exception>

#include "platform/rtl/stop_signals.h"

namespace appserver_sim {

int RunSimulatorProgram(const char* Program, const TSimOptions& Options,
                        const std::function<void(TAppServerSimulator&)>& Prepare) {
  rtl::BlockStopSignals();
  try {
    TAppServerSimulator simulator(Options);
    simulator.Start();
    if (Prepare) Prepare(simulator);
    std::printf("listening on %u\n", static_cast<unsigned>(simulator.Port()));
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
