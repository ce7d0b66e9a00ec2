// How long an open may take: a server that resets the connection fails it
// at once; the owner's last steps of an open (the version check and the
// login) run within what is left of the connect limit, so a server that
// stops answering there costs the limit and no more; calls after those
// steps have the ordinary call limit again.

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/appserver_client/connection/sim_connection_fixture.h"

namespace kavet {
namespace {

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;

constexpr const char* kLostConnection = "CheckCommand: връзката е прекъсната!";
constexpr auto kConnectLimit = 5000ms;

appserver_sim::TSimFault Slow(std::chrono::milliseconds Delay) {
  appserver_sim::TSimFault slow;
  slow.Delay = Delay;
  slow.Times = 1;
  return slow;
}

// Accepts connections on a loopback port and resets each at once.
class TResettingListener {
 public:
  TResettingListener() {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    ::listen(listen_, 8);
    socklen_t length = sizeof(address);
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] {
      for (int client; (client = ::accept(listen_, nullptr, nullptr)) >= 0;) {
        const linger reset{1, 0};
        ::setsockopt(client, SOL_SOCKET, SO_LINGER, &reset, sizeof(reset));
        ::close(client);
      }
    });
  }
  ~TResettingListener() {
    ::shutdown(listen_, SHUT_RDWR);
    acceptor_.join();
    ::close(listen_);
  }
  int Port() const { return port_; }

 private:
  int listen_ = -1;
  int port_ = 0;
  std::thread acceptor_;
};

TEST_F(SimConnectionTest, ARefusedOrResetConnectionFailsAtOnce) {
  StartSimulator();
  const int refused_port = Simulator().Port();
  Simulator().Stop();  // nothing listens there any more
  TResettingListener resetting;
  for (const int port : {refused_port, resetting.Port()}) {
    SCOPED_TRACE(port == refused_port ? "refused" : "reset");
    auto manager = NewManager();
    manager->SetPortNo(port);
    const auto started = TClock::now();
    EXPECT_FALSE(manager->Connect());
    EXPECT_LT(TClock::now() - started, 1000ms);
    EXPECT_EQ(manager->ConnectionError().rfind(
                  "Unable to connect to 127.0.0.1:" + std::to_string(port) + ": ", 0),
              0u)
        << manager->ConnectionError();
  }
}

// A name (not an address) is looked up within the open's limit, on a thread
// of its own, and the open goes on with what it found.
TEST_F(SimConnectionTest, AHostNameIsLookedUpAndConnected) {
  StartSimulator();
  auto manager = NewManager();
  manager->SetHost("localhost");
  ASSERT_TRUE(manager->Connect()) << manager->ConnectionError();
  EXPECT_EQ(manager->ServerMethodsClient()->EchoString("by name"), "by name");
}

TEST_F(SimConnectionTest, AServerSilentInTheLoginCostsTheConnectLimit) {
  StartSimulator();
  Simulator().Faults().Set("TKavetServerWebModuleMethods.CheckVersion", Slow(8s));
  auto manager = NewManager();
  const auto started = TClock::now();
  ASSERT_TRUE(manager->Connect()) << manager->ConnectionError();
  auto web_methods = manager->DataSnapServerMethodsHub()->GetKavetWebMethods();
  std::string refusal;
  const std::string raised = RaisedMessage(
      [&] { manager->WithinOpenLimit([&] { web_methods->CheckVersion("1.0.0", refusal); }); });
  const auto took = TClock::now() - started;
  EXPECT_EQ(raised, kLostConnection);
  EXPECT_GE(took, kConnectLimit - 100ms);
  EXPECT_LT(took, kConnectLimit + 1000ms);
  EXPECT_FALSE(manager->Connected());
}

TEST_F(SimConnectionTest, CallsAfterTheOpensLastStepsHaveNoConnectLimit) {
  StartSimulator();
  auto manager = NewManager();
  const auto started = TClock::now();
  ASSERT_TRUE(manager->Connect()) << manager->ConnectionError();
  auto client = manager->ServerMethodsClient();
  manager->WithinOpenLimit([&] { EXPECT_EQ(client->EchoString("login"), "login"); });
  // Runs on past the moment the open had to end.
  Simulator().Faults().Set("TKavetServerMethods.EchoString", Slow(kConnectLimit + 500ms));
  EXPECT_EQ(client->EchoString("later"), "later");
  EXPECT_GE(TClock::now() - started, kConnectLimit);
  EXPECT_TRUE(manager->Connected());
}

}  // namespace
}  // namespace kavet
