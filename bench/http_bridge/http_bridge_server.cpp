// Serves a gateway-sized action table on loopback until SIGINT or SIGTERM, so
// that wrk can measure the HTTP bridge (parsing, matching, writing) alone.
//
//   http_bridge_server [--port N] [--workers N]
//
// Prints "listening on N" once the port is open.

#include <memory>
#include <string>

#include "bench/http_bridge/loopback_server.h"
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
  return bench::ServeUntilStopped(BuildModule(), bench::LoopbackSettings(argc, argv));
}
