// The WebGatewayService program takes new connections whatever its event
// loops are doing: a newcomer is answered while kept-alive clients keep the
// loops busy and a stream of clients connect, ask and leave; and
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
#include "tests/e2e/client_load.h"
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

// How long a newcomer may wait for its answer under load, its connection
// included: well past a SYN that a full listen queue dropped twice (sent
// again after 1 s, then after 2 s more); a sanitized gateway gets twice as
// long.
constexpr std::chrono::seconds kAnswerWithin{kSanitized ? 20 : 10};

// 64 kept-alive clients asking for the version, and 16 threads that each
// connect, ask for the salary date and close at once: while they run, a
// newcomer asking every 100 ms is answered every time, and the clients
// already there go on being served.
TEST(NewConnectionsTest, ANewcomerIsAnsweredWhileKeptAndPassingClientsLoadTheGateway) {
  TLiveGateway gateway;
  ASSERT_GT(gateway.Port(), 0);
  const int port = gateway.Port();
  ASSERT_EQ(gateway.Send("GET", "/salarydate?dbAlias=1").Status, 200);

  TLoad kept(64);
  TLoad passing(16);
  // A kept client's round is one more request on its thread's connection.
  // The gateway closes a connection after its 1,000th request, and may close
  // one waiting between two requests to make room when it is full: the
  // client connects again. Any answer but the early one is a failure.
  kept.Start(200000, [port] {
    thread_local std::unique_ptr<web::test::TTestConnection> connection;
    web::test::TRawResponse answer;
    try {
      if (!connection) connection = web::test::TTestConnection::Plain(port);
      connection->Send("GET /version?dbAlias=1 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
      answer = connection->ReadResponse();
    } catch (const std::exception&) {
      connection.reset();
      return false;
    }
    if (answer.Header("Connection") == "close") connection.reset();
    if (answer.Status != 400) {
      throw std::runtime_error("not the early answer: " + answer.Head);
    }
    return true;
  });
  // They neither wait for an answer nor care whether the request got there;
  // only a connection refused or not taken within a newcomer's bound fails.
  passing.Start(20000, [port] {
    web::test::TTestConnection::Plain(port, static_cast<int>(kAnswerWithin.count()))
        ->TrySend(SalaryDateRequest());
    return true;
  });

  // The newcomers come once every client is in.
  const auto load_deadline = Clock::now() + 30s;
  while ((kept.FewestServed() == 0 || passing.Served() == 0) && Clock::now() < load_deadline) {
    std::this_thread::sleep_for(10ms);
  }
  ASSERT_GT(kept.FewestServed(), 0) << "a kept client was never answered";
  ASSERT_GT(passing.Served(), 0) << "no passing client got in";

  const int kept_before = kept.Served();
  const int passed_before = passing.Served();
  int probes = 0;
  const auto until = Clock::now() + 4s;
  while (Clock::now() < until) {
    const TTimedAnswer probe = GetAndWait(port, "/", kAnswerWithin);
    EXPECT_EQ(probe.Answer.Status, 400) << "after " << probe.Took.count() << " ms";
    EXPECT_EQ(probe.Answer.Body, Error(1, "Bad Request!"));
    EXPECT_LT(probe.Took, kAnswerWithin);
    ++probes;
    std::this_thread::sleep_for(100ms);
  }
  const int kept_after = kept.Served();
  const int passed_after = passing.Served();
  passing.Stop();
  kept.Stop();
  EXPECT_GT(probes, 0);
  EXPECT_GT(kept_after, kept_before) << "the kept clients were not answered meanwhile";
  EXPECT_GT(passed_after, passed_before) << "the passing clients were not let in meanwhile";
  EXPECT_EQ(passing.Failures(), 0) << passing.FirstFailure();
  EXPECT_EQ(kept.Failures(), 0) << kept.FirstFailure();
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
