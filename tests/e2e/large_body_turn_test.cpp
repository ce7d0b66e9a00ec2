// The WebGatewayService program while large request bodies wait for the
// request lock behind a stream of small requests: with one I/O thread that
// serves the small ones, and with one worker that holds the lock.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/live_gateway.h"
#include "tests/support/sanitized_build.h"

namespace kavet::e2e {
namespace {

using Clock = std::chrono::steady_clock;

// One I/O thread that is nearly always in the request section (a stream of
// small refused requests, each parsed under the lock where it was read)
// while large JSON bodies queue for it: whenever a large body's turn comes
// while that thread holds the section, its parse goes to a worker, so the
// thread's other connections are still answered at once. The exact
// interleaving is forced in the section's own tests; here the real program
// meets it again and again under this load. Timed, so it runs alone
// (tests/e2e/CMakeLists.txt).
TEST(LargeBodyTurnTest, AnIoThreadInTheSectionLeavesALargeBodysParseToAWorker) {
  TLiveGatewayOptions options;
  options.Env = {"KAVET_HTTP_IO_THREADS=1", "KAVET_HTTP_WORKERS=2"};
  TLiveGateway gateway(std::move(options));
  ASSERT_GT(gateway.Port(), 0);
  const int port = gateway.Port();

  const std::string refused_small = std::string("POST /login HTTP/1.1\r\nHost: a\r\nappId: ") +
                                    kPortalAppId +
                                    "\r\nContent-Type: text/plain\r\nContent-Length: 1\r\n\r\nx";
  const std::string refused_answer =
      R"({"result":"error","data":{"code":1,"message":"Invalid request content!"}})";
  // A sanitized build reads, parses and masks a body ten times as slowly:
  // it gets a smaller one, still far above what an I/O thread may parse.
  const std::string padding(test_support::kSanitized ? 2 << 20 : 20 << 20, 'a');
  const std::string large_body =
      R"({"dbAlias":2,"userName":"ivan.petrov","paswd":"wrong","pad":")" + padding + R"("})";
  const std::string large =
      std::string("POST /login HTTP/1.1\r\nHost: a\r\nappId: ") + kPortalAppId +
      "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(large_body.size()) +
      "\r\n\r\n" + large_body;

  std::atomic<bool> done{false};
  std::atomic<int> refusals{0};
  std::vector<std::thread> load;
  for (int i = 0; i < 3; ++i) {
    load.emplace_back([&] {
      std::string batch;
      for (int k = 0; k < 16; ++k) batch += refused_small;
      try {
        while (!done.load()) {
          // A connection per batch: a kept one is closed after its 1,000th request.
          auto connection = web::test::TTestConnection::Plain(port);
          connection->Send(batch);
          for (int k = 0; k < 16; ++k) {
            if (connection->ReadResponse().Body == refused_answer) ++refusals;
          }
        }
      } catch (const std::exception& e) {
        ADD_FAILURE() << "a refused request got no answer: " << e.what();
      }
    });
  }
  std::vector<int> large_statuses;
  std::thread senders([&] {
    std::vector<std::thread> each;
    std::mutex statuses_mutex;
    for (int i = 0; i < 2; ++i) {
      each.emplace_back([&] {
        for (int k = 0; k < 2; ++k) {
          int status = 0;
          try {
            auto connection = web::test::TTestConnection::Plain(port);
            connection->Send(large);
            status = connection->ReadResponse().Status;
          } catch (const std::exception& e) {
            ADD_FAILURE() << "a large body got no answer: " << e.what();
          }
          std::lock_guard lock(statuses_mutex);
          large_statuses.push_back(status);
        }
      });
    }
    for (auto& thread : each) thread.join();
    done.store(true);
  });

  // The probes, on the one I/O thread, while the large bodies come and go.
  Clock::duration slowest{};
  int probes = 0;
  while (!done.load()) {
    const auto started = Clock::now();
    const auto response = gateway.Send("GET", "/");
    slowest = std::max(slowest, Clock::now() - started);
    EXPECT_EQ(response.Status, 400);
    ++probes;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  senders.join();
  for (auto& thread : load) thread.join();

  EXPECT_EQ(large_statuses.size(), 4u);
  for (int status : large_statuses) EXPECT_NE(status, 500);
  EXPECT_GT(refusals.load(), 0);
  EXPECT_GT(probes, 0);
  EXPECT_LT(slowest, test_support::kSanitized ? std::chrono::milliseconds(1000)
                                              : std::chrono::milliseconds(100))
      << "the slowest of " << probes << " answers to GET /";
  EXPECT_EQ(gateway.Stop(), 0) << gateway.GatewayStderr();
}

// One worker, which holds the lock and runs its queue without pause while
// 64 kept-alive clients ask for the salary date: a large body joins that
// queue in its turn, like any request, rather than wait for the worker to
// find the queue empty, so it is answered within moments.
TEST(LargeBodyTurnTest, WithOneWorkerALargeBodyWaitsOnlyForTheRequestsBeforeIt) {
  TLiveGatewayOptions options;
  options.Env = {"KAVET_HTTP_WORKERS=1"};
  TLiveGateway gateway(std::move(options));
  ASSERT_GT(gateway.Port(), 0);
  const int port = gateway.Port();
  ASSERT_EQ(gateway.Send("GET", "/salarydate?dbAlias=1").Status, 200);

  const std::string salary_date =
      std::string("GET /salarydate?dbAlias=1 HTTP/1.1\r\nHost: a\r\nappId: ") + kPortalAppId +
      "\r\n\r\n";
  std::atomic<bool> done{false};
  std::atomic<int> answered{0};
  std::vector<std::thread> kept;
  for (int i = 0; i < 64; ++i) {
    kept.emplace_back([&] {
      try {
        auto connection = web::test::TTestConnection::Plain(port);
        while (!done.load()) {
          connection->Send(salary_date);
          const auto answer = connection->ReadResponse();
          if (answer.Status != 200) ADD_FAILURE() << answer.Head;
          ++answered;
          // A kept connection is closed after its 1,000th request.
          if (answer.Header("Connection") == "close")
            connection = web::test::TTestConnection::Plain(port);
        }
      } catch (const std::exception& e) {
        ADD_FAILURE() << "a kept client got no answer: " << e.what();
      }
    });
  }
  while (answered.load() < 640) std::this_thread::sleep_for(std::chrono::milliseconds(5));

  const std::string body = R"({"dbAlias":2,"userName":"ivan.petrov","paswd":"wrong","pad":")" +
                           std::string(100 * 1024, 'a') + R"("})";
  const std::string login =
      std::string("POST /login HTTP/1.1\r\nHost: a\r\nappId: ") + kPortalAppId +
      "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
      "\r\n\r\n" + body;
  const auto bound = test_support::kSanitized ? std::chrono::seconds(3) : std::chrono::seconds(1);
  for (int i = 0; i < 5; ++i) {
    const int before = answered.load();
    const auto started = Clock::now();
    auto connection = web::test::TTestConnection::Plain(port);
    connection->Send(login);
    const auto answer = connection->ReadResponse();
    const auto took = Clock::now() - started;
    EXPECT_NE(answer.Status, 0);
    EXPECT_NE(answer.Status, 500);
    EXPECT_LT(took, bound) << "login " << i << " waited "
                           << std::chrono::duration_cast<std::chrono::milliseconds>(took).count()
                           << " ms while " << answered.load() - before
                           << " small requests were answered";
  }
  done.store(true);
  for (auto& thread : kept) thread.join();
  EXPECT_EQ(gateway.Stop(), 0) << gateway.GatewayStderr();
}

}  // namespace
}  // namespace kavet::e2e
