#pragma once
// What the benchmark servers share: their command line (--port N, --workers
// N, --io-threads N and options of their own) and serving a web module on loopback until
// SIGINT or SIGTERM, with "listening on N" printed once the port is open.

#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>

#include "platform/web/http_server.h"
#include "platform/web/web_module.h"

namespace bench {

// The value given after `name`, or nullptr.
inline const char* OptionValue(int argc, char** argv, const char* name) {
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], name) == 0) return argv[i + 1];
  }
  return nullptr;
}

// Loopback, an ephemeral port unless --port says otherwise.
inline web::THttpServerSettings LoopbackSettings(int argc, char** argv) {
  web::THttpServerSettings settings;
  settings.BindAddress = "127.0.0.1";
  settings.Port = 0;
  if (const char* port = OptionValue(argc, argv, "--port")) settings.Port = std::atoi(port);
  if (const char* workers = OptionValue(argc, argv, "--workers")) {
    settings.WorkerCount = std::atoi(workers);
  }
  if (const char* threads = OptionValue(argc, argv, "--io-threads")) {
    settings.IoThreadCount = std::atoi(threads);
  }
  return settings;
}

// Returns the process's exit code.
inline int ServeUntilStopped(std::shared_ptr<const web::TWebModule> module,
                             const web::THttpServerSettings& settings) {
  // Signals are taken by sigwait below; every thread started later inherits the mask.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  web::THttpServer server(std::move(module), settings);
  try {
    server.Start();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  std::printf("listening on %d\n", server.Port());
  std::fflush(stdout);

  int signal_number = 0;
  sigwait(&stop_signals, &signal_number);
  server.Stop();
  return 0;
}

}  // namespace bench
