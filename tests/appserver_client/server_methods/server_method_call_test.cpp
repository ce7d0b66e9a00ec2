// Server-method calls through the whole layer: command cache, guard,
// background execution, error filter, streams, objects, login and version.

#include <atomic>
#include <chrono>
#include <future>
#include <sstream>
#include <thread>
#include <vector>

#include "appserver_client/call_layer/kavet_client_exceptions.h"
#include "appserver_client/call_layer/server_method_proxy.h"
#include "appserver_client/io_objects/array_wrapper.h"
#include "appserver_client/server_methods/datasnap_client_base.h"
#include "platform/rtl/exceptions.h"
#include "tests/appserver_client/connection/background_echo_client.h"
#include "tests/appserver_client/connection/sim_connection_fixture.h"

namespace kavet {
namespace {

using namespace std::chrono_literals;
using testing_support::TBackgroundEchoClient;

constexpr const char* kEcho = "TKavetServerMethods.EchoString";
constexpr const char* kGetAddFields = "TKavetServerMethods.GetAddFields";

// Three echo calls must share one cached command, and each must still send its own text, the empty
// one included. The cache is then asked for the command directly to show that it is the same
// object.
TEST_F(SimConnectionTest, OneCommandPerMethodAndConnection) {
  auto manager = Connected();
  auto client =
      std::dynamic_pointer_cast<TKavetServerMethodsClient>(manager->ServerMethodsClient());
  ASSERT_NE(client, nullptr);
  for (const char* text : {"a", "б", ""}) {
    EXPECT_EQ(client->EchoString(text), text);
  }
  auto cache = std::dynamic_pointer_cast<TDbxCommandManager>(client->DbxCommandManager());
  EXPECT_EQ(cache->CommandCount(), 2u);  // GetChannelId and EchoString
  // CheckCommand also takes the call guard, so it has to be paired with ReleaseCommand; without
  // the release the next call would wait for good.
  auto command = client->CheckCommand("EchoString", false, "");
  client->ReleaseCommand(command);
  EXPECT_EQ(cache->GetCommand(nullptr, "EchoString", false), command);
  EXPECT_EQ(command->GetCommandText(), kEcho);

  auto calls = Simulator().CallLog().CallsOf(kEcho);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[1].TypeName(0), "string");
  EXPECT_EQ(calls[1].Text(0), "б");
  EXPECT_EQ(calls[1].Params.size(), 1u) << "the previous result is not sent again";
}

TEST_F(SimConnectionTest, TheGuardSerialisesCallsOfBothClients) {
  auto manager = Connected();
  auto client =
      std::dynamic_pointer_cast<TKavetServerMethodsClient>(manager->ServerMethodsClient());
  auto web = manager->DataSnapServerMethodsHub()->GetKavetWebMethods();
  // Connecting has already logged calls of its own; clearing them lets the count of 0 below prove
  // that neither waiting call reached the server.
  Simulator().CallLog().Clear();

  // This thread holds a call open; the others must wait for it.
  auto held = client->CheckCommand("EchoString", false, "EchoString(held)");
  EXPECT_TRUE(client->IsCommandPending());
  EXPECT_EQ(client->CurrentCommandName(), "EchoString(held)");
  // launch::async forces real threads. A deferred call would not start until get() and would
  // report deferred instead of timeout.
  auto echo = std::async(std::launch::async, [&] { return client->EchoString("second"); });
  auto version = std::async(std::launch::async, [&] { return web->GetVersion(); });
  EXPECT_EQ(echo.wait_for(200ms), std::future_status::timeout);
  // No further wait is needed, as both calls were started before the 200 ms above ran out.
  EXPECT_EQ(version.wait_for(0ms), std::future_status::timeout);
  EXPECT_EQ(Simulator().CallLog().Count(), 0u);

  // The release must come before the get() calls, which would otherwise block for ever. The checks
  // above are EXPECT for a similar reason: an early return would destroy the futures, whose
  // destructors wait for threads still held up by the guard.
  client->ReleaseCommand(held);
  EXPECT_EQ(echo.get(), "second");
  EXPECT_EQ(version.get(), "1.0.0");
  EXPECT_FALSE(client->IsCommandPending());
  EXPECT_GT(client->GetLastCmdInvokeTime(), 0);
}

TEST_F(SimConnectionTest, PendingWhileTheServerRunsTheCall) {
  auto manager = Connected();
  auto client = manager->ServerMethodsClient();
  // Written on the simulator's thread; the socket orders it before the answer.
  std::atomic<bool> pending_during_call{false};
  // The handler runs while the client is waiting for its answer, which is the one moment when the
  // pending flag can be seen from the server's side. Slot 1 is the result, after the single
  // argument in slot 0.
  Simulator().SetMethod(kEcho, [&](dbx::TServerCall& call) {
    pending_during_call = client->IsCommandPending();
    call.Out(1).SetString("done");
  });
  EXPECT_EQ(client->EchoString("x"), "done");
  EXPECT_TRUE(pending_during_call);
  EXPECT_FALSE(client->IsCommandPending());
}

TEST_F(SimConnectionTest, BackgroundCallRunsTheWaitCallbackEvery50ms) {
  auto manager = Connected();
  // This client's manager counts its callbacks in WaitCalls(). The ticking client below has a
  // manager of its own, whose callback records times and the thread.
  TBackgroundEchoClient background(manager->ServerMethodsClient());
  appserver_sim::TSimFault slow;
  slow.Delay = 400ms;
  // The delay is used up by the first echo, the ticking one, so the later "fast" call runs without
  // it.
  slow.Times = 1;
  Simulator().Faults().Set(kEcho, slow);

  // Filled without a lock, which works because the callback runs on the calling thread, as the
  // thread id check below confirms.
  std::vector<std::chrono::steady_clock::time_point> ticks;
  std::thread::id callback_thread;
  auto manager_with_ticks = std::make_unique<TClientConnectionManagerWeb>([&](bool) {
    ticks.push_back(std::chrono::steady_clock::now());
    callback_thread = std::this_thread::get_id();
  });
  manager_with_ticks->SetHost("127.0.0.1");
  manager_with_ticks->SetPortNo(Simulator().Port());
  ASSERT_TRUE(manager_with_ticks->Connect()) << manager_with_ticks->ConnectionError();
  TBackgroundEchoClient ticking(manager_with_ticks->ServerMethodsClient());

  EXPECT_EQ(ticking.Echo("slow"), "slow");
  EXPECT_EQ(callback_thread, std::this_thread::get_id());
  // A delay of 400 ms leaves room for about eight steps of 50 ms. Asking for three, and for gaps
  // of 45 ms, leaves a margin for a busy machine and for timer rounding.
  ASSERT_GE(ticks.size(), 3u);
  for (std::size_t i = 1; i < ticks.size(); ++i) {
    EXPECT_GE(ticks[i] - ticks[i - 1], 45ms);
  }

  // A fast call still waits one step and runs the callback once.
  const int before = WaitCalls();
  EXPECT_EQ(background.Echo("fast"), "fast");
  EXPECT_GE(WaitCalls(), before + 1);
}

TEST_F(SimConnectionTest, BackgroundFailureIsFilteredAndRaisedAfterTheWorkerEnds) {
  auto manager = Connected();
  TBackgroundEchoClient background(manager->ServerMethodsClient());
  appserver_sim::TSimFault failing;
  // Long enough for two waits of 50 ms, hence the two callbacks expected below.
  failing.Delay = 120ms;
  // Only the text between the two VALIDATE marks reaches the caller; the class name before them
  // and the address after them are dropped.
  failing.ErrorText = "EDatabaseError ###VALIDATE###Невалиден период!###VALIDATE### at 0x1";
  failing.Times = 1;
  Simulator().Faults().Set(kEcho, failing);

  auto started = std::chrono::steady_clock::now();
  try {
    background.Echo("x");
    FAIL() << "the server's failure must reach the caller";
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message(), "Невалиден период!");
    // The exception has the plain base class, whatever class name the server's text mentions.
    EXPECT_STREQ(e.ClassName(), "Exception");
  }
  // Raising earlier than the server's delay would mean that the caller had not waited for the
  // worker.
  EXPECT_GE(std::chrono::steady_clock::now() - started, 120ms);
  EXPECT_GE(WaitCalls(), 2);
  EXPECT_FALSE(manager->ServerMethodsClient()->IsCommandPending());
  // The fault covered one call only, so this one succeeds if it gets through; a guard still held
  // would leave it waiting.
  EXPECT_EQ(background.Echo("next"), "next") << "the guard was released";
}

TEST_F(SimConnectionTest, ServerErrorsReachTheCallerFiltered) {
  auto manager = Connected();
  auto client = manager->ServerMethodsClient();
  struct TCase {
    std::string ServerText;
    std::string Expected;
  };
  // A text without marks passes unchanged, and a marked one is cut down to what lies between them.
  // A single mark has no partner, so that text stays whole.
  const TCase cases[] = {
      {"Plain failure", "Plain failure"},
      {"x ###UPLOAD###Файлът е празен.###UPLOAD### y", "Файлът е празен."},
      {"only ###VALIDATE### once", "only ###VALIDATE### once"},
  };
  for (const TCase& c : cases) {
    appserver_sim::TSimFault fault;
    fault.ErrorText = c.ServerText;
    fault.Times = 1;
    Simulator().Faults().Set(kEcho, fault);
    EXPECT_EQ(RaisedMessage([&] { client->EchoString("x"); }), c.Expected);
  }
  EXPECT_EQ(client->EchoString("still usable"), "still usable");
  // The caller gives the bare method name; the full name in the server's error shows that the
  // client puts its class in front.
  EXPECT_NE(RaisedMessage([&] {
              CallServerMethod<int32_t>(*client, {"NoSuchMethod"});
            }).find("Server method \"TKavetServerMethods.NoSuchMethod\" not found"),
            std::string::npos);
}

TEST_F(SimConnectionTest, StreamResultsAreCallerOwnedCopies) {
  auto manager = Connected();
  auto client = manager->ServerMethodsClient();
  // Written by the test and read by the handler on the simulator's thread, so it is atomic. It has
  // to be set before each call.
  std::atomic<std::size_t> size{0};
  Simulator().SetMethod(kGetAddFields, [&](dbx::TServerCall& call) {
    std::string bytes(size.load(), '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      bytes[i] = static_cast<char>('a' + i % 26);
    }
    call.Out(1).SetStream(std::string_view(bytes));
  });
  TIntegerArrayWrapper input({1, 2});
  // Size 0 must still give a stream, not a null pointer; the other two are a large size and the
  // same size plus one byte.
  for (std::size_t wanted : {std::size_t{0}, std::size_t{61440}, std::size_t{61441}}) {
    size = wanted;
    auto stream = client->GetAddFields(&input);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->str().size(), wanted);
    // The copy is positioned at its start, so a caller can read it straight away.
    EXPECT_EQ(stream->tellg(), 0);
    if (wanted > 0) {
      EXPECT_EQ(stream->str().substr(0, 3), "abc");
    }
  }
  // A result taken earlier stays intact when the next call runs.
  size = 5;
  auto first = client->GetAddFields(&input);
  size = 3;
  auto second = client->GetAddFields(&input);
  EXPECT_EQ(first->str(), "abcde");
  EXPECT_EQ(second->str(), "abc");
  // back() is the latest call. The input travels as JSON with its class name and fields, though
  // the result is a stream.
  EXPECT_EQ(Simulator().CallLog().CallsOf(kGetAddFields).back().Text(0),
            R"({"type":"KavetDSCommon.TArrayWrapper<System.Integer>","id":1,)"
            R"("fields":{"FArray":[1,2]}})");
}

TEST_F(SimConnectionTest, NilObjectTravelsAsNull) {
  auto manager = Connected();
  Simulator().SetMethod("TKavetServerMethods.GetAddFieldItems",
                        [](dbx::TServerCall& call) { call.Out(1).SetStream(std::string_view()); });
  auto stream = manager->ServerMethodsClient()->GetAddFieldItems(nullptr);
  EXPECT_EQ(stream->str(), "");
  auto calls = Simulator().CallLog().CallsOf("TKavetServerMethods.GetAddFieldItems");
  ASSERT_EQ(calls.size(), 1u);
  // A null pointer is sent as a null value of its own type, not as a JSON value.
  EXPECT_EQ(calls[0].TypeName(0), "null");
}

TEST_F(SimConnectionTest, NullObjectResultComesBackAsNil) {
  auto manager = Connected();
  Simulator().SetMethod("TKavetServerMethods.GetWrapper",
                        [](dbx::TServerCall& call) { call.Out(0).SetNull(); });
  // The method has no parameters, so its result is slot 0. A null there becomes a null pointer,
  // not an empty wrapper.
  auto result = CallServerMethod<TObjectResult<TIntegerArrayWrapper>>(
      *manager->ServerMethodsClient(), {"GetWrapper"});
  EXPECT_EQ(result, nullptr);
}

// One call with fourteen arguments, which take slots 0 to 13 in the order they are written,
// followed by the result in slot 14. The handler answers by slot number, so moving an argument
// means changing the handler and the expected list too.
TEST_F(SimConnectionTest, EveryParameterKindTakesItsPositionAndDirection) {
  auto manager = Connected();
  Simulator().SetMethod("TKavetServerMethods.Probe", [](dbx::TServerCall& call) {
    // Slot 9 is the Var argument: its value is read and then replaced in the same slot, so "var"
    // comes back as "var!".
    call.Out(9).SetString(call.In(9).GetString() + "!");
    call.Out(10).SetInt32(42);
    call.Out(11).SetString("read back");
    TIntegerArrayWrapper wrapper({4, 5});
    call.Out(12).SetJSONValue(dbx::TJSONMarshal().Marshal(wrapper));
    call.Out(14).SetDateTime(45000.25);
  });
  std::stringstream stream("stream bytes");
  // Moved off the start on purpose: the whole text must be sent all the same, and the position
  // must be 3 again afterwards.
  stream.seekg(3);
  std::string var = "var";
  int32_t out = -1;
  std::string not_sent;
  std::unique_ptr<TIntegerArrayWrapper> out_object;
  auto freed = std::make_unique<TIntegerArrayWrapper>(std::vector<int32_t>{9});
  rtl::TDateTime result = CallServerMethod<TDateTimeResult>(
      *manager->ServerMethodsClient(), {"Probe", false, true}, proxy::In(int32_t{7}),
      proxy::In(int64_t{1} << 40), proxy::In(uint16_t{65535}), proxy::In(uint8_t{255}),
      proxy::In(true), proxy::In(2.5), proxy::InDateTime({45000.5}), proxy::InStream(&stream),
      proxy::Null(), proxy::Var(var), proxy::Out(out), proxy::OutNotSent(not_sent),
      proxy::OutObject(out_object), proxy::InObjectFreed(freed));

  EXPECT_EQ(result, 45000.25);
  EXPECT_EQ(var, "var!");
  EXPECT_EQ(out, 42);
  EXPECT_EQ(not_sent, "read back");
  ASSERT_NE(out_object, nullptr);
  EXPECT_EQ(out_object->ToArray(), (std::vector<int32_t>{4, 5}));
  EXPECT_EQ(freed, nullptr) << "a freed object is gone once marshalled";
  EXPECT_EQ(stream.tellg(), 3) << "the caller's stream is left as it was";

  auto sent = Simulator().CallLog().CallsOf("TKavetServerMethods.Probe").front();
  // What the server received, slot by slot. 1 << 40 needs more than 32 bits, and 65535 and 255 are
  // the largest values of their types. The Out argument arrives as 0 although the variable held
  // -1, so the caller's value isn't sent; OutNotSent and OutObject arrive as null.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"int32", "7"},
      {"int64", "1099511627776"},
      {"uint16", "65535"},
      {"uint8", "255"},
      {"boolean", "true"},
      {"double", "2.5"},
      {"datetime", "45000.5"},
      {"stream", "stream bytes"},
      {"null", "null"},
      {"string", "var"},
      {"int32", "0"},
      {"null", "null"},
      {"null", "null"},
      {"json", R"({"type":"KavetDSCommon.TArrayWrapper<System.Integer>",)"
               R"("id":1,"fields":{"FArray":[9]}})"},
      {"datetime", "0"}};
  // Has to stop the test on a mismatch, because the loop below indexes both lists up to the
  // expected size.
  ASSERT_EQ(sent.Params.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(sent.TypeName(i), expected[i].first) << i;
    EXPECT_EQ(sent.Text(i), expected[i].second) << i;
  }
}

TEST_F(SimConnectionTest, LoginsSendTheRecordAndTakeTheServersBack) {
  auto manager = Connected();
  struct TCase {
    const char* UserName;
    const char* Password;
    bool Expected;
  };
  for (TCase c : {TCase{"webportal", "webportal-demo", true}, TCase{"webportal", "wrong", false},
                  TCase{"nobody", "x", false}}) {
    // Each round needs a new record, since Login swaps the one passed in for the server's.
    auto login = std::make_unique<TLoginData>();
    login->FUserName = c.UserName;
    login->FUserPwd = c.Password;
    login->FAppType = atWebDesk;
    login->FClientType = catKadri;
    // A successful login must clear this text and a refused one must replace it; either way
    // "stale" may not remain.
    std::string error = "stale";
    EXPECT_EQ(manager->ServerMethodsClient()->Login(login, error), c.Expected) << c.UserName;
    ASSERT_NE(login, nullptr) << "the server's login object replaces the one sent";
    // The record that comes back has an empty password, even after a successful login.
    EXPECT_EQ(login->FUserPwd, "");
    EXPECT_EQ(login->FUserId, c.Expected ? 2 : 0);
    EXPECT_EQ(error, c.Expected ? "" : "Грешно потребителско име или парола!");
  }
  auto sent = Simulator().CallLog().CallsOf("TKavetServerMethods.Login").front();
  EXPECT_EQ(sent.TypeName(0), "json");
  // The error argument goes out as null, so the caller's "stale" never reaches the server.
  EXPECT_EQ(sent.TypeName(1), "null");

  auto web = manager->DataSnapServerMethodsHub()->GetKavetWebMethods();
  auto login = std::make_unique<TLoginData>();
  login->FUserName = "webgateway";
  login->FUserPwd = "webgateway-demo";
  login->FAppType = atWebAssets;
  std::string error;
  EXPECT_TRUE(web->Login(login, error)) << error;
  EXPECT_EQ(login->FUserId, 1);
  // The application type sent is still there in the record the server returns.
  EXPECT_EQ(login->FAppType, atWebAssets);
}

TEST_F(SimConnectionTest, VersionCheckAnswersWithTheServersReason) {
  auto manager = Connected();
  auto web = manager->DataSnapServerMethodsHub()->GetKavetWebMethods();
  std::string error = "stale";
  EXPECT_TRUE(web->CheckVersion("1.0.0", error));
  EXPECT_EQ(error, "");
  EXPECT_FALSE(web->CheckVersion("0.9.9", error));
  EXPECT_NE(error.find("0.9.9"), std::string::npos);
  // From here on even 1.0.0, accepted above, is refused, and the given reason reaches the caller
  // word for word.
  Simulator().Faults().SetVersionRefusal("Сървърът е в профилактика");
  EXPECT_FALSE(web->CheckVersion("1.0.0", error));
  EXPECT_EQ(error, "Сървърът е в профилактика");
  // front() is the first of the three checks, the one that was accepted.
  auto check = Simulator().CallLog().CallsOf("TKavetServerWebModuleMethods.CheckVersion").front();
  EXPECT_EQ(check.Params.size(), 2u);
  EXPECT_EQ(check.Text(0), "1.0.0");
}

}  // namespace
}  // namespace kavet
