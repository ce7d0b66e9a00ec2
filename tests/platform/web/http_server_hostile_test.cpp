// Clients that try to starve, exhaust or confuse the server, each run while a
// legitimate client goes on asking: the legitimate one must keep getting its
// answers quickly, and the server's memory must stay where it was.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "platform/rtl/format.h"
#include "platform/web/http_server.h"
#include "tests/platform/web/test_connection.h"
#include "tests/platform/web/test_site.h"
#include "tests/support/sanitized_build.h"

namespace web::test {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

using test_support::kSanitized;

// Resident memory of this process (the server runs in it), in KiB.
long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

class HostileClientTest : public ::testing::Test {
 protected:
  void StartServer(THttpServerSettings settings) {
    server_ = std::make_unique<THttpServer>(site_.Module(), settings);
    server_->Start();
  }

  static THttpServerSettings Settings() {
    THttpServerSettings settings = TTestSite::LoopbackSettings();
    settings.HeaderTimeoutSec = 1;
    settings.BodyTimeoutSec = 1;
    return settings;
  }

  std::unique_ptr<TTestConnection> Connect() { return TTestConnection::Plain(server_->Port()); }

  // One legitimate request on a connection of its own; its time to answer.
  milliseconds LegitimateRequest() {
    const auto start = Clock::now();
    auto connection = Connect();
    connection->Send("GET /echo?legit=1 HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(connection->ReadResponse().Status, 200);
    return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
  }

  // Asks every 100 ms while `attack` runs; the slowest answer.
  template <class Attack>
  milliseconds SlowestAnswerDuring(Attack attack) {
    std::atomic<bool> done{false};
    milliseconds slowest{0};
    std::thread legit([&] {
      while (!done) {
        slowest = std::max(slowest, LegitimateRequest());
        std::this_thread::sleep_for(milliseconds(100));
      }
    });
    attack();
    done = true;
    legit.join();
    return slowest;
  }

  // A byte every 200 ms from each connection: never finishing, never quite
  // idle; until the server has closed every one of them (5 s at most).
  static void TrickleUntilClosed(std::vector<std::unique_ptr<TTestConnection>>& slow) {
    const auto give_up = Clock::now() + std::chrono::seconds(5);
    size_t open = slow.size();
    while (open > 0 && Clock::now() < give_up) {
      open = 0;
      for (auto& connection : slow) {
        if (connection && !connection->TrySend("x")) connection.reset();
        if (connection && connection->ClosedByServer(0)) connection.reset();
        if (connection) ++open;
      }
      std::this_thread::sleep_for(milliseconds(200));
    }
    EXPECT_EQ(open, 0u) << "slow clients still connected";
  }

  void ExpectMemoryBackNear(long before_kib, const char* what) {
    if (kSanitized) return;  // sanitizers keep freed memory on purpose
    EXPECT_LT(ResidentKiB() - before_kib, 16 * 1024) << what;
  }

  TTestSite site_;
  std::unique_ptr<THttpServer> server_;
};

TEST_F(HostileClientTest, SlowHeadersAndSlowBodiesAreCutOffWhileOthersAreServed) {
  StartServer(Settings());
  const long before = ResidentKiB();
  std::vector<std::unique_ptr<TTestConnection>> slow;
  for (int i = 0; i < 64; ++i) {
    slow.push_back(Connect());
    slow.back()->Send("GET /echo HTTP/1.1\r\nHo");
  }
  for (int i = 0; i < 64; ++i) {
    slow.push_back(Connect());
    slow.back()->Send("POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\n{");
  }
  milliseconds slowest = SlowestAnswerDuring([&] { TrickleUntilClosed(slow); });
  EXPECT_LT(slowest, milliseconds(kSanitized ? 2000 : 500));
  EXPECT_TRUE(site_.Requests().size() >= 3);
  for (const auto& request : site_.Requests()) EXPECT_EQ(request.Query(), "legit=1");
  ExpectMemoryBackNear(before, "after slow clients");
}

// A client that trickles its next request on a keep-alive connection right
// after an answer must not keep a worker, and is cut off like any slow client.
TEST_F(HostileClientTest, ATrickledNextRequestOnAKeepAliveConnectionHoldsNoWorker) {
  THttpServerSettings settings = Settings();
  settings.WorkerCount = 2;
  StartServer(settings);
  std::vector<std::unique_ptr<TTestConnection>> slow;
  for (int i = 0; i < 32; ++i) {
    slow.push_back(Connect());
    slow.back()->Send("GET /echo?first=1 HTTP/1.1\r\nHost: x\r\n\r\nGET /echo HTTP/1.1\r\nHo");
    EXPECT_EQ(slow.back()->ReadResponse().Status, 200);
  }
  milliseconds slowest = SlowestAnswerDuring([&] { TrickleUntilClosed(slow); });
  EXPECT_LT(slowest, milliseconds(kSanitized ? 2000 : 500));
  for (const auto& request : site_.Requests()) {
    EXPECT_TRUE(request.Query() == "first=1" || request.Query() == "legit=1") << request.Query();
  }
}

TEST_F(HostileClientTest, IdleConnectionsHoldNoWorkerAndAreClosedAfterTheirDeadline) {
  // Long enough for all of them to be open at once even under a sanitizer
  // on two cores, where 2,000 connections take several seconds.
  THttpServerSettings settings = Settings();
  settings.HeaderTimeoutSec = kSanitized ? 12 : 3;
  settings.FirstByteTimeoutSec = settings.HeaderTimeoutSec;
  StartServer(settings);
  rlimit files{};
  getrlimit(RLIMIT_NOFILE, &files);
  // Both ends of every connection live in this process.
  const size_t count = std::min<size_t>(2000, (files.rlim_cur - 200) / 2);
  const long before = ResidentKiB();
  std::vector<std::unique_ptr<TTestConnection>> idle;
  for (size_t i = 0; i < count; ++i) idle.push_back(Connect());

  milliseconds slowest =
      SlowestAnswerDuring([] { std::this_thread::sleep_for(milliseconds(500)); });
  EXPECT_LT(slowest, milliseconds(kSanitized ? 2000 : 500));
  EXPECT_GE(server_->OpenConnections(), count);

  // Within the first-byte deadline of their start, every one of them is
  // closed.
  const auto give_up = Clock::now() + std::chrono::seconds(settings.HeaderTimeoutSec + 2);
  while (server_->OpenConnections() > 0 && Clock::now() < give_up) {
    std::this_thread::sleep_for(milliseconds(50));
  }
  EXPECT_EQ(server_->OpenConnections(), 0u);
  EXPECT_TRUE(idle.front()->ClosedByServer(1000));
  idle.clear();
  ExpectMemoryBackNear(before, "after idle clients");
}

// At the limit, the connection that has waited longest for a whole request
// head makes room for a new one: one that has sent nothing, one kept alive
// after an answer, or one whose head has come in part, however recently its
// last byte came. A connection whose head is whole (its body under way, or
// its request served) is never closed, and when all are so the new one is
// told 503.
TEST_F(HostileClientTest, AtTheLimitTheLongestWaitingConnectionMakesRoom) {
  THttpServerSettings settings = Settings();
  settings.MaxConnections = 4;
  // No deadline may close a connection while the test runs.
  settings.FirstByteTimeoutSec = 30;
  settings.HeaderTimeoutSec = 30;
  settings.BodyTimeoutSec = 30;
  settings.KeepAliveTimeoutSec = 30;
  StartServer(settings);
  auto wait_for_open = [&](size_t count) {
    const auto give_up = Clock::now() + std::chrono::seconds(5);
    while (server_->OpenConnections() != count && Clock::now() < give_up) {
      std::this_thread::sleep_for(milliseconds(5));
    }
    EXPECT_EQ(server_->OpenConnections(), count);
  };
  // Time for the server to read what a client has just sent.
  const milliseconds settle(kSanitized ? 1000 : 200);
  // One in the middle of its head, one that has sent nothing, one kept alive
  // after an answer, and one more that has sent nothing.
  std::vector<std::unique_ptr<TTestConnection>> held;
  held.push_back(Connect());
  held.back()->Send("GET /echo HTTP/1.1\r\nHo");
  wait_for_open(1);
  held.push_back(Connect());
  wait_for_open(2);
  held.push_back(Connect());
  held.back()->Send("GET /echo HTTP/1.1\r\nHost: x\r\n\r\n");
  EXPECT_EQ(held.back()->ReadResponse().Status, 200);
  // The server waits again once the answer is out, which the client may see
  // first.
  std::this_thread::sleep_for(settle);
  held.push_back(Connect());
  wait_for_open(4);
  // A byte more does not make the first one younger.
  held[0]->Send("s");
  std::this_thread::sleep_for(settle);

  // Each newcomer is served; the waiting ones go, oldest first, and each
  // place is taken by a connection whose head is whole and body under way.
  const std::string busy = "POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: 4\r\n\r\nab";
  for (size_t gone = 0; gone < held.size(); ++gone) {
    auto newcomer = Connect();
    newcomer->Send("GET /echo?new=1 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(newcomer->ReadResponse().Status, 200) << gone;
    EXPECT_TRUE(held[gone]->ClosedByServer(2000)) << gone;
    for (size_t later = gone + 1; later < held.size(); ++later) {
      EXPECT_FALSE(held[later]->ClosedByServer(0)) << gone << " " << later;
    }
    newcomer->ReadToClose();
    wait_for_open(held.size() - 1);
    held[gone] = Connect();
    held[gone]->Send(busy);
    wait_for_open(held.size());
  }

  // All four have a whole head (once the server has read what the last one
  // sent): the next one is refused.
  std::this_thread::sleep_for(settle);
  auto refused = Connect();
  EXPECT_EQ(refused->ReadToClose(),
            "HTTP/1.1 503 Service Unavailable\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
  // The requests under way go on undisturbed.
  for (auto& connection : held) {
    connection->Send("cd");
    EXPECT_EQ(connection->ReadResponse().Status, 200);
  }
}

// A connection that sends nothing is closed after the first-byte deadline,
// well before the header deadline.
TEST_F(HostileClientTest, ASilentConnectionMeetsTheFirstByteDeadline) {
  THttpServerSettings settings = Settings();
  settings.HeaderTimeoutSec = 10;
  settings.FirstByteTimeoutSec = 1;
  StartServer(settings);
  auto silent = Connect();
  auto started = Connect();
  started->Send("GET /echo HTTP/1.1\r\n");
  const auto start = Clock::now();
  EXPECT_TRUE(silent->ClosedByServer(5000));
  EXPECT_LT(Clock::now() - start, milliseconds(3000));
  // One that has begun its request has the header deadline.
  EXPECT_FALSE(started->ClosedByServer(0));
  started->Send("Host: x\r\n\r\n");
  EXPECT_EQ(started->ReadResponse().Status, 200);
}

TEST_F(HostileClientTest, OversizedHeadsAreRefusedWithTheirStatus) {
  StartServer(Settings());
  const long before = ResidentKiB();
  std::string many_lines = "GET /echo HTTP/1.1\r\nHost: x\r\n";
  for (int i = 0; i < 10000; ++i) many_lines += "X-" + std::to_string(i) + ": 1\r\n";
  many_lines += "\r\n";
  std::string hundred_and_one = "GET /echo HTTP/1.1\r\n";
  for (int i = 0; i < 101; ++i) hundred_and_one += "A: 1\r\n";
  hundred_and_one += "\r\n";
  struct Case {
    const char* name;
    std::string request;
    int status;
  } cases[] = {
      {"10,000 header lines", many_lines, 431},
      {"101 header lines", hundred_and_one, 431},
      {"one huge header", "GET /echo HTTP/1.1\r\nX: " + std::string(20000, 'a') + "\r\n\r\n", 431},
      {"target past its limit", "GET /" + std::string(9000, 'p') + " HTTP/1.1\r\n\r\n", 414},
      {"request line past the header limit",
       "GET /" + std::string(40000, 'p') + " HTTP/1.1\r\n\r\n", 414},
      {"garbage", "\x16\x03\x01\x02\x00\x01\r\n\r\n", 400},
      {"both length and chunks",
       "POST /echo HTTP/1.1\r\nContent-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
       400},
  };
  milliseconds slowest = SlowestAnswerDuring([&] {
    for (int round = 0; round < 5; ++round) {
      for (const auto& c : cases) {
        auto connection = Connect();
        connection->TrySend(c.request);
        const std::string answer = connection->ReadToClose();
        EXPECT_EQ(answer.substr(0, 12), "HTTP/1.1 " + std::to_string(c.status)) << c.name;
      }
    }
  });
  EXPECT_LT(slowest, milliseconds(kSanitized ? 2000 : 500));
  for (const auto& request : site_.Requests()) EXPECT_EQ(request.Query(), "legit=1");
  ExpectMemoryBackNear(before, "after oversized heads");
}

TEST_F(HostileClientTest, PipelinedRequestsAreAllAnsweredInOrder) {
  StartServer(Settings());
  auto connection = Connect();
  std::string burst;
  for (int i = 0; i < 50; ++i) {
    burst += "POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(i) + "\r\n\r\n" +
             std::string(static_cast<size_t>(i), 'b');
  }
  connection->Send(burst);  // in as few segments as the system makes of it
  for (int i = 0; i < 50; ++i) {
    TRawResponse response = connection->ReadResponse();
    EXPECT_EQ(response.Status, 200) << i;
    EXPECT_EQ(response.Body, "{\"got\":" + std::to_string(i) + "}") << i;
  }
  EXPECT_EQ(site_.Requests().size(), 50u);
}

TEST_F(HostileClientTest, ACompressionBombIsStoppedAtTheLimit) {
  THttpServerSettings settings = Settings();
  settings.MaxRequestSize = 1024 * 1024;
  StartServer(settings);
  // 256 MiB of zeros, compressed to about a quarter of a megabyte as it is made.
  z_stream z{};
  // Run-length matching: the best ratio zlib can give, made quickly.
  ASSERT_EQ(deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 15, 8, Z_RLE), Z_OK);
  std::string zeros(1024 * 1024, '\0'), bomb, chunk(64 * 1024, '\0');
  for (int i = 0; i < 256; ++i) {
    z.next_in = reinterpret_cast<Bytef*>(zeros.data());
    z.avail_in = static_cast<uInt>(zeros.size());
    do {
      z.next_out = reinterpret_cast<Bytef*>(chunk.data());
      z.avail_out = static_cast<uInt>(chunk.size());
      deflate(&z, i == 255 ? Z_FINISH : Z_NO_FLUSH);
      bomb.append(chunk.data(), chunk.size() - z.avail_out);
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  ASSERT_LT(bomb.size(), settings.MaxRequestSize);

  const long before = ResidentKiB();
  const auto start = Clock::now();
  auto connection = Connect();
  connection->TrySend(
      "POST /echo HTTP/1.1\r\nHost: x\r\nContent-Encoding: deflate\r\n"
      "Content-Length: " +
      std::to_string(bomb.size()) + "\r\n\r\n" + bomb);
  EXPECT_EQ(connection->ReadResponse().Status, 413);
  EXPECT_LT(Clock::now() - start, milliseconds(kSanitized ? 5000 : 1000));
  EXPECT_EQ(site_.Requests().size(), 0u);
  ExpectMemoryBackNear(before, "after the bomb");
}

TEST_F(HostileClientTest, BodiesAreDecodedByAnyKnownCharsetAndAnUnknownOneIsRefused) {
  StartServer(Settings());
  // "Живко" in KOI8-R and in UTF-16LE.
  const std::string koi8 = "{\"n\":\"\xF6\xC9\xD7\xCB\xCF\"}";
  const std::string utf16("{\0\"\0n\0\"\0:\0\"\0\x16\x04\x38\x04\x32\x04\x3A\x04\x3E\x04\"\0}\0",
                          26);
  struct Case {
    const char* charset;
    std::string body;
  } cases[] = {{"koi8-r", koi8}, {"KOI8-R", koi8}, {"\"utf-16le\"", utf16}};
  for (const auto& c : cases) {
    auto connection = Connect();
    connection->Send(rtl::Format("POST /echo HTTP/1.1\r\nHost: x\r\n"
                                 "Content-Type: application/json; charset=%s\r\n"
                                 "Content-Length: %d\r\n\r\n",
                                 c.charset, static_cast<int>(c.body.size())) +
                     c.body);
    EXPECT_EQ(connection->ReadResponse().Status, 200) << c.charset;
    EXPECT_EQ(site_.Requests().back().Content(), "{\"n\":\"Живко\"}") << c.charset;
  }

  const size_t seen = site_.Requests().size();
  for (const char* charset : {"x-no-such-charset", "utf-8//TRANSLIT"}) {
    auto connection = Connect();
    connection->Send(
        rtl::Format("POST /echo HTTP/1.1\r\nHost: x\r\n"
                    "Content-Type: application/json; charset=%s\r\n"
                    "Content-Length: 2\r\n\r\n{}",
                    charset));
    TRawResponse refused = connection->ReadResponse();
    EXPECT_EQ(refused.Status, 400) << charset;
    EXPECT_EQ(refused.Body, rtl::Format("Unsupported charset \"%s\"!", charset));
    // The refusal is the module's answer: the connection goes on.
    connection->Send("GET /echo HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(connection->ReadResponse().Status, 200) << charset;
  }
  EXPECT_EQ(site_.Requests().size(), seen + 2);  // only the two GETs
}

}  // namespace
}  // namespace web::test
