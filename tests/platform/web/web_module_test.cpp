#include "platform/web/web_module.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/web/http_server.h"
#include "tests/platform/web/test_connection.h"
#include "tests/platform/web/test_site.h"

namespace web {
namespace {

// An action that writes its own name as the answer.
TWebActionItem Named(const char* name, const char* pattern, TMethodType type,
                     bool is_default = false) {
  return {name, pattern, type, is_default,
          [name](const TWebModule&, const TWebRequest&, TWebResponse& response, bool&) {
            response.Content = name;
          }};
}

std::string Dispatch(const TWebModule& module, const char* method, const char* path) {
  TWebResponse response;
  if (!module.DispatchRequest(TWebRequest(method, path, {}, {}), response)) return "(unhandled)";
  return response.Content;
}

TEST(WebModule, FirstMatchInTableOrderWinsAndUnmatchedGoToTheDefault) {
  TWebModule module;
  module.AddAction(Named("default", "/", TMethodType::mtAny, true));
  module.AddAction(Named("basedata", "/employees/*/basedata", TMethodType::mtGet));
  module.AddAction(Named("employee", "/employees/*", TMethodType::mtGet));
  module.AddAction(Named("emails", "/emails/*", TMethodType::mtAny));
  module.AddAction(Named("login", "/login", TMethodType::mtPost));
  module.AddAction(Named("basedata-late", "/employees/*/basedata", TMethodType::mtAny));

  struct Case {
    const char* method;
    const char* path;
    const char* action;
  } cases[] = {
      {"GET", "/employees/17/basedata", "basedata"},
      {"GET", "/employees/17/unknown", "employee"},
      {"DELETE", "/employees/17", "default"},  // the route's method does not fit
      {"PUT", "/employees/17/basedata", "basedata-late"},
      {"DELETE", "/emails/4", "emails"},
      {"PATCH", "/emails/4", "emails"},
      {"OPTIONS", "/emails/4", "emails"},
      {"POST", "/LOGIN", "login"},
      {"GET", "/login", "default"},
      {"GET", "/", "default"},
      {"GET", "/nowhere", "default"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Dispatch(module, c.method, c.path), c.action) << c.method << " " << c.path;
  }
}

TEST(WebModule, AnActionThatDeclinesPassesTheRequestOn) {
  TWebModule module;
  int default_runs = 0;
  module.AddAction({"default", "/", TMethodType::mtAny, true,
                    [&](const TWebModule&, const TWebRequest&, TWebResponse& r, bool&) {
                      ++default_runs;
                      r.Content = "default";
                    }});
  module.AddAction({"declines", "/x", TMethodType::mtAny, false,
                    [](const TWebModule&, const TWebRequest&, TWebResponse&, bool& handled) {
                      handled = false;
                    }});
  module.AddAction(Named("next", "/*", TMethodType::mtAny));
  EXPECT_EQ(Dispatch(module, "GET", "/x"), "next");

  TWebModule declining_default;
  declining_default.AddAction(
      {"default", "/", TMethodType::mtAny, true,
       [&](const TWebModule&, const TWebRequest&, TWebResponse&, bool& handled) {
         ++default_runs;
         handled = false;
       }});
  EXPECT_EQ(Dispatch(declining_default, "GET", "/"), "(unhandled)");
  EXPECT_EQ(default_runs, 1);  // matched in the table, not run a second time

  TWebModule without_default;
  without_default.AddAction(Named("only", "/only", TMethodType::mtAny));
  EXPECT_EQ(Dispatch(without_default, "GET", "/other"), "(unhandled)");
}

TEST(WebModule, AnEscapingExceptionIsLoggedAndAnsweredWithABare500) {
  struct Case {
    std::function<void()> raise;
    const char* message;
  } cases[] = {
      {[] { throw rtl::EConvertError("'x' is not a valid integer value"); },
       "'x' is not a valid integer value"},
      {[] { throw std::runtime_error("boom"); }, "boom"},
      {[] { throw 42; }, "Unknown exception"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> log;
    TWebModule module;
    module.SetLogProc([&](const std::string& line) { log.push_back(line); });
    module.AddAction({"throws", "/throws", TMethodType::mtAny, false,
                      [&](const TWebModule&, const TWebRequest&, TWebResponse& response, bool&) {
                        response.StatusCode = 201;
                        response.ContentType = "application/json";
                        response.Content = "{\"partial\":true}";
                        response.SetCustomHeader("X-Partial", "1");
                        c.raise();
                      }});
    TWebResponse response;
    EXPECT_TRUE(module.DispatchRequest(TWebRequest("GET", "/throws", {}, {}), response));
    EXPECT_EQ(response.StatusCode, 500);
    EXPECT_EQ(response.Content, "");
    EXPECT_EQ(response.ContentType, "");
    EXPECT_TRUE(response.CustomHeaders.empty());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0],
              "*Exception in thread " + std::to_string(CurrentThreadId()) + ": " + c.message);
  }
}

TEST(WebModule, ExceptionWithoutALogOrFromTheLogStillGives500) {
  TWebModule module;
  module.AddAction({"throws", "/", TMethodType::mtAny, true,
                    [](const TWebModule&, const TWebRequest&, TWebResponse&, bool&) {
                      throw std::runtime_error("boom");
                    }});
  TWebResponse response;
  module.DispatchRequest(TWebRequest("GET", "/", {}, {}), response);
  EXPECT_EQ(response.StatusCode, 500);

  module.SetLogProc([](const std::string&) { throw std::runtime_error("disk full"); });
  TWebResponse again;
  module.DispatchRequest(TWebRequest("GET", "/", {}, {}), again);
  EXPECT_EQ(again.StatusCode, 500);
}

TEST(WebModule, WithoutAServerAnAnswerCannotWait) {
  TWebModule module;
  bool deferred = true;
  module.AddAction({"later", "/", TMethodType::mtAny, true,
                    [&](const TWebModule&, const TWebRequest&, TWebResponse& response, bool&) {
                      deferred = static_cast<bool>(response.Defer());
                      response.Content = "now";
                    }});
  EXPECT_EQ(Dispatch(module, "GET", "/"), "now");
  EXPECT_FALSE(deferred);
}

// A module whose "/later" actions leave their answers open until the test
// finishes them from its own thread; "/now" answers at once. A client that
// leaves while its answer waits is dropped, whatever way it left.
class TDeferringSite final : private TDepartureJudge {
 public:
  explicit TDeferringSite(THttpServerSettings settings = test::TTestSite::LoopbackSettings())
      : module_(std::make_shared<TWebModule>()) {
    module_->SetLogProc([this](const std::string& line) {
      std::lock_guard lock(mutex_);
      log_.push_back(line);
    });
    module_->AddAction({"now", "/now", TMethodType::mtAny, false,
                        [](const TWebModule&, const TWebRequest&, TWebResponse& response, bool&) {
                          response.Content = "now";
                        }});
    module_->AddAction(
        {"later", "/later", TMethodType::mtAny, false,
         [this](const TWebModule&, const TWebRequest&, TWebResponse& response, bool&) {
           TWebDeferral deferral = response.Defer();
           ASSERT_TRUE(deferral);
           deferral.WatchForDeparture(*this, 0, std::chrono::steady_clock::now());
           std::lock_guard lock(mutex_);
           waiting_.push_back(std::move(deferral));
           changed_.notify_all();
         }});
    server_ = std::make_unique<THttpServer>(module_, settings);
    server_->Start();
  }

  THttpServer& Server() { return *server_; }
  int Port() const { return server_->Port(); }

  // The oldest open answer, once there is one.
  TWebDeferral TakeWaiting() {
    std::unique_lock lock(mutex_);
    if (!changed_.wait_for(lock, std::chrono::seconds(10), [this] { return !waiting_.empty(); }))
      return {};
    TWebDeferral deferral = std::move(waiting_.front());
    waiting_.erase(waiting_.begin());
    return deferral;
  }
  std::vector<std::string> Log() {
    std::lock_guard lock(mutex_);
    return log_;
  }
  TDepartureVerdict Judge(TClientPresence,
                          std::chrono::steady_clock::duration) const noexcept override {
    return {};
  }
  void Withdraw(uint64_t) noexcept override {
    std::lock_guard lock(mutex_);
    ++gone_;
    changed_.notify_all();
  }

  // Whether Count clients have left while their answers waited, within 10 s.
  bool WaitForGone(int Count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return gone_ >= Count; });
  }

 private:
  std::shared_ptr<TWebModule> module_;
  std::unique_ptr<THttpServer> server_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<TWebDeferral> waiting_;
  std::vector<std::string> log_;
  int gone_ = 0;
};

TEST(WebModule, AnAnswerFinishedOnAnotherThreadKeepsThePipelinedOrder) {
  TDeferringSite site;
  auto client = test::TTestConnection::Plain(site.Port());
  client->Send(
      "GET /later HTTP/1.1\r\nHost: a\r\n\r\n"
      "GET /now HTTP/1.1\r\nHost: a\r\n\r\n"
      "GET /later HTTP/1.1\r\nHost: a\r\n\r\n");
  TWebDeferral first = site.TakeWaiting();
  ASSERT_TRUE(first);
  // The worker went back to its pool: other connections are served meanwhile.
  auto other = test::TTestConnection::Plain(site.Port());
  other->Send("GET /now HTTP/1.1\r\nHost: a\r\n\r\n");
  EXPECT_EQ(other->ReadResponse().Body, "now");

  std::async(std::launch::async, [&first] {
    std::move(first).FinishOnIdleWorkerOrHere([](TWebResponse& response) {
      response.StatusCode = 201;
      response.Content = "first";
    });
  }).get();
  const auto one = client->ReadResponse();
  EXPECT_EQ(one.Status, 201);
  EXPECT_EQ(one.Body, "first");
  EXPECT_EQ(client->ReadResponse().Body, "now");

  // A finish that raises is answered like a raising action: logged, a bare
  // 500, and the connection goes on.
  TWebDeferral third = site.TakeWaiting();
  ASSERT_TRUE(third);
  std::move(third).FinishOnIdleWorkerOrHere([](TWebResponse& response) {
    response.Content = "partial";
    throw rtl::Exception("late boom");
  });
  const auto three = client->ReadResponse();
  EXPECT_EQ(three.Status, 500);
  EXPECT_EQ(three.Body, "");
  client->Send("GET /now HTTP/1.1\r\nHost: a\r\n\r\n");
  EXPECT_EQ(client->ReadResponse().Body, "now");
  const auto log = site.Log();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_TRUE(log[0].starts_with("*Exception in thread ")) << log[0];
  EXPECT_TRUE(log[0].ends_with(": late boom")) << log[0];
}

// A thread that answers its own request and then has other work to run
// first (the holder of a lock that others wait for) leaves the client's
// next request to the connection's reads: the client is answered again
// while that work goes on, not after it.
TEST(WebModule, AnAnswerFinishedBeforeOtherWorkLetsTheNextRequestBeReadMeanwhile) {
  auto module = std::make_shared<TWebModule>();
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  module->AddAction(
      {"hold", "/hold", TMethodType::mtAny, false,
       [released](const TWebModule&, const TWebRequest&, TWebResponse& response, bool&) {
         // On a worker, which serves this connection once it has answered.
         const bool taken = response.Defer().ContinueOnWorker(
             [released](TWebDeferral deferral) {
               {
                 const TMoreWorkHere other_work;
                 std::move(deferral).FinishHere([](TWebResponse& r) { r.Content = "held"; });
               }
               released.wait();  // the other work
             },
             [](TWebResponse& r) { r.StatusCode = 500; });
         ASSERT_TRUE(taken);
       }});
  module->AddAction({"now", "/now", TMethodType::mtAny, false,
                     [](const TWebModule&, const TWebRequest&, TWebResponse& response, bool&) {
                       response.Content = "now";
                     }});
  THttpServer server(module, test::TTestSite::LoopbackSettings());
  server.Start();
  // The other work ends when the test does, whatever happens before.
  const std::shared_ptr<void> end_work(nullptr, [&release](void*) { release.set_value(); });
  auto client = test::TTestConnection::Plain(server.Port());
  client->Send("GET /hold HTTP/1.1\r\nHost: a\r\n\r\n");
  EXPECT_EQ(client->ReadResponse().Body, "held");
  client->Send("GET /now HTTP/1.1\r\nHost: a\r\n\r\n");
  EXPECT_EQ(client->ReadResponse().Body, "now") << "answered while the other work goes on";
}

// A stop lets an answer that is still open go out before the connection
// closes: the client may otherwise retry a change that was made.
TEST(WebModule, StoppingTheServerWaitsForAnOpenAnswerAndSendsIt) {
  TDeferringSite site;
  auto client = test::TTestConnection::Plain(site.Port());
  client->Send("GET /later HTTP/1.1\r\nHost: a\r\n\r\n");
  TWebDeferral open = site.TakeWaiting();
  ASSERT_TRUE(open);

  auto stopped = std::async(std::launch::async, [&site] { site.Server().Stop(); });
  EXPECT_EQ(stopped.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
  std::move(open).FinishOnIdleWorkerOrHere(
      [](TWebResponse& response) { response.Content = "in time"; });
  ASSERT_EQ(stopped.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  const std::string rest = client->ReadToClose();
  EXPECT_TRUE(rest.starts_with("HTTP/1.1 200 OK\r\n")) << rest;
  EXPECT_TRUE(rest.ends_with("\r\n\r\nin time")) << rest;
}

// A full server whose connections all wait for their answers turns a
// newcomer away; clients that leave meanwhile (a reset, a close, or a shut
// sending side: they read no answer) are let go at once, not when their
// answers come: their places go to newcomers. An answer finished for a
// client that left is dropped without harm.
TEST(WebModule, ClientsThatLeaveWhileTheirAnswersWaitAreLetGoAtOnce) {
  THttpServerSettings settings = test::TTestSite::LoopbackSettings();
  settings.MaxConnections = 5;
  TDeferringSite site(settings);
  std::vector<std::unique_ptr<test::TTestConnection>> clients;
  std::vector<TWebDeferral> waiting;
  for (int i = 0; i < 5; ++i) {
    clients.push_back(test::TTestConnection::Plain(site.Port()));
    clients.back()->Send("GET /later HTTP/1.1\r\nHost: a\r\n\r\n");
    waiting.push_back(site.TakeWaiting());
    ASSERT_TRUE(waiting.back());
  }
  const std::string refused =
      "HTTP/1.1 503 Service Unavailable\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
  EXPECT_EQ(test::TTestConnection::Plain(site.Port())->ReadToClose(), refused);

  clients[0]->Abort();         // a reset
  clients[1].reset();          // an orderly close
  clients[2]->ShutdownSend();  // only the sending side
  ASSERT_TRUE(site.WaitForGone(3));
  for (int i = 0; i < 3; ++i) {
    // The departed are closed by then: a newcomer finds room at once.
    auto newcomer = test::TTestConnection::Plain(site.Port());
    newcomer->Send("GET /now HTTP/1.1\r\nHost: a\r\n\r\n");
    EXPECT_EQ(newcomer->ReadResponse().Body, "now") << i;
    clients.push_back(std::move(newcomer));
  }
  EXPECT_EQ(site.Server().OpenConnections(), 5u);
  EXPECT_EQ(clients[2]->ReadToClose(), "") << "a client that shut its sending side is gone";

  for (size_t i = 0; i < waiting.size(); ++i) {
    std::move(waiting[i]).FinishOnIdleWorkerOrHere([i](TWebResponse& response) {
      response.Content = std::to_string(i);
    });
  }
  EXPECT_EQ(clients[3]->ReadResponse().Body, "3");
  EXPECT_EQ(clients[4]->ReadResponse().Body, "4");
}

}  // namespace
}  // namespace web
