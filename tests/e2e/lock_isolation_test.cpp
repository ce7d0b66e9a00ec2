// The WebGatewayService program while a server call hangs: the request in
// the call holds the request lock and the requests behind it wait for their
// turn, but answers that never reach the lock (the default route's 400, a
// missing path id's 404, a refused charset) go out at once, and the waiting
// requests are answered one after the other once the call returns.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>

#include "platform/dbx/dbx_server.h"
#include "tests/e2e/hold_gate.h"
#include "tests/e2e/live_gateway.h"

namespace kavet::e2e {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kSalaryDate = "TKavetServerMethods.GetKavetSalaryDate";
constexpr int kWaiting = 8;

std::string SalaryDateRequest() {
  return std::string("GET /salarydate?dbAlias=1 HTTP/1.1\r\nHost: 127.0.0.1\r\nappId: ") +
         kPortalAppId + "\r\n\r\n";
}

TEST(LockIsolationTest, AnswersOutsideTheLockGoOutWhileAServerCallHangs) {
  TLiveGateway gateway;
  ASSERT_GT(gateway.Port(), 0);
  // Connects and logs in, so that every later request makes one call.
  ASSERT_EQ(gateway.Send("GET", "/salarydate?dbAlias=1").Status, 200);

  // Every salary date call is held in the middle until the gate opens.
  THoldGate frozen;
  gateway.Simulator().SetMethod(kSalaryDate, [&frozen](dbx::TServerCall& Call) {
    frozen.Pass();
    Call.Out(0).SetDateTime(45382.0);
  });
  std::atomic<int> answered{0};
  THeldClients clients(frozen);
  auto start_client = [&] {
    clients.Start([&] {
      try {
        auto connection = web::test::TTestConnection::Plain(gateway.Port());
        connection->Send(SalaryDateRequest());
        const auto response = connection->ReadResponse();
        if (response.Status == 200 &&
            response.Body == R"({"result":"success","data":"2024-03-31"})")
          ++answered;
      } catch (const std::exception&) {
        // Counted as not answered.
      }
    });
  };
  // One request in the call, then eight behind it, waiting for the lock.
  start_client();
  ASSERT_TRUE(frozen.WaitForComers(1));
  for (int i = 0; i < kWaiting; ++i) start_client();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));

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
        response = gateway.Send(c.method, c.target, c.body, c.headers);
      } catch (const std::exception& e) {
        ADD_FAILURE() << "no answer: " << e.what();
      }
      const auto took =
          std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
      EXPECT_EQ(response.Status, c.status);
      EXPECT_EQ(response.Body, c.answer);
      EXPECT_LT(took.count(), 100);
    }
  }
  EXPECT_EQ(frozen.Comers(), 1) << "the waiting requests stay out of the lock";

  clients.OpenAndJoin();
  EXPECT_EQ(answered.load(), 1 + kWaiting);
  EXPECT_EQ(frozen.Comers(), 1 + kWaiting);
  EXPECT_EQ(frozen.MostInside(), 1);
  EXPECT_EQ(gateway.Stop(), 0) << gateway.GatewayStderr();
}

}  // namespace
}  // namespace kavet::e2e
