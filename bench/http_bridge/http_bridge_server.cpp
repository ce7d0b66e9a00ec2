// Serves a gateway-sized action table on loopback until SIGINT or SIGTERM, so
// that wrk can measure the HTTP bridge (parsing, matching, writing) alone.
//
//   http_bridge_server [--port N] [--workers N]
//
// Prints "listening on N" once the port is open.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/web/http_server.h"
#include "platform/web/web_module.h"

namespace {

constexpr int kRoutes = 120;

std::shared_ptr<web::TWebModule> BuildModule() {
  auto module = std::make_shared<web::TWebModule>();
  module->AddAction(
      {"default", "/", web::TMethodType::mtAny, true,
       [](const web::TWebModule&, const web::TWebRequest&, web::TWebResponse& response, bool&) {
         response.StatusCode = 400;
         response.Content = R"({"result":"error","data":{"code":1,"message":"Bad Request!"}})";
       }});
  auto answer = [](const web::TWebModule&, const web::TWebRequest& request,
                   web::TWebResponse& response, bool&) {
    response.ContentType = "application/json";
    response.Content = R"({"result":"success","data":{"id":)" +
                       std::to_string(request.QueryFields().size()) +
                       R"(,"name":"\u0418\u0432\u0430\u043d \u041f\u0435\u0442\u0440\u043e\u0432",)"
                       R"("appId":")" +
                       request.GetFieldByName("appId") + R"(","length":)" +
                       std::to_string(request.Content().size()) + "}}";
  };
  // The measured routes come last, so that every request is compared with
  // the whole table first, as the gateway's longest searches are.
  for (int i = 0; i < kRoutes - 2; ++i) {
    module->AddAction({"route" + std::to_string(i), "/route" + std::to_string(i) + "/*/items",
                       web::TMethodType::mtGet, false, answer});
  }
  module->AddAction({"basedata", "/employees/*/basedata", web::TMethodType::mtGet, false, answer});
  module->AddAction({"login", "/login", web::TMethodType::mtPost, false, answer});
  return module;
}

}  // namespace

int main(int argc, char** argv) {
  web::THttpServerSettings settings;
  settings.BindAddress = "127.0.0.1";
  settings.Port = 0;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--port") == 0) settings.Port = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--workers") == 0) settings.WorkerCount = std::atoi(argv[i + 1]);
  }

  // Signals are taken by sigwait below; every thread started later inherits the mask.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  web::THttpServer server(BuildModule(), settings);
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
