// The WebGatewayService program takes new connections whatever its event
// loops are doing: a newcomer is answered at once while kept-alive clients
// keep the loops busy and a stream of clients connect, ask and leave; and
// the requests of clients that left while they waited for the request lock
// hold no place against a newcomer when the server is full.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/dbx/dbx_server.h"
#include "tests/e2e/golden_envelopes.h"
#include "tests/e2e/hold_gate.h"
#include "tests/e2e/live_gateway.h"
#include "tests/e2e/waiting_client.h"
#include "tests/support/sanitized_build.h"

namespace kavet::e2e {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using test_support::kSanitized;

constexpr const char* kSalaryDate = "TKavetServerMethods.GetKavetSalaryDate";

std::string SalaryDateRequest() {
  return std::string("GET /salarydate?dbAlias=1 HTTP/1.1\r\nHost: 127.0.0.1\r\nappId: ") +
         kPortalAppId + "\r\n\r\n";
}

// Threads that run a client loop until told to stop, each for at most a
// bounded number of rounds; joined when this goes.
class TLoad {
 public:
  ~TLoad() { Stop(); }

  template <class Round>
  void Start(int Threads, int MaxRounds, Round round) {
    for (int i = 0; i < Threads; ++i) {
      threads_.emplace_back([this, MaxRounds, round] {
        for (int n = 0; n < MaxRounds && !stop_; ++n) {
          try {
            round();
            ++rounds_;
          } catch (const std::exception&) {
            ++failures_;
          }
        }
      });
    }
  }
  void Stop() {
    stop_ = true;
    for (auto& thread : threads_) {
      if (thread.joinable()) thread.join();
    }
  }
  int Rounds() const { return rounds_; }
  int Failures() const { return failures_; }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<int> rounds_{0};
  std::atomic<int> failures_{0};
  std::vector<std::thread> threads_;
};

// 64 kept-alive clients asking for the version, and 16 threads that each
// connect, ask for the salary date and close at once: a newcomer asking
// every 100 ms is answered within a generous bound every time.
TEST(NewConnectionsTest, ANewcomerIsAnsweredWhileKeptAndPassingClientsLoadTheGateway) {
  TLiveGateway gateway;
  ASSERT_GT(gateway.Port(), 0);
  const int port = gateway.Port();
  ASSERT_EQ(gateway.Send("GET", "/salarydate?dbAlias=1").Status, 200);

  TLoad kept;
  TLoad passing;
  // A kept client's round is one more request on its thread's connection.
  // The gateway closes a connection after its 1,000th request, and may close
  // one waiting between two requests to make room when it is full: the
  // client connects again.
  kept.Start(64, 200000, [port] {
    thread_local std::unique_ptr<web::test::TTestConnection> connection;
    if (!connection) connection = web::test::TTestConnection::Plain(port);
    web::test::TRawResponse answer;
    try {
      connection->Send("GET /version?dbAlias=1 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
      answer = connection->ReadResponse();
    } catch (const std::exception&) {
      connection.reset();
      throw;
    }
    if (answer.Header("Connection") == "close") connection.reset();
    if (answer.Status != 400) throw std::runtime_error("not the early answer");
  });
  // They neither wait for an answer nor care whether the request got there.
  passing.Start(16, 20000,
                [port] { web::test::TTestConnection::Plain(port)->TrySend(SalaryDateRequest()); });

  std::vector<std::chrono::milliseconds> took;
  const auto until = Clock::now() + 4s;
  while (Clock::now() < until) {
    const TTimedAnswer probe = GetAndWait(port, "/", 10s);
    EXPECT_EQ(probe.Answer.Status, 400);
    EXPECT_EQ(probe.Answer.Body, Error(1, "Bad Request!"));
    took.push_back(probe.Took);
    std::this_thread::sleep_for(100ms);
  }
  const int passed = passing.Rounds();
  const int asked = kept.Rounds();
  passing.Stop();
  kept.Stop();
  EXPECT_GT(passed, 100) << "the passing clients were not let in";
  EXPECT_EQ(passing.Failures(), 0);
  EXPECT_GT(asked, 64 * 10) << "the kept clients were not answered";
  ASSERT_FALSE(took.empty());
  const auto slowest = *std::max_element(took.begin(), took.end());
  EXPECT_LT(slowest, kSanitized ? 5s : 2s) << took.size() << " probes";
}

// More clients than the gateway takes (4,096 connections) send a request
// that waits behind a frozen server call and leave: a newcomer is still
// served, and none of the requests of those who left reaches the server.
TEST(NewConnectionsTest, RequestsOfClientsThatLeftWhileQueuedHoldNoPlace) {
  TLiveGateway gateway;
  ASSERT_GT(gateway.Port(), 0);
  ASSERT_EQ(gateway.Send("GET", "/salarydate?dbAlias=1").Status, 200);
  THoldGate frozen;
  gateway.Simulator().SetMethod(kSalaryDate, [&frozen](dbx::TServerCall& Call) {
    frozen.Pass();
    Call.Out(0).SetDateTime(45382.0);
  });
  THeldClients held(frozen);
  std::atomic<int> held_status{0};
  held.Start([&] {
    try {
      auto connection = web::test::TTestConnection::Plain(gateway.Port());
      connection->Send(SalaryDateRequest());
      held_status = connection->ReadResponse().Status;
    } catch (const std::exception&) {
      // No answer: the status stays 0.
    }
  });
  ASSERT_TRUE(frozen.WaitForComers(1));

  constexpr int kLeaving = 4200;
  for (int i = 0; i < kLeaving; ++i) {
    web::test::TTestConnection::Plain(gateway.Port())->Send(SalaryDateRequest());
  }
  // Let the gateway read what the last of them sent.
  std::this_thread::sleep_for(kSanitized ? 2s : 300ms);
  const TTimedAnswer newcomer = GetAndWait(gateway.Port(), "/", 10s);
  EXPECT_EQ(newcomer.Answer.Status, 400) << newcomer.Answer.Head;
  EXPECT_EQ(newcomer.Answer.Body, Error(1, "Bad Request!"));

  held.OpenAndJoin();
  EXPECT_EQ(held_status.load(), 200);
  EXPECT_EQ(frozen.Comers(), 1) << "a request of a client that left reached the server";
  EXPECT_EQ(gateway.Stop(), 0) << gateway.GatewayStderr();
}

}  // namespace
}  // namespace kavet::e2e
