// The HTTP command channel against the simulator's.

#include <gtest/gtest.h>

#include <chrono>

#include "appserver_client/command_channel/command_channel_client.h"
#include "platform/dbx/callback_channel.h"
#include "tools/appserver-sim/app_server_simulator.h"

namespace kavet {
namespace {

// Runs the command channel client against a simulator in the same process and checks both ends of
// each exchange: what the client returns or raises, and what the simulator recorded in
// TerminateRequests(). SetUp starts a new simulator for each test, so the exact request counts
// hold whatever other tests have sent. A test sets the callback id before ExecuteCommand, and that
// id decides the answer: 404 raises when no tunnel holds it, 200 fills the response when one does.
class CommandChannelClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    appserver_sim::TSimOptions options;
    // Port 0 leaves the choice of a free port to the system, so tests read the real one from
    // CommandChannelPort() after Start.
    options.CommandChannelPort = 0;
    simulator_ = std::make_unique<appserver_sim::TAppServerSimulator>(options);
    simulator_->Start();
  }
  std::unique_ptr<appserver_sim::TAppServerSimulator> simulator_;
};

TEST_F(CommandChannelClientTest, SendsTheCallbackIdInHeaderAndBody) {
  TCommandChannelClient client("127.0.0.1", simulator_->CommandChannelPort());
  client.SetCallbackId("KavetCB0000002A");
  EXPECT_EQ(client.GetCallbackId(), "KavetCB0000002A");
  // No tunnel holds the id: the simulator answers 404, which raises.
  TCommandResponse response;
  EXPECT_THROW(client.ExecuteCommand(response), ECommandChannelException);
  auto requests = simulator_->TerminateRequests();
  // Stops the test here when the count is wrong, because the lines below index into the list.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].ChannelIdHeader, "KavetCB0000002A");
  EXPECT_EQ(requests[0].Body, "TerminateProcessing:KavetCB0000002A");
  EXPECT_EQ(requests[0].Status, 404);
  EXPECT_EQ(client.CustomHeaders().size(), 1u);
}

class TSilentCallback : public dbx::TDBXCallback {
 public:
  json::Value Execute(const json::Value&) override { return json::Value(false); }
};

TEST_F(CommandChannelClientTest, AnIdThatATunnelHoldsIsAnswered200) {
  dbx::TDSClientCallbackChannelManager channel;
  channel.DSHostname = "127.0.0.1";
  channel.DSPort = std::to_string(simulator_->Port());
  channel.RegisterCallback("KavetCB00000007", std::make_shared<TSilentCallback>());
  // The command may go out only once the simulator knows the callback; sent earlier, it could
  // still be answered with 404.
  ASSERT_TRUE(simulator_->WaitForCallback("KavetCB00000007", std::chrono::seconds(5)));

  TCommandChannelClient client("127.0.0.1", simulator_->CommandChannelPort());
  client.SetCallbackId("KavetCB00000007");
  TCommandResponse response;
  client.ExecuteCommand(response);
  EXPECT_EQ(response.ResponseCode, 200);
  EXPECT_EQ(response.ResponseText, "OK");
  EXPECT_EQ(response.ResponseContent, "OK");
  // A second command on the same client is a new exchange.
  client.ExecuteCommand(response);
  auto requests = simulator_->TerminateRequests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].Body, "TerminateProcessing:KavetCB00000007");
  EXPECT_EQ(requests[1].Status, 200);
}

TEST_F(CommandChannelClientTest, UnreachableServerRaises) {
  // Read while the simulator is running, so that after Stop the client gets a port where nothing
  // listens any more.
  int port = simulator_->CommandChannelPort();
  simulator_->Stop();
  TCommandChannelClient client("127.0.0.1", port);
  client.SetCallbackId("KavetCB00000001");
  TCommandResponse response;
  try {
    client.ExecuteCommand(response);
    FAIL() << "a refused connection must raise";
  } catch (const ECommandChannelException& e) {
    EXPECT_NE(e.Message().find("Command channel http://127.0.0.1:"), std::string::npos);
  }
}

}  // namespace
}  // namespace kavet
