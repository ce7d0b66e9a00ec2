/*
 * Blocks SIGTERM and SIGINT so that a thread can collect them synchronously through sigwait.
 */
#include "platform/rtl/stop_signals.h"

#include <pthread.h>
#include <signal.h>

namespace rtl {

namespace {

sigset_t StopSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  return set;
}

}  // namespace

void BlockStopSignals() {
  const sigset_t set = StopSignals();
  // Threads inherit this mask at creation, so it must be set before any start.
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  // Writes to a closed pipe then fail with EPIPE.
  signal(SIGPIPE, SIG_IGN);
}

int WaitForStopSignal() {
  const sigset_t set = StopSignals();
  int signal_number = 0;
  while (sigwait(&set, &signal_number) != 0) {
  }
  return signal_number;
}

}  // namespace rtl
