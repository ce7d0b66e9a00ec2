// The simulator as a server, seen by the platform's plain client: what it
// answers to calls the gateway's layer would never make.

#include <gtest/gtest.h>

#include "platform/dbx/dbx_errors.h"
#include "platform/dbx/sql_connection.h"
#include "platform/json/json_parser.h"
#include "tools/appserver-sim/app_server_simulator.h"

namespace appserver_sim {
namespace {

// Every test gets a simulator of its own and one client connection to it. A test makes its calls
// through Call and then checks the returned error text, the result parameters or what the
// simulator logged.
class SimServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Started before its port is read, since the connection needs the port of the running
    // simulator.
    simulator_.Start();
    connection_.Params().SetValue("HostName", "127.0.0.1");
    connection_.Params().SetValue("Port", std::to_string(simulator_.Port()));
    connection_.Open();
  }
  // The call's error text ("" when it succeeds).
  std::string Call(const std::string& Command,
                   const std::function<void(dbx::TDBXParameterList&)>& Set,
                   dbx::TDBXParameterList* Result = nullptr) {
    auto command = connection_.CreateCommand();
    command->SetText(Command);
    Set(command->GetParameters());
    // Only a TDBXError becomes text; another exception leaves Call and fails the test. On an error
    // Result stays as the caller passed it.
    try {
      command->ExecuteUpdate();
    } catch (const dbx::TDBXError& e) {
      return e.Message();
    }
    if (Result != nullptr) {
      *Result = command->GetParameters();
    }
    return {};
  }

  // Declared before the connection, so it is destroyed after it: members go in reverse order.
  TAppServerSimulator simulator_;
  dbx::TSQLConnection connection_;
};

TEST_F(SimServerTest, RecordsEveryCallWithItsParameters) {
  dbx::TDBXParameterList result;
  EXPECT_EQ(Call(
                "TKavetServerMethods.EchoString",
                [](dbx::TDBXParameterList& p) { p[0].Value().SetString("echo"); }, &result),
            "");
  EXPECT_EQ(result.At(1).GetString(), "echo");
  // No such method exists, yet the call is logged with the types the client sent, here int32 and
  // boolean.
  EXPECT_EQ(Call("TKavetServerMethods.Unknown",
                 [](dbx::TDBXParameterList& p) {
                   p[0].Value().SetInt32(7);
                   p[1].Value().SetBoolean(true);
                 }),
            "Server method \"TKavetServerMethods.Unknown\" not found");
  auto calls = simulator_.CallLog().Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].CommandText, "TKavetServerMethods.Unknown");
  EXPECT_EQ(calls[1].TypeName(0), "int32");
  EXPECT_EQ(calls[1].Text(0), "7");
  EXPECT_EQ(calls[1].TypeName(1), "boolean");
  EXPECT_EQ(calls[1].Text(1), "true");
  // Both calls went over the fixture's one connection, hence one session.
  EXPECT_EQ(calls[0].SessionId, calls[1].SessionId);
}

TEST_F(SimServerTest, LoginChecksTheWireFormOfTheRecord) {
  struct TCase {
    const char* Json;
    const char* Error;
  };
  // Each case gets one check further: a wrong type name, then the right type without FUserPwd,
  // then both fields present but a number as FUserName.
  const TCase cases[] = {
      {R"({"type":"KavetDSCommon.TOther","id":1,"fields":{}})",
       "Cannot unmarshal parameter 0: KavetDSCommon.TLoginData expected, found "
       "\"KavetDSCommon.TOther\""},
      {R"({"type":"KavetDSCommon.TLoginData","id":1,"fields":{"FUserName":"x"}})",
       "Cannot unmarshal: field FUserPwd is missing"},
      {R"({"type":"KavetDSCommon.TLoginData","id":1,"fields":{"FUserName":1,"FUserPwd":""}})",
       "Cannot unmarshal: field FUserName must be text"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(
        Call("TKavetServerWebModuleMethods.Login",
             [&](dbx::TDBXParameterList& p) { p[0].Value().SetJSONValue(json::Parse(c.Json)); }),
        c.Error);
  }
  // The setter leaves the parameter list alone, so the complaint is about parameter 0 itself, not
  // its content.
  EXPECT_EQ(Call("TKavetServerMethods.Login", [](dbx::TDBXParameterList&) {}),
            "Cannot unmarshal parameter 0: it was not sent");
}

TEST_F(SimServerTest, VersionCheckRefusesMalformedVersions) {
  // Two parts, four parts, three parts that are not numbers, and no text at all.
  for (const char* version : {"1.0", "1.0.0.0", "a.b.c", ""}) {
    dbx::TDBXParameterList result;
    // A refusal is no call error: the call succeeds, with the verdict in parameter 2 and the
    // reason in parameter 1.
    ASSERT_EQ(Call(
                  "TKavetServerWebModuleMethods.CheckVersion",
                  [&](dbx::TDBXParameterList& p) { p[0].Value().SetString(version); }, &result),
              "");
    EXPECT_FALSE(result.At(2).GetBoolean()) << version;
    EXPECT_NE(result.At(1).GetString().find("Невалидна версия"), std::string::npos);
  }
}

TEST_F(SimServerTest, DelayIsCutShortByStop) {
  TSimFault slow;
  slow.Delay = std::chrono::seconds(30);
  simulator_.Faults().Set(kAnyMethod, slow);
  // The delayed call blocks its thread, so the test thread stays free to stop the simulator.
  std::thread caller([&] {
    Call("TKavetServerMethods.EchoString",
         [](dbx::TDBXParameterList& p) { p[0].Value().SetString("x"); });
  });
  // Stop must meet a call already under way; stopping earlier would not exercise the delay.
  ASSERT_TRUE(simulator_.CallLog().WaitForCount(1, std::chrono::seconds(5)));
  auto started = std::chrono::steady_clock::now();
  simulator_.Stop();
  // Joined before the time is taken, so the limit covers the caller's return too: 5 seconds
  // against a delay of 30.
  caller.join();
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

}  // namespace
}  // namespace appserver_sim
