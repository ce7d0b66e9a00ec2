#include "tools/appserver-sim/sim_program.h"

#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <exception>

namespace appserver_sim {

int RunSimulatorProgram(const char* Program, const TSimOptions& Options,
                        const std::function<void(TAppServerSimulator&)>& Prepare) {
  // Blocked before any thread is made, so that only sigwait below sees them.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGTERM);
  sigaddset(&stop_signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  signal(SIGPIPE, SIG_IGN);
  try {
    TAppServerSimulator simulator(Options);
    simulator.Start();
    if (Prepare) Prepare(simulator);
    std::printf("listening on %u\n", static_cast<unsigned>(simulator.Port()));
    std::fflush(stdout);
    int signal_number = 0;
    while (sigwait(&stop_signals, &signal_number) != 0) {
    }
    simulator.Stop();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", Program, e.what());
    return 1;
  }
  return 0;
}

}  // namespace appserver_sim
