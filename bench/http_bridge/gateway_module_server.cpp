// Serves the gateway's own web module (route table, request handler, request
// lock, parsers, counters, log) on loopback until SIGINT or SIGTERM, with the
// test processors behind the processor factory, so that wrk can measure the
// request road up to the processor.
//
//   gateway_module_server [--port N] [--workers N] [--log FILE]
//
// Without --log the request log is off (event log level 1); with it every
// request line is written to FILE (level 0). Prints "listening on N" once
// the port is open.

#include <memory>
#include <string>

#include "bench/http_bridge/loopback_server.h"
#include "gateway/log/web_log_manager.h"
#include "gateway/route_table/web_module_main.h"
#include "tests/gateway/request_handler/test_processors.h"

int main(int argc, char** argv) {
  const char* log_file = bench::OptionValue(argc, argv, "--log");
  auto log = kavet::GetWebLogManager();
  log->SetLogFileName(log_file != nullptr ? log_file : "");
  log->SetEventLogLevel(log_file != nullptr ? 0 : 1);
  return bench::ServeUntilStopped(
      std::make_shared<kavet::TWebModuleMain>(kavet::testing_support::SharedTestProcessorFactory()),
      bench::LoopbackSettings(argc, argv));
}
