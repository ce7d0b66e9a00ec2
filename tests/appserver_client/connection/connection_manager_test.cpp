// Connecting, the after-connect set-up, and losing the connection, against
// the simulator over loopback.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <regex>
#include <thread>
#include <vector>

#include "appserver_client/call_layer/kavet_client_exceptions.h"
#include "appserver_client/call_layer/kavet_ds_common_methods.h"
#include "appserver_client/command_channel/transport_cypher_filter.h"
#include "platform/dbx/transport_filter.h"
#include "platform/rtl/exceptions.h"
#include "tests/appserver_client/connection/sim_connection_fixture.h"

namespace kavet {
namespace {

using namespace std::chrono_literals;

// Follows a connection manager through its life: never connected, connected, failing to connect,
// losing the connection and disconnecting. Most tests start the simulator through the fixture, act
// on the manager, then compare its state with what the simulator logged. A client obtained before
// a loss is kept and called again afterwards, and must then raise this message. The relay below
// stands between the two for the one test that needs a callback tunnel which opens but never
// answers.
constexpr const char* kLost = "CheckCommand: връзката е прекъсната!";

// Forwards the first connection (the command connection) to the simulator
// and holds every later one (the callback tunnel) open without a word.
class TSilentTunnelRelay {
 public:
  // Binds to port 0 and reads the port the system chose back with getsockname. The acceptor thread
  // starts last because it uses listen_ from its first step.
  explicit TSilentTunnelRelay(std::uint16_t target) : target_(target) {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(0);
    ::bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    ::listen(listen_, 8);
    socklen_t length = sizeof(address);
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { Accept(); });
  }
  // The order matters. Shutting down the listening socket makes accept fail, which ends Accept;
  // shutting down the held sockets makes recv return, which ends the pumps. Descriptors are closed
  // only after every thread is joined, since a closed number could be reused while a thread still
  // works with it.
  ~TSilentTunnelRelay() {
    ::shutdown(listen_, SHUT_RDWR);
    {
      std::lock_guard lock(mutex_);
      for (int fd : held_) ::shutdown(fd, SHUT_RDWR);
    }
    acceptor_.join();
    // No lock is needed from here on: the acceptor was the only thread adding to pumps_ and held_,
    // and it has ended.
    for (std::thread& pump : pumps_) pump.join();
    ::close(listen_);
    for (int fd : held_) ::close(fd);
  }
  int Port() const { return port_; }

 private:
  static sockaddr_in Loopback(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
  }
  // Runs on the acceptor thread until accept fails. Only the first connection gets a partner
  // socket to the simulator and two pumps, one for each direction. Later ones are just stored in
  // held_, so their peer sees an open connection on which nothing arrives.
  void Accept() {
    for (bool first = true;; first = false) {
      int client = ::accept(listen_, nullptr, nullptr);
      if (client < 0) return;
      // Taken after accept returns, so the destructor never waits for the lock while this thread
      // is blocked waiting for a connection.
      std::lock_guard lock(mutex_);
      held_.push_back(client);
      if (!first) continue;
      int server = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in address = Loopback(target_);
      ::connect(server, reinterpret_cast<sockaddr*>(&address), sizeof(address));
      held_.push_back(server);
      // The descriptors are captured by value because both locals are gone when this round of the
      // loop ends, while the pump runs on.
      pumps_.emplace_back([client, server] { Pump(client, server); });
      pumps_.emplace_back([client, server] { Pump(server, client); });
    }
  }
  // Copies bytes one way until the sender closes, an error occurs or a send falls short. It then
  // shuts the target down in both directions, which also ends the recv of the opposite pump, so
  // the two stop together.
  static void Pump(int from, int to) {
    char buffer[4096];
    ssize_t n;
    while ((n = ::recv(from, buffer, sizeof(buffer), 0)) > 0) {
      // MSG_NOSIGNAL turns a write to a closed peer into an error return; without it SIGPIPE would
      // end the whole test process.
      if (::send(to, buffer, static_cast<std::size_t>(n), MSG_NOSIGNAL) != n) break;
    }
    ::shutdown(to, SHUT_RDWR);
  }

  std::uint16_t target_;
  int listen_ = -1;
  int port_ = 0;
  std::thread acceptor_;
  std::mutex mutex_;
  // Holds both accepted and outgoing sockets, guarded by mutex_ while the acceptor runs; the
  // destructor closes them.
  std::vector<int> held_;
  std::vector<std::thread> pumps_;
};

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
  // Ties the id to this connection: the number inside it must equal the session that made the
  // single GetChannelId call.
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
  // Unlike the two getters above, this reports false instead of raising when there is no
  // connection.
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
  // Even a callback that does nothing is enough to construct a manager, which then starts with
  // port 211 and no connection.
  TClientConnectionManagerWeb manager([](bool) {});
  EXPECT_EQ(manager.PortNo(), 211);
  EXPECT_FALSE(manager.Connected());
}

TEST_F(SimConnectionTest, NothingListeningFailsQuicklyWithTheConnectError) {
  StartSimulator();
  auto manager = NewManager();
  // Stopped only after NewManager, which has already taken over the simulator's port.
  Simulator().Stop();  // the port is free now
  auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(manager->Connect());
  EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
  EXPECT_NE(manager->ConnectionError().find("Unable to connect to 127.0.0.1:"), std::string::npos)
      << manager->ConnectionError();
  EXPECT_FALSE(manager->Connected());
  EXPECT_FALSE(manager->Initialized());
}

// The open's 5 s limit covers its set-up calls and the callback tunnel
// together: a slow set-up call followed by a tunnel that never answers must
// not get a fresh limit for each.
TEST_F(SimConnectionTest, OneLimitBoundsTheWholeConnectTunnelIncluded) {
  StartSimulator();
  appserver_sim::TSimFault slow;
  // Uses up 3 s of the 5 s limit, leaving about 2 s for the tunnel. With a fresh limit the tunnel
  // would fail only after about 3 + 5 = 8 s, well outside the window checked below.
  slow.Delay = 3s;
  Simulator().Faults().Set("TKavetServerMethods.GetChannelId", slow);
  TSilentTunnelRelay relay(Simulator().Port());
  auto manager = NewManager();
  manager->SetPortNo(relay.Port());
  auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(manager->Connect());
  auto took = std::chrono::steady_clock::now() - started;
  EXPECT_GE(took, 4900ms);
  EXPECT_LT(took, 5800ms) << "the tunnel got a limit of its own";
  // Shows that the time ran out in the tunnel and not in the slow call before it.
  EXPECT_NE(manager->ConnectionError().find("callback channel"), std::string::npos)
      << manager->ConnectionError();
  EXPECT_FALSE(manager->Connected());
}

TEST_F(SimConnectionTest, TunnelDroppedByTheServerMarksTheConnectionLost) {
  auto manager = Connected();
  auto client = manager->ServerMethodsClient();
  // The tunnel must be registered before it can be dropped.
  ASSERT_TRUE(Simulator().WaitForCallback(manager->CallbackId(), 5s));
  ASSERT_TRUE(Simulator().DropCallbackTunnel(manager->CallbackId()));

  // The manager learns of the drop without any call being made, at a moment the test cannot know,
  // so the state is polled.
  ASSERT_TRUE(Eventually([&] { return !manager->Connected(); }));
  EXPECT_FALSE(manager->Initialized());
  EXPECT_TRUE(client->GetDisconnected());
  // Taken before the failing call, so that an unchanged count proves the call was stopped on the
  // client side.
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
  // The wording of the first error is left open, since the connection breaks in the middle of the
  // call; only the next call must give the fixed message.
  EXPECT_FALSE(message.empty());
  EXPECT_FALSE(manager->Connected());
  EXPECT_EQ(RaisedMessage([&] { client->EchoString("y"); }), kLost);
}

TEST_F(SimConnectionTest, DisconnectReleasesTheConnection) {
  auto manager = Connected();
  // Both are fetched before Disconnect, because afterwards the manager refuses to hand out a
  // client, yet the test still needs the old one to call.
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
  // Confirms that the filter is registered before connecting, so a missing registration fails here
  // and not as an unclear connection error.
  ASSERT_NE(dynamic_cast<TTransportCypherFilterDynamicKey*>(filter.get()), nullptr);

  auto manager = Connected();
  EXPECT_TRUE(manager->Initialized());
  EXPECT_EQ(manager->ServerMethodsClient()->EchoString("Здравей, filter"), "Здравей, filter");
  // The callback tunnel is a second connection, so it too must get through to a server that
  // requires the filter.
  ASSERT_TRUE(Simulator().WaitForCallback(manager->CallbackId(), 5s));
}

}  // namespace
}  // namespace kavet
