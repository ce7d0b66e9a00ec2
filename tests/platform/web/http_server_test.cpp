#include "platform/web/http_server.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <regex>
#include <thread>
#include <vector>

#include "platform/rtl/format.h"
#include "tests/platform/web/test_connection.h"
#include "tests/platform/web/test_site.h"

namespace web::test {
namespace {

class HttpServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<THttpServer>(site_.Module(), TTestSite::LoopbackSettings());
    server_->Start();
    ASSERT_GT(server_->Port(), 0);
  }

  std::unique_ptr<TTestConnection> Connect() { return TTestConnection::Plain(server_->Port()); }

  TRawResponse Get(const std::string& target) {
    auto connection = Connect();
    connection->Send("GET " + target + " HTTP/1.1\r\nHost: x\r\n\r\n");
    return connection->ReadResponse();
  }

  TTestSite site_;
  std::unique_ptr<THttpServer> server_;
};

TEST_F(HttpServerTest, RequestReachesTheActionAsSent) {
  auto connection = Connect();
  const std::string body = "{\"n\":\"\xC6\xE8\xE2\xEA\xEE\"}";  // "Живко" in windows-1251
  connection->Send(
      "POST /echo?b=2&a=1&b=3&x=a+b%20c&n=%D0%B6 HTTP/1.1\r\n"
      "Host: x\r\nAPPID: 7\r\nUser-Agent: probe/1\r\nREMOTE_ADDR: 6.6.6.6\r\n"
      "Content-Type: application/json; charset=windows-1251\r\n"
      "Content-Length: " +
      std::to_string(body.size()) + "\r\n\r\n" + body);
  EXPECT_EQ(connection->ReadResponse().Status, 200);

  auto requests = site_.Requests();
  ASSERT_EQ(requests.size(), 1u);
  const TWebRequest& request = requests[0];
  EXPECT_EQ(request.MethodType(), TMethodType::mtPost);
  EXPECT_EQ(request.PathInfo(), "/echo");
  const TNameValueList fields = {{"b", "2"}, {"a", "1"}, {"b", "3"}, {"x", "a b c"}, {"n", "ж"}};
  EXPECT_EQ(request.QueryFields(), fields);
  EXPECT_EQ(request.GetFieldByName("appId"), "7");
  EXPECT_EQ(request.UserAgent(), "probe/1");
  EXPECT_EQ(request.RemoteAddr(), "127.0.0.1");
  // The library's own address entries are not the client's headers.
  EXPECT_EQ(request.GetFieldByName("REMOTE_ADDR"), "6.6.6.6");
  EXPECT_EQ(request.GetFieldByName("LOCAL_PORT"), "");
  EXPECT_EQ(request.ContentType(), "application/json");
  EXPECT_EQ(request.ContentCharset(), "windows-1251");
  EXPECT_EQ(request.Content(), "{\"n\":\"Живко\"}");
  EXPECT_EQ(request.RawContent(), body);
}

TEST_F(HttpServerTest, AnswersGoOutAsTheActionLeftThem) {
  // Untyped: no Content-Type header at all, whatever the library would add.
  auto connection = Connect();
  connection->Send("GET /nowhere HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  const std::string body = TTestSite::kBadRequestBody;
  EXPECT_EQ(connection->ReadToClose(),
            "HTTP/1.1 400 Bad Request\r\nConnection: close\r\nContent-Length: " +
                std::to_string(body.size()) + "\r\n\r\n" + body);

  TRawResponse typed = Get("/echo");
  EXPECT_EQ(typed.Status, 200);
  EXPECT_EQ(typed.Header("Content-Type"), "application/json");
  EXPECT_EQ(typed.Header("X-Trace"), "7");
  EXPECT_EQ(typed.Header("Content-Length"), "9");  // the action's own value is not sent
  EXPECT_EQ(typed.Body, "{\"got\":0}");

  TRawResponse empty = Get("/empty");
  EXPECT_EQ(empty.Status, 200);
  EXPECT_FALSE(empty.HasHeader("Content-Type"));
  EXPECT_EQ(empty.Header("Content-Length"), "0");

  // Ranges are not applied to an action's answer.
  auto ranged = Connect();
  ranged->Send("GET /echo HTTP/1.1\r\nHost: x\r\nRange: bytes=0-1\r\n\r\n");
  TRawResponse whole = ranged->ReadResponse();
  EXPECT_EQ(whole.Status, 200);
  EXPECT_EQ(whole.Body, "{\"got\":0}");
}

TEST_F(HttpServerTest, ThrowingActionGivesBare500AndTheLogLine) {
  TRawResponse response = Get("/throws");
  EXPECT_EQ(response.Status, 500);
  EXPECT_FALSE(response.HasHeader("Content-Type"));
  EXPECT_EQ(response.Header("Content-Length"), "0");
  EXPECT_EQ(response.Body, "");
  auto log = site_.Log();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_TRUE(std::regex_match(log[0], std::regex(R"(\*Exception in thread \d+: boom)"))) << log[0];
  EXPECT_EQ(Get("/echo").Status, 200);  // the server goes on
}

TEST_F(HttpServerTest, MethodsWithoutBodyReachTheModule) {
  struct Case {
    const char* method;
    TMethodType type;
  } cases[] = {
      {"GET", TMethodType::mtGet},       {"HEAD", TMethodType::mtHead},
      {"DELETE", TMethodType::mtDelete}, {"OPTIONS", TMethodType::mtOther},
      {"POST", TMethodType::mtPost},     {"PUT", TMethodType::mtPut},
      {"PATCH", TMethodType::mtPatch},
  };
  // No length and no chunks: an empty body, answered at once.
  auto connection = Connect();
  for (const auto& c : cases) {
    connection->Send(std::string(c.method) + " /echo HTTP/1.1\r\nHost: x\r\n\r\n");
    TRawResponse response = connection->ReadResponse(c.type == TMethodType::mtHead);
    EXPECT_EQ(response.Status, 200) << c.method;
    EXPECT_EQ(site_.Requests().back().MethodType(), c.type) << c.method;
    EXPECT_EQ(site_.Requests().back().RawContent(), "") << c.method;
  }
  EXPECT_EQ(site_.Requests().size(), std::size(cases));

  // A server that echoes or tunnels is not what the module is for.
  for (const char* method : {"TRACE", "CONNECT"}) {
    connection->Send(std::string(method) + " /echo HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(connection->ReadResponse().Status, 405) << method;
  }
  EXPECT_EQ(site_.Requests().size(), std::size(cases));
}

TEST_F(HttpServerTest, BodiesPastTheLimitGet413AndTheConnectionCloses) {
  std::string zeros(64 * 1024, '\0');
  uLongf packed_size = compressBound(zeros.size());
  std::string packed(packed_size, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &packed_size,
           reinterpret_cast<const Bytef*>(zeros.data()), zeros.size());
  packed.resize(packed_size);
  const std::string at_limit(1024, 'a');
  uLongf small_size = compressBound(at_limit.size());
  std::string small(small_size, '\0');
  compress(reinterpret_cast<Bytef*>(small.data()), &small_size,
           reinterpret_cast<const Bytef*>(at_limit.data()), at_limit.size());
  small.resize(small_size);

  const std::string past_limit(1025, 'a');
  auto chunked = [](const std::string& body) {
    return "Transfer-Encoding: chunked\r\n\r\n" + rtl::Format("%x\r\n", body.size()) + body +
           "\r\n0\r\n\r\n";
  };
  auto sized = [](const std::string& body) {
    return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  };
  struct Case {
    const char* name;
    std::string framing_and_body;
    int status;
  } cases[] = {
      {"at the limit", sized(at_limit), 200},
      {"chunked at the limit", chunked(at_limit), 200},
      {"inflated to the limit", "Content-Encoding: deflate\r\n" + sized(small), 200},
      {"past the limit by length", sized(past_limit), 413},
      {"chunked past the limit", chunked(past_limit), 413},
      {"inflating past the limit", "Content-Encoding: deflate\r\n" + sized(packed), 413},
      {"unknown coding", "Content-Encoding: br\r\n" + sized(at_limit), 415},
      {"corrupt coding", "Content-Encoding: gzip\r\n" + sized(at_limit), 400},
  };
  for (const auto& c : cases) {
    auto connection = Connect();
    connection->Send("PUT /echo HTTP/1.1\r\nHost: x\r\n" + c.framing_and_body);
    TRawResponse response = connection->ReadResponse();
    EXPECT_EQ(response.Status, c.status) << c.name;
    if (c.status == 200) {
      EXPECT_EQ(response.Body, "{\"got\":1024}") << c.name;
      // The connection stays in step for the next request.
      connection->Send("GET /echo HTTP/1.1\r\nHost: x\r\n\r\n");
      EXPECT_EQ(connection->ReadResponse().Status, 200) << c.name << ": next request";
    } else {
      // The rest of the request cannot be read on: the answer says so and
      // the connection ends after it.
      EXPECT_EQ(response.Body, "") << c.name;
      EXPECT_EQ(response.Header("Connection"), "close") << c.name;
      EXPECT_EQ(connection->ReadToClose(), "") << c.name;
    }
  }
  EXPECT_EQ(Get("/echo").Status, 200);
}

TEST_F(HttpServerTest, MultipartBodyArrivesAsSent) {
  const std::string body =
      "--XyZ\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n--XyZ--\r\n";
  auto connection = Connect();
  connection->Send(
      "POST /echo HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/form-data; boundary=XyZ\r\n"
      "Content-Length: " +
      std::to_string(body.size()) + "\r\n\r\n" + body);
  EXPECT_EQ(connection->ReadResponse().Status, 200);
  EXPECT_EQ(site_.Requests().back().RawContent(), body);
  EXPECT_EQ(site_.Requests().back().ContentType(), "multipart/form-data; boundary=XyZ");
}

TEST_F(HttpServerTest, HostileClientsDoNotStopTheServer) {
  const std::string long_path = "/" + std::string(8000, 'p');
  struct Case {
    const char* name;
    std::string bytes;
    bool abort;
  } cases[] = {
      {"garbage", std::string("\x16\x03\x01\x00\xff\x00\r\n\r\n\x01\x02", 12), false},
      {"unknown method", "BREW /pot HTTP/1.1\r\n\r\n", false},
      {"half a request line", "GET /ech", false},
      {"headers without end", "GET /echo HTTP/1.1\r\nHost: x\r\n", false},
      {"body cut short", "POST /echo HTTP/1.1\r\nContent-Length: 100\r\n\r\nabc", false},
      {"bad chunk", "POST /echo HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", false},
      {"gone before a big answer", "GET /big HTTP/1.1\r\nHost: x\r\n\r\n", true},
      {"very long path", "POST " + long_path + " HTTP/1.1\r\nContent-Length: 0\r\n\r\n", false},
  };
  for (const auto& c : cases) {
    auto connection = Connect();
    connection->Send(c.bytes);
    if (c.abort) {
      connection->Abort();
    } else {
      connection.reset();
    }
    EXPECT_EQ(Get("/echo").Status, 200) << "after " << c.name;
  }
  EXPECT_TRUE(site_.Log().empty());
}

TEST_F(HttpServerTest, ServesManyClientsAtOnce) {
  std::atomic<int> answered{0};
  std::vector<std::thread> clients;
  for (int i = 0; i < 12; ++i) {
    clients.emplace_back([&] {
      auto connection = Connect();
      for (int j = 0; j < 5; ++j) {
        connection->Send("GET /echo HTTP/1.1\r\nHost: x\r\n\r\n");
        if (connection->ReadResponse().Status == 200) ++answered;
      }
    });
  }
  for (auto& client : clients) client.join();
  EXPECT_EQ(answered, 60);
}

TEST(HttpServer, StartsAndStopsFromOtherThreadsAndReportsABusyPort) {
  TTestSite site;
  THttpServer server(site.Module(), TTestSite::LoopbackSettings());
  EXPECT_FALSE(server.Active());
  std::thread([&] { server.Start(); }).join();
  ASSERT_TRUE(server.Active());
  const int port = server.Port();
  auto first = TTestConnection::Plain(port);
  first->Send("GET /echo HTTP/1.1\r\nHost: x\r\n\r\n");
  EXPECT_EQ(first->ReadResponse().Status, 200);
  first.reset();

  THttpServerSettings same_port = TTestSite::LoopbackSettings();
  same_port.Port = port;
  THttpServer second(site.Module(), same_port);
  try {
    second.Start();
    FAIL() << "a busy port must not be shared";
  } catch (const EWebServerError& e) {
    EXPECT_NE(std::string(e.Message()).find("Address already in use"), std::string::npos)
        << e.Message();
  }
  EXPECT_FALSE(second.Active());

  std::thread([&] { server.Stop(); }).join();
  EXPECT_FALSE(server.Active());
  EXPECT_EQ(server.Port(), 0);
  EXPECT_THROW(TTestConnection::Plain(port), std::runtime_error);

  second.Start();  // the port is free again
  EXPECT_TRUE(second.Active());
  auto connection = TTestConnection::Plain(port);
  connection->Send("GET /echo HTTP/1.1\r\nHost: x\r\n\r\n");
  EXPECT_EQ(connection->ReadResponse().Status, 200);
  connection.reset();  // an idle keep-alive connection would hold Stop() until it times out
  second.Stop();
  second.Stop();  // a second stop does nothing
}

TEST_F(HttpServerTest, ABodyOnAMethodWithoutOneIsReadAndNeverServedAsARequest) {
  // Behind a proxy that forwards it as this request's body, such a body
  // must not become a second request on the connection.
  const std::string inner = "GET /echo?smuggled=1 HTTP/1.1\r\nHost: x\r\n\r\n";
  const std::string chunked = rtl::Format("%x\r\n", inner.size()) + inner + "\r\n0\r\n\r\n";
  const std::string sized = "Content-Length: " + std::to_string(inner.size()) + "\r\n";
  struct Case {
    const char* method;
    TMethodType type;
    std::string framing;
  } cases[] = {
      {"GET", TMethodType::mtGet, sized},
      {"GET", TMethodType::mtGet, "Transfer-Encoding: chunked\r\n"},
      {"HEAD", TMethodType::mtHead, sized},
      {"OPTIONS", TMethodType::mtOther, "Transfer-Encoding: chunked\r\n"},
      {"DELETE", TMethodType::mtDelete, "Transfer-Encoding: chunked\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.framing);
    const size_t seen = site_.Requests().size();
    auto connection = Connect();
    connection->Send(std::string(c.method) + " /echo HTTP/1.1\r\nHost: x\r\n" + c.framing + "\r\n");
    // The body comes apart from the head, as it may on the wire.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    connection->Send(c.framing == sized ? inner : chunked);
    TRawResponse first = connection->ReadResponse(c.type == TMethodType::mtHead);
    EXPECT_EQ(first.Status, 200);
    if (c.type != TMethodType::mtHead) {
      EXPECT_EQ(first.Body, "{\"got\":" + std::to_string(inner.size()) + "}");
    }
    connection->Send("GET /echo?next=1 HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(connection->ReadResponse().Status, 200);

    const auto requests = site_.Requests();
    ASSERT_EQ(requests.size(), seen + 2);
    EXPECT_EQ(requests[seen].MethodType(), c.type);
    EXPECT_EQ(requests[seen].Method(), c.method);
    EXPECT_EQ(requests[seen].RawContent(), inner);
    EXPECT_EQ(requests[seen + 1].Query(), "next=1");
  }
}

// A module whose "/hold" keeps the I/O thread that read it until Release
// (ten seconds at most), and whose "/now" answers at once.
class THoldingModule {
 public:
  THoldingModule() {
    module_->AddAction(
        {"hold", "/hold", TMethodType::mtAny, false,
         [this](const TWebModule&, const TWebRequest&, TWebResponse& response, bool&) {
           holding_ = true;
           // Bounded, so that a test that fails before its
           // release still stops its server.
           released_.wait_for(std::chrono::seconds(10));
           response.Content = "held";
         }});
    module_->AddAction({"now", "/now", TMethodType::mtAny, false,
                        [](const TWebModule&, const TWebRequest&, TWebResponse& response, bool&) {
                          response.Content = "now";
                        }});
  }
  ~THoldingModule() { Release(); }

  const std::shared_ptr<TWebModule>& Module() const { return module_; }
  // Whether a "/hold" holds its I/O thread, within five seconds.
  bool WaitForHolding() {
    for (int i = 0; i < 500 && !holding_; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return holding_;
  }
  void Release() {
    if (!std::exchange(released_once_, true)) release_.set_value();
  }

 private:
  std::shared_ptr<TWebModule> module_ = std::make_shared<TWebModule>();
  std::promise<void> release_;
  std::shared_future<void> released_ = release_.get_future().share();
  std::atomic<bool> holding_{false};
  bool released_once_ = false;
};

// New connections are taken on a thread of their own and spread over the
// I/O threads in turn: while an action holds the first I/O thread (the one
// that takes the first connection), newcomers are still let in, and the one
// that goes to the other I/O thread is answered at once.
TEST(HttpServer, NewcomersAreTakenWhileAnIoThreadIsHeld) {
  THoldingModule site;
  THttpServerSettings settings = TTestSite::LoopbackSettings();
  settings.IoThreadCount = 2;
  THttpServer server(site.Module(), settings);
  server.Start();
  auto holder = TTestConnection::Plain(server.Port());
  holder->Send("GET /hold HTTP/1.1\r\nHost: x\r\n\r\n");
  ASSERT_TRUE(site.WaitForHolding());

  std::vector<std::unique_ptr<TTestConnection>> newcomers;
  for (int i = 0; i < 2; ++i) {
    newcomers.push_back(TTestConnection::Plain(server.Port()));
    newcomers.back()->Send("GET /now HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  }
  // Answered and closed: the one on the free I/O thread.
  const bool one_answered =
      newcomers[0]->ClosedByServer(2000) || newcomers[1]->ClosedByServer(2000);
  site.Release();
  EXPECT_TRUE(one_answered);
  EXPECT_EQ(holder->ReadResponse().Body, "held");
  holder.reset();
  newcomers.clear();
  server.Stop();
}

// A full server makes room by closing the connection that has waited
// longest for a request, but not one whose request has come and waits for
// its I/O thread to read it (a newcomer, or a kept-alive client asking
// again): those keep their places and are answered, and the next newcomer
// is told 503 instead.
TEST(HttpServer, AConnectionWhoseRequestWaitsUnreadIsNotClosedForRoom) {
  THoldingModule site;
  THttpServerSettings settings = TTestSite::LoopbackSettings();
  settings.IoThreadCount = 1;
  settings.MaxConnections = 3;
  THttpServer server(site.Module(), settings);
  server.Start();
  const std::string now = "GET /now HTTP/1.1\r\nHost: x\r\n\r\n";
  auto kept = TTestConnection::Plain(server.Port());
  kept->Send(now);
  ASSERT_EQ(kept->ReadResponse().Body, "now");  // waits for its next request
  auto holder = TTestConnection::Plain(server.Port());
  holder->Send("GET /hold HTTP/1.1\r\nHost: x\r\n\r\n");
  ASSERT_TRUE(site.WaitForHolding());

  // Their requests come while the I/O thread is held.
  auto newcomer = TTestConnection::Plain(server.Port());
  newcomer->Send(now);
  kept->Send(now);
  for (int i = 0; i < 500 && server.OpenConnections() < 3; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(server.OpenConnections(), 3u);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // The server is full: the next newcomer is refused (once the I/O thread
  // can write it).
  auto next = TTestConnection::Plain(server.Port());
  std::this_thread::sleep_for(std::chrono::milliseconds(50));

  site.Release();
  EXPECT_EQ(holder->ReadResponse().Body, "held");
  EXPECT_EQ(newcomer->ReadResponse().Body, "now");
  EXPECT_EQ(kept->ReadResponse().Body, "now");
  EXPECT_EQ(next->ReadToClose(),
            "HTTP/1.1 503 Service Unavailable\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
}

}  // namespace
}  // namespace web::test
