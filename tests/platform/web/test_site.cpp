/*
 * Sets up a web module with canned actions and keeps what reached it for tests to inspect. Server
 * threads append to the request and log lists while the test thread reads them, so both lists
 * share one mutex. The callbacks hold a pointer to the site, which must therefore outlive any
 * server still dispatching to its module.
 */
#include "tests/platform/web/test_site.h"

#include "platform/rtl/exceptions.h"

namespace web::test {

TTestSite::TTestSite() : module_(std::make_shared<TWebModule>()) {
  module_->SetLogProc([this](const std::string& line) {
    std::lock_guard<std::mutex> lock(mutex_);
    log_.push_back(line);
  });
  module_->SetRefusalProc([](int status, const std::string& message, TWebResponse& response) {
    response.StatusCode = status;
    response.ContentType = "text/plain";
    response.Content = message;
  });
  // Being the default, this also answers paths that no other action matches, so an unknown path
  // gives 400, not 404.
  module_->AddAction({"default", "/", TMethodType::mtAny, true,
                      [](const TWebModule&, const TWebRequest&, TWebResponse& response, bool&) {
                        response.StatusCode = 400;
                        response.Content = kBadRequestBody;
                      }});
  module_->AddAction(
      {"echo", "/echo", TMethodType::mtAny, false,
       [this](const TWebModule&, const TWebRequest& request, TWebResponse& response, bool&) {
         {
           // The lock covers only the recording; the answer is built outside it.
           std::lock_guard<std::mutex> lock(mutex_);
           requests_.push_back(request);
         }
         response.ContentType = "application/json";
         // A 5-byte body gives {"got":5}, which is 9 bytes long.
         response.Content = "{\"got\":" + std::to_string(request.RawContent().size()) + "}";
         response.SetCustomHeader("X-Trace", "7");
         // Deliberately false: a client that was sent this length would wait for bytes that never
         // come.
         response.SetCustomHeader("Content-Length", "999");
       }});
  module_->AddAction({"big", "/big", TMethodType::mtAny, false,
                      [](const TWebModule&, const TWebRequest&, TWebResponse& response, bool&) {
                        response.ContentType = "text/plain";
                        response.Content.assign(2 * 1024 * 1024, 'x');
                      }});
  module_->AddAction({"empty", "/empty", TMethodType::mtAny, false,
                      [](const TWebModule&, const TWebRequest&, TWebResponse&, bool&) {}});
  module_->AddAction({"throws", "/throws", TMethodType::mtAny, false,
                      [](const TWebModule&, const TWebRequest&, TWebResponse&, bool&) {
                        throw rtl::Exception("boom");
                      }});
}

THttpServerSettings TTestSite::LoopbackSettings() {
  THttpServerSettings settings;
  settings.BindAddress = "127.0.0.1";
  // Port 0 lets the system pick a free port, so tests must ask the started server for its number.
  settings.Port = 0;
  settings.WorkerCount = 4;
  settings.MaxRequestSize = 1024;
  settings.HeaderTimeoutSec = 2;
  return settings;
}

// Returns a copy taken under the lock, so the caller can walk it while workers go on recording;
// later requests need a new call.
std::vector<TWebRequest> TTestSite::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

std::vector<std::string> TTestSite::Log() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return log_;
}

}  // namespace web::test
