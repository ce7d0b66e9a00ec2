// The WebGatewayService program while a server call hangs: the request in
// the call holds the request lock and the requests behind it wait for their
// turn, but answers that never reach the lock (the default route's 400, a
// missing path id's 404, a refused charset) go out at once, and the waiting
// requests are answered one after the other once the call returns. A
// queued request whose client has gone makes no server call, and a stop
// ends within its grace period whatever the hung call does, after every
// request it has read is answered.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/dbx/dbx_server.h"
#include "tests/e2e/descriptors.h"
#include "tests/e2e/hold_gate.h"
#include "tests/e2e/live_gateway.h"
#include "tests/support/sanitized_build.h"

namespace kavet::e2e {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWaiting = 8;

constexpr const char* kSalaryDateAnswer = R"({"result":"success","data":"2024-03-31"})";

// A slower build gets more time for what must be prompt.
std::chrono::milliseconds Prompt(int Milliseconds) {
  return std::chrono::milliseconds(test_support::kSanitized ? Milliseconds * 10 : Milliseconds);
}

// A gateway over a simulator whose salary date call is held at a gate, and
// the clients whose requests wait behind it.
class FrozenCallTest : public ::testing::Test {
 protected:
  explicit FrozenCallTest(TLiveGatewayOptions Options = {}) : gateway_(std::move(Options)) {}

  void SetUp() override {
    ASSERT_GT(gateway_.Port(), 0);
    // Connects and logs in, so that every later request makes one call.
    ASSERT_EQ(gateway_.Send("GET", "/salarydate?dbAlias=1").Status, 200);
    gateway_.Simulator().SetMethod(kSalaryDate, [this](dbx::TServerCall& Call) {
      frozen_.Pass();
      Call.Out(0).SetDateTime(45382.0);
    });
  }

  // A client that sends the salary date request and records what it is
  // answered: the status and body, or "closed" when the connection ended
  // without an answer.
  void StartClient() {
    clients_.Start([this] {
      std::string outcome = "closed";
      try {
        auto connection = web::test::TTestConnection::Plain(gateway_.Port());
        connection->Send(SalaryDateRequest());
        const auto response = connection->ReadResponse();
        outcome = std::to_string(response.Status) + " " + response.Body;
      } catch (const std::exception&) {
        // Closed without an answer, or no answer in time.
      }
      std::lock_guard lock(outcomes_mutex_);
      outcomes_.push_back(outcome);
    });
  }

  // One request in the frozen call and Waiting behind it, read by the
  // gateway and queued for the lock.
  void FreezeWithWaiting(int Waiting) {
    StartClient();
    ASSERT_TRUE(frozen_.WaitForComers(1));
    for (int i = 0; i < Waiting; ++i) StartClient();
    ASSERT_TRUE(GatewayHasReadAll(gateway_.Port())) << "the waiting requests were not read";
    // Read, and still no call of theirs at the simulator: they wait for the lock.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(frozen_.Comers(), 1);
  }

  std::vector<std::string> Outcomes() {
    std::lock_guard lock(outcomes_mutex_);
    return outcomes_;
  }

  TLiveGateway gateway_;
  THoldGate frozen_;
  THeldClients clients_{frozen_};
  std::mutex outcomes_mutex_;
  std::vector<std::string> outcomes_;
};

using LockIsolationTest = FrozenCallTest;

TEST_F(LockIsolationTest, AnswersOutsideTheLockGoOutWhileAServerCallHangs) {
  FreezeWithWaiting(kWaiting);

  struct Case {
    const char* name;
    const char* method;
    const char* target;
    std::string body;
    THeaderList headers;
    int status;
    std::string answer;
  } cases[] = {
      {"the default route",
       "GET",
       "/",
       "",
       {},
       400,
       R"({"result":"error","data":{"code":1,"message":"Bad Request!"}})"},
      {"a missing path id",
       "GET",
       "/employees//basedata?dbAlias=1",
       "",
       {},
       404,
       R"({"result":"error","data":{"code":12,"message":"\u041D\u0435\u0432\u0430\u043B\u0438)"
       R"(\u0434\u0435\u043D \u0438\u0434\u0435\u043D\u0442\u0438\u0444\u0438\u043A\u0430)"
       R"(\u0442\u043E\u0440 PrimaryId!"}})"},
      {"a refused charset",
       "POST",
       "/login",
       "{}",
       {{"Content-Type", "application/json; charset=no-such-charset"}},
       400,
       R"({"result":"error","data":{"code":1,"message":"Unsupported charset \"no-such-charset\"!"}})"},
  };
  for (int round = 0; round < 3; ++round) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", round " + std::to_string(round));
      const auto started = Clock::now();
      web::test::TRawResponse response;
      try {
        response = gateway_.Send(c.method, c.target, c.body, c.headers);
      } catch (const std::exception& e) {
        ADD_FAILURE() << "no answer: " << e.what();
      }
      const auto took =
          std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
      EXPECT_EQ(response.Status, c.status);
      EXPECT_EQ(response.Body, c.answer);
      EXPECT_LT(took, Prompt(100));
    }
  }
  EXPECT_EQ(frozen_.Comers(), 1) << "the waiting requests stay out of the lock";

  clients_.OpenAndJoin();
  EXPECT_EQ(Outcomes(),
            std::vector<std::string>(1 + kWaiting, std::string("200 ") + kSalaryDateAnswer));
  EXPECT_EQ(frozen_.Comers(), 1 + kWaiting);
  EXPECT_EQ(frozen_.MostInside(), 1);
  EXPECT_EQ(gateway_.Stop(), 0) << gateway_.GatewayStderr();
}

// Clients that give up while their requests wait behind a call that runs
// long: when the call returns, only the requests of those still there
// reach the server. (A client that shuts its sending side while its wait is
// still short is served: it may be one that only half-closed.)
TEST_F(LockIsolationTest, ARequestWhoseClientHasGoneMakesNoServerCall) {
  FreezeWithWaiting(0);
  std::vector<std::unique_ptr<web::test::TTestConnection>> gone;
  for (int i = 0; i < 4; ++i) {
    gone.push_back(web::test::TTestConnection::Plain(gateway_.Port()));
    gone.back()->Send(SalaryDateRequest());
  }
  for (int i = 0; i < 2; ++i) StartClient();
  ASSERT_TRUE(GatewayHasReadAll(gateway_.Port()));
  gone[0]->Abort();  // a reset
  gone.resize(1);    // the others close in order
  gone.clear();
  // The call has run a quarter of a second: those behind it wait long.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));

  clients_.OpenAndJoin();
  EXPECT_EQ(Outcomes(), std::vector<std::string>(3, std::string("200 ") + kSalaryDateAnswer));
  EXPECT_EQ(frozen_.Comers(), 3) << "one call for the request in the call and the two waiting";
  EXPECT_EQ(gateway_.Stop(), 0) << gateway_.GatewayStderr();
}

// A stop while the call hangs and requests wait: the waiting ones are
// answered 503 without a server call, the one in the call is cut after the
// grace period, and the program ends with its performance summary.
class StopWhileFrozenTest : public FrozenCallTest {
 protected:
  StopWhileFrozenTest() : FrozenCallTest(Options()) {}
  static TLiveGatewayOptions Options() {
    TLiveGatewayOptions options;
    options.Env = {"KAVET_STOP_GRACE_SEC=1"};
    return options;
  }
};

TEST_F(StopWhileFrozenTest, EndsWithinTheGraceAndAnswersTheWaiting503) {
  constexpr int kQueued = 10;
  FreezeWithWaiting(kQueued);

  const auto stopping = Clock::now();
  const int status = gateway_.Stop();
  const auto took = Clock::now() - stopping;
  EXPECT_EQ(status, 0) << gateway_.GatewayStderr();
  // One second of grace, then the call is cut.
  EXPECT_LT(took, std::chrono::seconds(1) + Prompt(3000));
  EXPECT_GE(took, std::chrono::milliseconds(900));
  // Before the gate opens: no call was made for a waiting request.
  EXPECT_EQ(frozen_.Comers(), 1);

  clients_.OpenAndJoin();
  const std::vector<std::string> outcomes = Outcomes();
  const std::string stopping_answer =
      R"(503 {"result":"error","data":{"code":4,"message":"The service is stopping!"}})";
  int answered_503 = 0;
  for (const std::string& outcome : outcomes) {
    if (outcome == stopping_answer) {
      ++answered_503;
    } else {
      EXPECT_EQ(outcome.substr(0, 4), "400 ") << "the request in the cut call: " << outcome;
    }
  }
  EXPECT_EQ(answered_503, kQueued);
  EXPECT_EQ(outcomes.size(), 1u + kQueued);
  EXPECT_EQ(frozen_.Comers(), 1);
  const std::string& log = gateway_.GatewayStderr();
  EXPECT_NE(log.find("its application server call is cut"), std::string::npos) << log;
  EXPECT_NE(log.find("Stop: 10 waiting requests answered 503 without a server call"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("GetSalaryDate"), std::string::npos) << "the performance summary";
  EXPECT_NE(log.find("*** Service stopped"), std::string::npos);
}

// At a stop, a request waiting on a kept-alive connection is answered 503
// with "Connection: close" and its connection ends: the client asks again
// elsewhere rather than here, again and again, while the service stops.
TEST_F(StopWhileFrozenTest, TheStoppingAnswerOnAKeptConnectionClosesIt) {
  FreezeWithWaiting(0);
  auto kept = web::test::TTestConnection::Plain(gateway_.Port());
  kept->Send(SalaryDateRequest());
  ASSERT_TRUE(GatewayHasReadAll(gateway_.Port()));

  auto stopped = std::async(std::launch::async, [this] { return gateway_.Stop(); });
  const auto answer = kept->ReadResponse();
  EXPECT_EQ(answer.Status, 503);
  EXPECT_EQ(answer.Header("Connection"), "close");
  EXPECT_EQ(answer.Body,
            R"({"result":"error","data":{"code":4,"message":"The service is stopping!"}})");
  EXPECT_TRUE(kept->ClosedByServer(static_cast<int>(Prompt(2000).count())));

  clients_.OpenAndJoin();
  EXPECT_EQ(stopped.get(), 0) << gateway_.GatewayStderr();
  EXPECT_NE(
      gateway_.GatewayStderr().find("Stop: 1 waiting requests answered 503 without a server call"),
      std::string::npos)
      << gateway_.GatewayStderr();
}

// A stop while the requests queued behind a call make their own calls one
// after the other: whatever the number of workers and wherever the stop
// falls, every client that sent a request reads an answer, 200 when its
// call was made and 503 when its turn had not come, and none sees its
// connection close bare (it might retry a change that was made).
TEST(StopWithFewWorkersTest, EveryClientThatSentARequestReadsAnAnswer) {
  constexpr int kClients = 6;
  constexpr int kRounds = 20;
  const std::string made = std::string("200 ") + kSalaryDateAnswer;
  const std::string stopping =
      R"(503 {"result":"error","data":{"code":4,"message":"The service is stopping!"}})";
  for (int workers : {1, 2}) {
    int stopped_between = 0;  // rounds whose stop fell between two calls
    for (int round = 0; round < kRounds; ++round) {
      SCOPED_TRACE(std::to_string(workers) + " workers, round " + std::to_string(round));
      std::atomic<int> calls{0};
      TLiveGatewayOptions options;
      options.Env = {"KAVET_HTTP_WORKERS=" + std::to_string(workers), "KAVET_STOP_GRACE_SEC=5"};
      TLiveGateway gateway(std::move(options));
      ASSERT_GT(gateway.Port(), 0);
      ASSERT_EQ(gateway.Send("GET", "/salarydate?dbAlias=1").Status, 200);
      // Each call takes a little while, another one each round, and the stop
      // falls at another point of the queue: during the first, second or
      // third call, early or late in it.
      const auto call_time = std::chrono::milliseconds(20 + round % 5 * 10);
      const int stop_in_call = 1 + round % 3;
      const auto stop_after = call_time * (round % 4) / 4;
      // The first call waits until every request has been read and queued.
      THoldGate all_read;
      gateway.Simulator().SetMethod(kSalaryDate, [&](dbx::TServerCall& Call) {
        if (++calls == 1) all_read.Pass();
        std::this_thread::sleep_for(call_time);
        Call.Out(0).SetDateTime(45382.0);
      });

      std::vector<std::string> outcomes(kClients, "closed");
      std::atomic<int> sent{0};
      std::vector<std::thread> clients;
      for (int i = 0; i < kClients; ++i) {
        clients.emplace_back([&, i] {
          try {
            auto connection = web::test::TTestConnection::Plain(gateway.Port());
            connection->Send(SalaryDateRequest());
            ++sent;
            const auto response = connection->ReadResponse();
            outcomes[i] = std::to_string(response.Status) + " " + response.Body;
          } catch (const std::exception&) {
            // Closed without an answer.
          }
        });
      }
      for (int i = 0; i < 1000 && sent.load() < kClients; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      ASSERT_TRUE(GatewayHasReadAll(gateway.Port()));
      all_read.Open();
      for (int i = 0; i < 5000 && calls.load() < stop_in_call; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      std::this_thread::sleep_for(stop_after);
      EXPECT_EQ(gateway.Stop(), 0) << gateway.GatewayStderr();
      for (auto& client : clients) client.join();

      int answered_made = 0;
      for (const std::string& outcome : outcomes) {
        if (outcome == made) {
          ++answered_made;
        } else {
          EXPECT_EQ(outcome, stopping);
        }
      }
      EXPECT_EQ(answered_made, calls.load()) << "every request whose call was made is answered 200";
      if (calls.load() > 0 && calls.load() < kClients) ++stopped_between;
    }
    // The stops fell in the middle of the queue.
    EXPECT_GT(stopped_between, 0);
  }
}

}  // namespace
}  // namespace kavet::e2e
