// Connecting, the after-connect set-up, and losing the connection, against
// the simulator over loopback.

#include <chrono>
#include <regex>

#include "appserver_client/call_layer/kavet_client_exceptions.h"
#include "appserver_client/call_layer/kavet_ds_common_methods.h"
#include "appserver_client/command_channel/transport_cypher_filter.h"
#include "platform/dbx/transport_filter.h"
#include "platform/rtl/exceptions.h"
#include "sim_connection_fixture.h"

namespace kavet {
namespace {

using namespace std::chrono_literals;

constexpr const char* kLost = "CheckCommand: връзката е прекъсната!";

TEST_F(SimConnectionTest, ConnectSetsUpChannelCallbackAndClients) {
  auto manager = Connected();
  EXPECT_TRUE(manager->Connected());
  EXPECT_TRUE(manager->Initialized());
  EXPECT_TRUE(manager->ConnectionError().empty());
  EXPECT_NE(manager->ServerMethodsClient(), nullptr);
  EXPECT_NE(manager->DataSnapServerMethodsHub()->GetKavetWebMethods(), nullptr);

  // The callback id carries the channel number the server gave.
  const std::string callback_id = manager->CallbackId();
  EXPECT_TRUE(std::regex_match(callback_id, std::regex("KavetCB[0-9A-F]{8}"))) << callback_id;
  auto channel_calls = Simulator().CallLog().CallsOf("TKavetServerMethods.GetChannelId");
  ASSERT_EQ(channel_calls.size(), 1u);
  EXPECT_EQ(TKavetDSCommonMethods::ExtractChannelNo(callback_id),
            static_cast<int32_t>(channel_calls[0].SessionId));

  // The callback is registered on the server's tunnel and answers false.
  ASSERT_TRUE(Simulator().WaitForCallback(callback_id, 5s));
  EXPECT_TRUE(Simulator().Notify(callback_id, json::Value("ping")).IsFalse());
}

TEST_F(SimConnectionTest, NeverConnectedManagerHasNothingToGive) {
  StartSimulator();
  auto manager = NewManager();
  EXPECT_FALSE(manager->Connected());
  EXPECT_FALSE(manager->Initialized());
  EXPECT_EQ(manager->PortNo(), Simulator().Port());
  EXPECT_EQ(RaisedMessage([&] { manager->DataSnapServerMethodsHub(); }),
            "FDataSnapServerMethodsHub not assigned!");
  EXPECT_THROW(manager->DataSnapServerMethodsHub(), TKavetClientConnectionException);
  EXPECT_EQ(RaisedMessage([&] { manager->ServerMethodsClient(); }),
            "FServerMethodsClient not assigned!");
  EXPECT_FALSE(manager->TerminateProcessing());
}

TEST(ConnectionManagerTest, RequiresTheWaitCallback) {
  try {
    TClientConnectionManagerWeb manager(nullptr);
    FAIL() << "a manager without a wait callback must not be made";
  } catch (const rtl::EArgumentNilException& e) {
    EXPECT_EQ(e.Message(),
              "TClientConnectionManagerWeb.Create: OnCommandExecutingProc must be assigned!");
  }
  TClientConnectionManagerWeb manager([](bool) {});
  EXPECT_EQ(manager.PortNo(), 211);
  EXPECT_FALSE(manager.Connected());
}

TEST_F(SimConnectionTest, NothingListeningFailsQuicklyWithTheConnectError) {
  StartSimulator();
  auto manager = NewManager();
  Simulator().Stop();  // the port is free now
  auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(manager->Connect());
  EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
  EXPECT_NE(manager->ConnectionError().find("Unable to connect to 127.0.0.1:"), std::string::npos)
      << manager->ConnectionError();
  EXPECT_FALSE(manager->Connected());
  EXPECT_FALSE(manager->Initialized());
}

TEST_F(SimConnectionTest, TunnelDroppedByTheServerMarksTheConnectionLost) {
  auto manager = Connected();
  auto client = manager->ServerMethodsClient();
  ASSERT_TRUE(Simulator().WaitForCallback(manager->CallbackId(), 5s));
  ASSERT_TRUE(Simulator().DropCallbackTunnel(manager->CallbackId()));

  ASSERT_TRUE(Eventually([&] { return !manager->Connected(); }));
  EXPECT_FALSE(manager->Initialized());
  EXPECT_TRUE(client->GetDisconnected());
  const std::size_t calls = Simulator().CallLog().Count();
  try {
    client->EchoString("after");
    FAIL() << "a call on a lost connection must raise";
  } catch (const TKavetClientConnectionException& e) {
    EXPECT_EQ(e.Message(), kLost);
  }
  EXPECT_EQ(Simulator().CallLog().Count(), calls) << "nothing may reach the server";

  // The next connect makes everything anew.
  ASSERT_TRUE(manager->Connect()) << manager->ConnectionError();
  EXPECT_EQ(manager->ServerMethodsClient()->EchoString("again"), "again");
}

TEST_F(SimConnectionTest, ConnectionClosedDuringACall) {
  auto manager = Connected();
  auto client = manager->ServerMethodsClient();
  appserver_sim::TSimFault fault;
  fault.CloseConnection = true;
  Simulator().Faults().Set("TKavetServerMethods.EchoString", fault);

  std::string message = RaisedMessage([&] { client->EchoString("x"); });
  EXPECT_FALSE(message.empty());
  EXPECT_FALSE(manager->Connected());
  EXPECT_EQ(RaisedMessage([&] { client->EchoString("y"); }), kLost);
}

TEST_F(SimConnectionTest, DisconnectReleasesTheConnection) {
  auto manager = Connected();
  auto hub = manager->DataSnapServerMethodsHub();
  auto client = manager->ServerMethodsClient();
  manager->Disconnect();
  EXPECT_FALSE(manager->Connected());
  EXPECT_FALSE(manager->Initialized());
  EXPECT_TRUE(manager->CallbackId().empty());
  EXPECT_THROW(manager->ServerMethodsClient(), TKavetClientConnectionException);
  EXPECT_EQ(manager->DataSnapServerMethodsHub(), hub) << "the hub stays until the next connect";
  EXPECT_EQ(RaisedMessage([&] { client->EchoString("x"); }), kLost);
  manager->Disconnect();  // twice is harmless
}

TEST_F(SimConnectionTest, CallsWorkWhenTheServerRequiresTheFilter) {
  auto manager_first = NewManager();  // registers the gateway's filter
  appserver_sim::TSimOptions options;
  options.RequireFilter = true;
  StartSimulator(options);
  auto filter = dbx::TTransportFilterFactory::CreateFilter("PC1DynamicKey");
  ASSERT_NE(dynamic_cast<TTransportCypherFilterDynamicKey*>(filter.get()), nullptr);

  auto manager = Connected();
  EXPECT_TRUE(manager->Initialized());
  EXPECT_EQ(manager->ServerMethodsClient()->EchoString("Здравей, filter"), "Здравей, filter");
  ASSERT_TRUE(Simulator().WaitForCallback(manager->CallbackId(), 5s));
}

}  // namespace
}  // namespace kavet
