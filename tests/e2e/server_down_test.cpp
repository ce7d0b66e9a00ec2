// What a client of the WebGatewayService program waits, and what it is
// answered, while the application server (the real appserver-sim process on
// a fixed port) is refused, frozen (SIGSTOP) or back on its port. The
// gateway runs with a call limit of two seconds beside its connect limit of
// five.

#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/json/json_parser.h"
#include "tests/e2e/gateway_process.h"
#include "tests/e2e/waiting_client.h"
#include "tests/tools/appserver-sim/sim_process.h"

namespace kavet::e2e {
namespace {

using namespace std::chrono_literals;
using testing_support::SimulatorPath;
using testing_support::TChild;

constexpr auto kConnectLimit = 5000ms;
constexpr auto kCallLimit = 2000ms;
constexpr const char* kTarget = "/salarydate?dbAlias=1";

int ErrorCode(const web::test::TRawResponse& Answer) {
  const json::Value answer = json::Parse(Answer.Body);
  const json::Value* data = answer.GetValue("data");
  return data != nullptr && data->IsObject() && data->GetValue("code") != nullptr
             ? data->GetValue("code")->AsInt()
             : 0;
}

class ServerDownTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sim_port_ = FreePort();
    ASSERT_GT(sim_port_, 0);
    StartSimulator();
    WriteConfiguration(folder_.Path / "RestServerConfig.xml",
                       {.CommandPort = sim_port_, .Databases = {1}});
    gateway_ = std::make_unique<TGatewayProcess>(
        std::vector<std::string>{"run", "--config",
                                 (folder_.Path / "RestServerConfig.xml").string()},
        std::vector<std::string>{"KAVET_APPSERVER_CALL_TIMEOUT_MS=2000"});
    port_ = StartedPort(*gateway_, "HTTP");
    ASSERT_GT(port_, 0) << gateway_->Stderr();
    ExpectServed("at start");
  }
  void TearDown() override {
    if (gateway_) {
      gateway_->Signal(SIGTERM);
      EXPECT_EQ(gateway_->Wait(), 0) << gateway_->Stderr();
    }
  }

  void StartSimulator() {
    simulator_.reset();
    simulator_ = std::make_unique<TChild>(
        std::vector<std::string>{SimulatorPath(), "--port", std::to_string(sim_port_)});
    ASSERT_EQ(simulator_->ListeningPort(), sim_port_);
  }

  TTimedAnswer Get() {
    TTimedAnswer timed = GetAndWait(port_, kTarget);
    gateway_->ReadAvailable();
    return timed;
  }

  void ExpectServed(const char* When) {
    SCOPED_TRACE(When);
    const TTimedAnswer served = Get();
    EXPECT_EQ(served.Answer.Status, 200) << served.Answer.Body;
    EXPECT_EQ(served.Answer.Body.rfind(R"({"result":"success","data":")", 0), 0u)
        << served.Answer.Body;
  }

  TTempFolder folder_;
  int sim_port_ = 0;
  std::unique_ptr<TChild> simulator_;
  std::unique_ptr<TGatewayProcess> gateway_;
  int port_ = 0;
};

TEST_F(ServerDownTest, ARefusedServerIsAnsweredAtOnceAndServesAgainWhenBack) {
  ASSERT_EQ(simulator_->Stop(SIGKILL), -1);  // killed: nothing listens on its port

  // Each request, one after the other, finds the connection refused: error
  // 4 with the address and the reason, without the connect limit's wait.
  // The first may come before the gateway has seen its open connection
  // close (its callback channel's reader notices that on its own thread):
  // that call fails on the lost connection instead, as fast, and the
  // requests after it open anew.
  const std::string address = "127.0.0.1:" + std::to_string(sim_port_);
  for (int request = 1; request <= 3; ++request) {
    SCOPED_TRACE(request);
    const TTimedAnswer refused = Get();
    EXPECT_LT(refused.Took, 1000ms);
    EXPECT_EQ(refused.Answer.Status, 400);
    if (request == 1 && ErrorCode(refused.Answer) == 1) {
      EXPECT_NE(refused.Answer.Body.find("CheckCommand: "), std::string::npos)
          << refused.Answer.Body;
      continue;
    }
    EXPECT_EQ(ErrorCode(refused.Answer), 4) << refused.Answer.Body;
    const std::string message =
        json::Parse(refused.Answer.Body).GetValue("data")->GetValue("message")->AsString();
    EXPECT_EQ(message.rfind("InternalConnect error, thread ", 0), 0u) << message;
    EXPECT_NE(message.find("Не може да се направи връзка с Кавет Сървър \"" + address +
                           "\"\r\nUnable to connect to " + address + ": Connection refused"),
              std::string::npos)
        << message;
  }

  StartSimulator();
  ExpectServed("back on its port");
}

TEST_F(ServerDownTest, AFrozenServerCostsNoMoreThanTheLimitsAndServesAgainWhenBack) {
  ASSERT_TRUE(simulator_->Freeze());

  // The connection is up: the call runs into its limit, which ends the
  // connection.
  const TTimedAnswer cut = Get();
  EXPECT_GE(cut.Took, kCallLimit - 50ms);
  EXPECT_LT(cut.Took, kConnectLimit + kCallLimit);
  EXPECT_EQ(cut.Answer.Status, 400) << cut.Answer.Body;

  // The next request opens a new connection, which the frozen server's
  // kernel accepts and the server never answers: the one connect limit,
  // then error 4.
  const TTimedAnswer reopened = Get();
  EXPECT_GE(reopened.Took, kConnectLimit - 50ms);
  EXPECT_LT(reopened.Took, kConnectLimit + kCallLimit);
  EXPECT_EQ(reopened.Answer.Status, 400);
  EXPECT_EQ(ErrorCode(reopened.Answer), 4) << reopened.Answer.Body;

  ASSERT_TRUE(simulator_->Resume());
  ExpectServed("running again");
}

}  // namespace
}  // namespace kavet::e2e
