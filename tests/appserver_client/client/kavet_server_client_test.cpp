// The client object against the simulator over loopback: id resolution,
// login by client mode, refused and failed connects, reconnecting, and
// threads that check the same database at once.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "appserver_client/client/kavet_server_client.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/recording_log.h"
#include "tools/appserver-sim/app_server_simulator.h"

namespace kavet {
namespace {

using namespace std::chrono_literals;
using testing_support::TRecordingLog;
using TKavetServerClientDefs::ccsDefault;
using TKavetServerClientDefs::ccsInitialized;

// Command names as the simulator's call log and fault table know them.
constexpr const char* kWebLogin = "TKavetServerWebModuleMethods.Login";
constexpr const char* kPortalLogin = "TKavetServerMethods.Login";
constexpr const char* kCheckVersion = "TKavetServerWebModuleMethods.CheckVersion";
// The start of the user's message only; the tests add the quoted host and port and a line break.
constexpr const char* kCannotConnect = "Не може да се направи връзка с Кавет Сървър ";

// Gives "ClassName: message" so that one comparison checks both, or an empty string when nothing
// was raised. An exception not derived from rtl::Exception passes through and fails the test.
std::string Raised(const std::function<void()>& Action) {
  try {
    Action();
  } catch (const rtl::Exception& e) {
    return std::string(e.ClassName()) + ": " + e.Message();
  }
  return {};
}

bool StartsWith(const std::string& Text, const std::string& Prefix) {
  return Text.compare(0, Prefix.size(), Prefix) == 0;
}

// Each test gets its own simulator, configuration and log. Tests add databases first, then call
// Client(), which hands the client a pointer to the configuration; configuration_ is declared
// before client_ and so outlives it.
class KavetServerClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The simulator must be running before its port can be written into the settings.
    simulator_.Start();
    configuration_.ServerConnectionSettings().Host = "127.0.0.1";
    configuration_.ServerConnectionSettings().CommandPort = simulator_.Port();
  }
  void TearDown() override {
    // The client is let go while the server still runs, so closing its connections does not meet a
    // dead port.
    client_.reset();
    simulator_.Stop();
  }

  // The mode selects the matching demo account. The returned reference points into the
  // configuration, so a test can still spoil a setting, such as the password, before connecting.
  // DatabaseID is ten times the id (3 gives 30), which keeps the two from being mistaken for each
  // other.
  TDbConnectionSettings& AddDatabase(int Id, TClientMode Mode) {
    auto settings = std::make_unique<TDbConnectionSettings>(Id, "db" + std::to_string(Id));
    settings->ClientMode = Mode;
    settings->UserName = Mode == TClientMode::etWebPortal ? "webportal" : "webgateway";
    settings->Password = Mode == TClientMode::etWebPortal ? "webportal-demo" : "webgateway-demo";
    settings->DatabaseID = Id * 10;
    return configuration_.AddDbSettings(std::move(settings));
  }

  // InitializeWait limits the set-up of a connect, ConnectingWait the time spent waiting for
  // another thread's attempt. Each call replaces client_, so a reference from an earlier call must
  // not be used afterwards.
  TKavetServerClient& Client(std::chrono::milliseconds InitializeWait = 5000ms,
                             std::chrono::milliseconds ConnectingWait = 5000ms,
                             bool WithCallback = true) {
    TKavetServerClientOptions options;
    options.Configuration = &configuration_;
    options.ClientVersion = "1.0.0";
    options.InitializeWait = InitializeWait;
    options.ConnectingWait = ConnectingWait;
    client_ = std::make_shared<TKavetServerClient>(options);
    if (WithCallback) {
      client_->SetOnCommandExecutingProc([this](bool) { ++wait_calls_; });
    }
    client_->SetWebLogManager(log_);
    return *client_;
  }

  appserver_sim::TAppServerSimulator simulator_;
  TRestServerConfiguration configuration_;
  std::shared_ptr<TRecordingLog> log_ = std::make_shared<TRecordingLog>();
  std::shared_ptr<TKavetServerClient> client_;
  std::atomic<int> wait_calls_{0};
};

TEST_F(KavetServerClientTest, MinusOneAndZeroStandForTheOneConfiguredDatabase) {
  AddDatabase(3, TClientMode::etWebModule);
  TKavetServerClient& client = Client();
  EXPECT_EQ(client.ResolveConfigId(-1), 3);
  EXPECT_EQ(client.ResolveConfigId(0), 3);
  ASSERT_TRUE(client.CheckConnection(-1)) << client.ErrorMessage();
  // One manager and one record, whichever id names the database.
  EXPECT_EQ(client.GetConnection(0), client.GetConnection(3));
  EXPECT_EQ(client.GetConnection(-1), client.GetConnection(3));
  EXPECT_EQ(client.GetConnectionData(0), client.GetConnectionData(-1));
  EXPECT_TRUE(client.CheckConnection(0));
  EXPECT_TRUE(client.CheckConnection(3));
  // Three checks under the ids -1, 0 and 3 must share one connection, hence a single login.
  EXPECT_EQ(simulator_.CallLog().CallsOf(kWebLogin).size(), 1u) << "connected once";
  EXPECT_EQ(client.ErrorMessage(), "");
}

TEST_F(KavetServerClientTest, ZeroNamesTheEntryZeroWhenThereIsOne) {
  AddDatabase(5, TClientMode::etWebModule);
  AddDatabase(0, TClientMode::etWebPortal);
  TKavetServerClient& client = Client();
  EXPECT_EQ(client.ResolveConfigId(0), 0);
  EXPECT_EQ(client.ResolveConfigId(-1), 0) << "the configuration's first id";
  ASSERT_TRUE(client.CheckConnection(5)) << client.ErrorMessage();
  EXPECT_EQ(client.ResolveConfigId(-1), 5) << "the first database connected so far";
}

TEST_F(KavetServerClientTest, LogsInTheWayTheClientModeRequires) {
  struct TCase {
    TClientMode Mode;
    const char* LoginCommand;
    const char* OtherLogin;
    const char* AppType;
    const char* ClientType;
    const char* UserName;
  };
  const TCase cases[] = {
      {TClientMode::etWebModule, kWebLogin, kPortalLogin, "atWebAssets", "catUndefined",
       "webgateway"},
      {TClientMode::etWebPortal, kPortalLogin, kWebLogin, "atWebDesk", "catKadri", "webportal"},
  };
  // Every round uses a new id, since the configuration keeps the entries of the rounds before.
  int id = 1;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.LoginCommand);
    // Cleared so that the count of one login below covers this round only.
    simulator_.CallLog().Clear();
    AddDatabase(id, c.Mode);
    TKavetServerClient& client = Client();
    ASSERT_TRUE(client.CheckConnection(id)) << client.ErrorMessage();
    auto logins = simulator_.CallLog().CallsOf(c.LoginCommand);
    // Fatal on purpose: the lines below index logins[0].
    ASSERT_EQ(logins.size(), 1u);
    // Logging in by the other mode's command as well would go unnoticed without this.
    EXPECT_TRUE(simulator_.CallLog().CallsOf(c.OtherLogin).empty());
    const json::Value& fields = *logins[0].Params.at(0).GetJSONValue()->GetValue("fields");
    EXPECT_EQ(fields.At("FAppType").AsString(), c.AppType);
    EXPECT_EQ(fields.At("FClientType").AsString(), c.ClientType);
    EXPECT_EQ(fields.At("FUserName").AsString(), c.UserName);
    EXPECT_EQ(logins[0].TypeName(1), "null") << "the error message is sent as null";
    auto data = client.GetConnectionData(id);
    EXPECT_EQ(data->ClientMode(), c.Mode);
    // A finished connect leaves the state at its default and the connecting mark taken back.
    EXPECT_EQ(data->ConnectionState(), ccsDefault);
    EXPECT_FALSE(data->IsConnecting());
    ++id;
  }
}

TEST_F(KavetServerClientTest, ARefusedVersionFailsWithTheServersText) {
  AddDatabase(1, TClientMode::etWebModule);
  TKavetServerClient& client = Client();
  // The version is checked before the login, so a refusal here must also mean that no login was
  // sent, as the last check of this part shows.
  simulator_.Faults().SetVersionRefusal("Версията не се поддържа");
  EXPECT_FALSE(client.CheckConnection(1));
  EXPECT_TRUE(StartsWith(client.ErrorMessage(), "InternalConnect error, thread "))
      << client.ErrorMessage();
  EXPECT_NE(client.ErrorMessage().find(": Версията не се поддържа"), std::string::npos);
  // The log gets the server's bare text, while ErrorMessage() puts the thread and the context in
  // front of it.
  EXPECT_EQ(log_->Lines(), std::vector<std::string>{"Версията не се поддържа"});
  EXPECT_FALSE(client.GetConnection(1)->Connected()) << "a failed attempt disconnects";
  EXPECT_TRUE(simulator_.CallLog().CallsOf(kWebLogin).empty());

  // The next request tries again.
  simulator_.Faults().SetVersionRefusal("");
  EXPECT_TRUE(client.CheckConnection(1)) << client.ErrorMessage();
}

TEST_F(KavetServerClientTest, ARefusedLoginFailsWithTheServersText) {
  TDbConnectionSettings& settings = AddDatabase(1, TClientMode::etWebPortal);
  // Changed through the reference after the entry was added; the client reads the configuration
  // only later, when it connects.
  settings.Password = "wrong";
  TKavetServerClient& client = Client();
  EXPECT_FALSE(client.CheckConnection(1));
  EXPECT_EQ(log_->Lines(), std::vector<std::string>{"Грешно потребителско име или парола!"});
  EXPECT_FALSE(client.GetConnection(1)->Connected());
}

TEST_F(KavetServerClientTest, ARefusedConnectEndsAtOnceWithTheCannotConnectText) {
  AddDatabase(1, TClientMode::etWebModule);
  // Read while the simulator still runs, because the expected message names this port.
  const int port = simulator_.Port();
  simulator_.Stop();  // nothing listens there any more
  TKavetServerClient& client = Client(5000ms);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(client.CheckConnection(1));
  // One second is far below the 5000 ms allowed for a set-up, so a client that sat out that wait
  // after a refused connect would fail here.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1000ms) << "no wait for a set-up";
  const std::string expected_start =
      std::string(kCannotConnect) + "\"127.0.0.1:" + std::to_string(port) + "\"\r\n";
  ASSERT_EQ(log_->Lines().size(), 1u);
  const std::string line = log_->Lines()[0];
  EXPECT_TRUE(StartsWith(line, "InternalConnect exception, thread ")) << line;
  // The log line is built as prefix, thread, ": ", the cannot-connect text, a line break and the
  // cause. The checks below find the middle part and then look at what stands on either side of
  // it.
  const std::size_t text = line.find(expected_start);
  ASSERT_NE(text, std::string::npos) << line;
  EXPECT_GT(line.size(), text + expected_start.size()) << "the connect error follows";
  EXPECT_EQ(line.substr(text - 2, 2), ": ");
  EXPECT_TRUE(StartsWith(client.ErrorMessage(), "InternalConnect error, thread "));
  // The error message contains the whole log line, not just the user's text.
  EXPECT_NE(client.ErrorMessage().find(line), std::string::npos);
}

TEST_F(KavetServerClientTest, ASetUpThatDoesNotFinishGivesTheCannotConnectText) {
  AddDatabase(1, TClientMode::etWebModule);
  appserver_sim::TSimFault fault;
  fault.ErrorText = "канал не е наличен";
  // The server accepts the connection but answers the channel request with an error, so the set-up
  // cannot complete. The message must then carry both the cannot-connect text and the server's
  // own.
  simulator_.Faults().Set("TKavetServerMethods.GetChannelId", fault);
  // A short set-up wait keeps the test quick should the client wait it out.
  TKavetServerClient& client = Client(200ms);
  EXPECT_FALSE(client.CheckConnection(1));
  const std::string expected =
      std::string(kCannotConnect) + "\"127.0.0.1:" + std::to_string(simulator_.Port()) + "\"\r\n";
  EXPECT_NE(client.ErrorMessage().find(expected), std::string::npos) << client.ErrorMessage();
  EXPECT_NE(client.ErrorMessage().find("канал не е наличен"), std::string::npos);
  // No version check may be sent over a connection whose set-up did not finish.
  EXPECT_TRUE(simulator_.CallLog().CallsOf(kCheckVersion).empty());
}

TEST_F(KavetServerClientTest, ReconnectsAfterTheServerDropsTheTunnel) {
  AddDatabase(1, TClientMode::etWebModule);
  TKavetServerClient& client = Client();
  ASSERT_TRUE(client.CheckConnection(1));
  auto manager = client.GetConnection(1);
  const std::string first_id = manager->CallbackId();
  // Dropped from the server's side, by the id of the client's callback channel.
  ASSERT_TRUE(simulator_.DropCallbackTunnel(first_id));
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  // The client notices the loss on its own time, so the test polls for up to five seconds.
  while (manager->Connected() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(5ms);
  }
  ASSERT_FALSE(manager->Connected());
  EXPECT_TRUE(client.CheckConnection(1)) << client.ErrorMessage();
  EXPECT_EQ(client.GetConnection(1), manager) << "the same manager reconnects";
  // The manager object is kept, but the new connection registers under a new callback id.
  EXPECT_NE(manager->CallbackId(), first_id);
  // One login from the first connect and one from the reconnect.
  EXPECT_EQ(simulator_.CallLog().CallsOf(kWebLogin).size(), 2u);
  // A real call shows that the reconnected manager works, not merely that it reports success.
  EXPECT_EQ(manager->DataSnapServerMethodsHub()->GetKavetWebMethods()->GetVersion(), "1.0.0");
}

// Holds the version check of the first connect for a while, so that other
// threads arrive while it runs.
void SlowVersionCheck(appserver_sim::TAppServerSimulator& Simulator,
                      std::chrono::milliseconds Delay) {
  appserver_sim::TSimFault slow;
  slow.Delay = Delay;
  // Only one call is held up, so later version checks answer at normal speed.
  slow.Times = 1;
  Simulator.Faults().Set(kCheckVersion, slow);
}

// The second thread must share the outcome of the attempt under way, whether it succeeds or fails,
// and must not start its own. Each round uses a fresh client and database.
TEST_F(KavetServerClientTest, ASecondThreadWaitsForTheFirstOnesConnect) {
  for (bool first_succeeds : {true, false}) {
    SCOPED_TRACE(first_succeeds);
    simulator_.CallLog().Clear();
    AddDatabase(first_succeeds ? 1 : 2, TClientMode::etWebModule);
    const int id = first_succeeds ? 1 : 2;
    TKavetServerClient& client = Client();
    simulator_.Faults().SetVersionRefusal(first_succeeds ? "" : "не");
    SlowVersionCheck(simulator_, 400ms);
    auto first = std::async(std::launch::async, [&] { return client.CheckConnection(id); });
    ASSERT_TRUE(simulator_.CallLog().WaitForCount(1, 5s));
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // The wait above ends at the first call of any kind. This loop goes on until the version check
    // itself has arrived, which is the call being held up.
    while (simulator_.CallLog().CallsOf(kCheckVersion).empty() &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(2ms);
    }
    EXPECT_TRUE(client.GetConnectionData(id)->IsConnecting());
    auto second = std::async(std::launch::async, [&] { return client.CheckConnection(id); });
    // The version check is held for 400 ms, so a second thread that really waits is still busy
    // after 100 ms.
    EXPECT_EQ(second.wait_for(100ms), std::future_status::timeout) << "it waits";
    EXPECT_EQ(first.get(), first_succeeds);
    EXPECT_EQ(second.get(), first_succeeds);
    // Were the second thread to try again after the failure, a second version check would be
    // logged.
    EXPECT_EQ(simulator_.CallLog().CallsOf(kCheckVersion).size(), 1u) << "one attempt";
  }
  simulator_.Faults().SetVersionRefusal("");
}

TEST_F(KavetServerClientTest, AWaitThatRunsOutLeavesTheOtherAttemptAlone) {
  AddDatabase(1, TClientMode::etWebModule);
  // The wait for another thread's attempt is 100 ms and the attempt is held for 600 ms, so the
  // second caller gives up long before the first is done.
  TKavetServerClient& client = Client(5000ms, 100ms);
  SlowVersionCheck(simulator_, 600ms);
  auto first = std::async(std::launch::async, [&] { return client.CheckConnection(1); });
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  // The competing check must start only when the first attempt is under way; otherwise this thread
  // could become the one that connects.
  while (simulator_.CallLog().CallsOf(kCheckVersion).empty() &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(2ms);
  }
  EXPECT_FALSE(client.CheckConnection(1)) << "the wait ran out";
  EXPECT_TRUE(first.get()) << "the first attempt was not disturbed";
  EXPECT_TRUE(client.GetConnection(1)->Connected());
}

// Two databases with different modes connect from two threads; each must end up with its own
// manager and its own record.
TEST_F(KavetServerClientTest, DifferentDatabasesConnectSideBySide) {
  AddDatabase(1, TClientMode::etWebModule);
  AddDatabase(2, TClientMode::etWebPortal);
  TKavetServerClient& client = Client();
  auto one = std::async(std::launch::async, [&] { return client.CheckConnection(1); });
  auto two = std::async(std::launch::async, [&] { return client.CheckConnection(2); });
  EXPECT_TRUE(one.get());
  EXPECT_TRUE(two.get());
  EXPECT_NE(client.GetConnection(1), client.GetConnection(2));
  EXPECT_EQ(client.GetConnectionData(2)->ClientMode(), TClientMode::etWebPortal);
  EXPECT_EQ(client.GetConnectionData(1)->ClientMode(), TClientMode::etWebModule);
}

// A manager cannot be made without the callback. The failed try must leave no record, so that the
// same client can connect once the callback is set.
TEST_F(KavetServerClientTest, WithoutTheWaitCallbackNoManagerIsLeftBehind) {
  AddDatabase(1, TClientMode::etWebModule);
  TKavetServerClient& client = Client(5000ms, 5000ms, false);
  EXPECT_EQ(Raised([&] { client.CheckConnection(1); }),
            "EArgumentNilException: TClientConnectionManagerWeb.Create: OnCommandExecutingProc "
            "must be assigned!");
  EXPECT_EQ(Raised([&] { client.GetConnectionData(1); }), "EListError: Item not found");
  client.SetOnCommandExecutingProc([](bool) {});
  EXPECT_TRUE(client.CheckConnection(1));
}

// Two errors are kept apart: id 7 is not in the configuration at all, while id 1 is configured but
// has no record yet because nothing has connected it.
TEST_F(KavetServerClientTest, AnIdThatIsNotConfiguredRaisesTheLookupError) {
  AddDatabase(1, TClientMode::etWebModule);
  TKavetServerClient& client = Client();
  const std::string expected =
      "EArgumentException: TRestServerConfiguration: No configuration with ID=\"7\" found";
  EXPECT_EQ(Raised([&] { client.CheckConnection(7); }), expected);
  EXPECT_EQ(Raised([&] { client.GetConnection(7); }), expected);
  EXPECT_EQ(Raised([&] { client.GetConnectionData(1); }), "EListError: Item not found");
}

TEST_F(KavetServerClientTest, TheConnectionStateIsResetByEachConnect) {
  AddDatabase(1, TClientMode::etWebPortal);
  TKavetServerClient& client = Client();
  ASSERT_TRUE(client.CheckConnection(1));
  // A value other than the default, so that a reset can be seen.
  client.GetConnectionData(1)->SetConnectionState(ccsInitialized);
  EXPECT_TRUE(client.CheckConnection(1));
  // A check that finds the connection up leaves the state alone; only the new connect after
  // Disconnect() resets it.
  EXPECT_EQ(client.GetConnectionData(1)->ConnectionState(), ccsInitialized) << "still up";
  client.GetConnection(1)->Disconnect();
  EXPECT_TRUE(client.CheckConnection(1));
  EXPECT_EQ(client.GetConnectionData(1)->ConnectionState(), ccsDefault);
}

TEST_F(KavetServerClientTest, CloseConnectionsLeavesAHeldManagerUsable) {
  AddDatabase(1, TClientMode::etWebModule);
  TKavetServerClient& client = Client();
  ASSERT_TRUE(client.CheckConnection(1));
  // Manager and record are held across CloseConnections(), as a request still in progress would
  // hold them.
  auto manager = client.GetConnection(1);
  auto data = client.GetConnectionData(1);
  std::atomic<bool> stop{false};
  // Keeps using both objects while another thread closes the connections. Failed calls are
  // expected and swallowed; what matters is that the objects stay valid.
  std::thread user([&] {
    while (!stop) {
      (void)manager->Connected();
      (void)data->ClientMode();
      try {
        manager->DataSnapServerMethodsHub()->GetKavetWebMethods()->GetVersion();
      } catch (const std::exception&) {
        // A closed connection fails the call; it must not crash.
      }
    }
  });
  // Gives the thread time to make calls before the close, and the second sleep gives it time for
  // calls after it.
  std::this_thread::sleep_for(20ms);
  client.CloseConnections();
  std::this_thread::sleep_for(20ms);
  stop = true;
  user.join();
  EXPECT_FALSE(manager->Connected());
  // The client has dropped its record although this test still holds a copy.
  EXPECT_EQ(Raised([&] { client.GetConnectionData(1); }), "EListError: Item not found");
  // The next check makes what it needs again.
  EXPECT_TRUE(client.CheckConnection(1));
  // The old manager is still held here, so its address cannot be reused and the comparison is
  // meaningful.
  EXPECT_NE(client.GetConnection(1), manager);
}

// Eight threads ask at once, so that the first creation is contended; all must get the same
// object.
TEST(KavetServerClientFactoryTest, OneClientPerProcess) {
  std::vector<std::future<std::shared_ptr<IKavetServerClient>>> made;
  for (int i = 0; i < 8; ++i) {
    made.push_back(std::async(std::launch::async, [] { return GetKavetServerClient(); }));
  }
  auto first = made[0].get();
  // Needed because eight null pointers would also compare equal below.
  ASSERT_NE(first, nullptr);
  for (std::size_t i = 1; i < made.size(); ++i) {
    EXPECT_EQ(made[i].get(), first);
  }
}

}  // namespace
}  // namespace kavet
