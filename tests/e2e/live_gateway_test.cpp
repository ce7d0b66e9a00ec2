// The live gateway itself: a route answered through the simulator, with the
// record of the server calls that answered it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dbx/dbx_server.h"
#include "tests/e2e/live_gateway.h"

namespace kavet::e2e {
namespace {

TEST(LiveGatewayTest, AnswersThroughTheSimulatorAndRecordsItsCalls) {
  TLiveGateway gateway;
  ASSERT_GT(gateway.Port(), 0);
  gateway.Simulator().SetMethod("TKavetServerMethods.GetKavetSalaryDate",
                                [](dbx::TServerCall& Call) { Call.Out(0).SetDateTime(45382.0); });
  // The first request connects and logs in; the second needs one call.
  ASSERT_EQ(gateway.Send("GET", "/salarydate?dbAlias=1").Status, 200);
  gateway.MarkCalls();
  const web::test::TRawResponse answer = gateway.Send("GET", "/salarydate?dbAlias=1");
  EXPECT_EQ(answer.Status, 200);
  EXPECT_EQ(answer.Body, R"({"result":"success","data":"2024-03-31"})");
  EXPECT_EQ(gateway.CallsSinceMark(),
            std::vector<std::string>{"TKavetServerMethods.GetKavetSalaryDate()"});
  EXPECT_EQ(gateway.Stop(), 0) << gateway.GatewayStderr();
}

TEST(LiveGatewayTest, CallLinesNameEachParameterByTypeAndValue) {
  appserver_sim::TSimCallRecord call;
  call.CommandText = "TKavetServerMethods.Example";
  call.Params.resize(5);
  call.Params[0].SetInt32(7);
  call.Params[1].SetString("Иван \"П\"");
  call.Params[2].SetNull();
  call.Params[3].SetBoolean(true);
  call.Params[4].SetStream(dbx::TBytes{1, 2, 3});
  EXPECT_EQ(CallLine(call),
            R"(TKavetServerMethods.Example(int32 7, string "Иван "П"", null, boolean true, )"
            R"(stream 3 bytes))");
}

}  // namespace
}  // namespace kavet::e2e
