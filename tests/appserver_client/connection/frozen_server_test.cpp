// A real simulator process that freezes (SIGSTOP) or dies (SIGKILL) under a
// call, run on the calling thread or in the background: the call ends with
// the lost-connection error, within the call timeout or at once, and the
// layer works again once a simulator is back.

#include <signal.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "appserver_client/call_layer/kavet_client_exceptions.h"
#include "tests/appserver_client/connection/background_echo_client.h"
#include "tests/appserver_client/connection/sim_connection_fixture.h"
#include "tests/tools/appserver-sim/sim_process.h"

namespace kavet {
namespace {

using namespace std::chrono_literals;
using testing_support::SimulatorPath;
using testing_support::TBackgroundEchoClient;
using testing_support::TChild;

std::unique_ptr<TClientConnectionManagerWeb> ManagerFor(int Port, int CallTimeoutMs) {
  auto manager = std::make_unique<TClientConnectionManagerWeb>([](bool) {});
  manager->SetHost("127.0.0.1");
  manager->SetPortNo(Port);
  manager->SetCallTimeoutMs(CallTimeoutMs);
  return manager;
}

// The call's error, its class checked, and how long the call took.
std::pair<std::string, std::chrono::milliseconds> FailedCall(const std::function<void()>& Call) {
  auto started = std::chrono::steady_clock::now();
  std::string message;
  try {
    Call();
    message = "(no error)";
  } catch (const TKavetClientConnectionException& e) {
    message = e.Message();
  } catch (const std::exception& e) {
    message = std::string("(another class) ") + e.what();
  }
  return {message, std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now() - started)};
}

TEST(FrozenServerTest, StoppedServerTimesTheCallOutAndANewSimulatorServesTheNextConnect) {
  TChild first({SimulatorPath(), "--port", "0"});
  const int port = first.ListeningPort();
  ASSERT_GT(port, 0);
  auto manager = ManagerFor(port, 1000);
  ASSERT_TRUE(manager->Connect()) << manager->ConnectionError();
  auto client = manager->ServerMethodsClient();
  ASSERT_EQ(client->EchoString("before"), "before");

  ASSERT_TRUE(first.Freeze());
  auto call = std::async(std::launch::async,
                         [&] { return FailedCall([&] { client->EchoString("frozen?"); }); });
  const bool ended = call.wait_for(3s) == std::future_status::ready;
  EXPECT_TRUE(ended) << "the call waits on a frozen server past its timeout";
  first.Stop(SIGKILL);  // ends a call that is still waiting, too
  if (ended) {
    auto [message, took] = call.get();
    EXPECT_EQ(message, kLostConnectionMessage);
    EXPECT_GE(took, 950ms);
    EXPECT_FALSE(manager->Connected());
    // Later calls on the lost client fail at once, without touching the wire.
    EXPECT_EQ(RaisedMessage([&] { client->EchoString("again"); }), kLostConnectionMessage);
  }

  TChild second({SimulatorPath(), "--port", std::to_string(port)});
  ASSERT_EQ(second.ListeningPort(), port);
  ASSERT_TRUE(manager->Connect()) << manager->ConnectionError();
  EXPECT_EQ(manager->ServerMethodsClient()->EchoString("after"), "after");
}

TEST(FrozenServerTest, ServerKilledDuringACallFailsItAtOnce) {
  TChild first({SimulatorPath(), "--port", "0"});
  const int port = first.ListeningPort();
  ASSERT_GT(port, 0);
  auto manager = ManagerFor(port, 30000);
  ASSERT_TRUE(manager->Connect()) << manager->ConnectionError();
  TBackgroundEchoClient client(manager->ServerMethodsClient());

  // Frozen first, so that the call is certainly under way when it dies.
  ASSERT_TRUE(first.Freeze());
  auto call =
      std::async(std::launch::async, [&] { return FailedCall([&] { client.Echo("frozen?"); }); });
  ASSERT_EQ(call.wait_for(300ms), std::future_status::timeout) << call.get().first;
  first.Stop(SIGKILL);
  ASSERT_EQ(call.wait_for(3s), std::future_status::ready) << "the call outlived the server";
  EXPECT_EQ(call.get().first, kLostConnectionMessage);
  EXPECT_FALSE(manager->Connected());

  TChild second({SimulatorPath(), "--port", std::to_string(port)});
  ASSERT_EQ(second.ListeningPort(), port);
  ASSERT_TRUE(manager->Connect()) << manager->ConnectionError();
  EXPECT_EQ(manager->ServerMethodsClient()->EchoString("back"), "back");
}

}  // namespace
}  // namespace kavet
