#pragma once
// A small web module for the server tests: it records what reached it and
// answers in the ways the gateway's actions do (typed, untyped, failing).

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/web/http_server.h"
#include "platform/web/web_module.h"

namespace web::test {

// Actions:
//   /echo    records the request; 200 "application/json" {"got":<byte count>}
//            with a header X-Trace and a Content-Length of its own (not sent)
//   /big     2 MiB of text
//   /empty   200 without content or content type
//   /throws  raises rtl::Exception("boom")
//   default  400 with a JSON error body and no content type
// A refused request (a body in an unknown charset) is answered with the
// refusal's status and its message as text/plain.
class TTestSite {
 public:
  TTestSite();

  std::shared_ptr<const TWebModule> Module() const { return module_; }
  // Settings for a loopback server on an ephemeral port, 1 KiB body limit.
  static THttpServerSettings LoopbackSettings();

  std::vector<TWebRequest> Requests() const;
  std::vector<std::string> Log() const;

  static constexpr const char* kBadRequestBody =
      "{\"result\":\"error\",\"data\":{\"code\":1,\"message\":\"Bad Request!\"}}";

 private:
  std::shared_ptr<TWebModule> module_;
  mutable std::mutex mutex_;
  std::vector<TWebRequest> requests_;
  std::vector<std::string> log_;
};

}  // namespace web::test
