// Many clients at once: every answer complete and meant for its own request,
// and no counter update lost.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/gateway_under_test.h"

namespace kavet::e2e {
namespace {

constexpr int kClients = 32;
constexpr int kRequestsPerClient = 16;

TEST(ConcurrencyTest, ThirtyTwoClientsGetTheirOwnCompleteAnswers) {
  TGatewayUnderTest gateway(false, kClients);
  const int base_data = CounterCount(rspcGetEmpBaseData);
  const int login = CounterCount(rspcLogin);
  const int version = CounterCount(rspcGetVersion);

  std::atomic<int> failures{0};
  std::atomic<int> counted{0};
  std::vector<std::thread> clients;
  for (int client = 0; client < kClients; ++client) {
    clients.emplace_back([&, client] {
      try {
        auto connection = gateway.Connect();  // one keep-alive connection each
        for (int i = 0; i < kRequestsPerClient; ++i) {
          const int id = client * 1000 + i;
          const std::string user = "потребител " + std::to_string(id);
          TRequest request;
          switch (i % 4) {
            case 0:
              request = {"GET",
                         "/employees/" + std::to_string(id) + "/basedata?dbAlias=1",
                         {{"appId", "7"}}};
              break;
            case 1:
              request = {"POST",
                         "/login",
                         {{"appId", "7"}, {"Content-Type", "application/json"}},
                         R"({"userName":")" + user + R"(","paswd":"p","dbAlias":1})"};
              break;
            case 2:
              request = {"GET", "/version?dbAlias=1", {}};
              break;
            default:
              request = {"GET", i % 8 == 3 ? "/employees//basedata" : "/nothing", {{"appId", "7"}}};
              break;
          }
          connection->Send(FormatRequest(request));
          const auto response = connection->ReadResponse();
          bool ok = false;
          switch (i % 4) {
            case 0:
              ok = response.Status == 200 &&
                   EnvelopeData(response).At("input").At("fields").At("FEmpId").AsInt() == id;
              break;
            case 1:
              ok = response.Status == 200 &&
                   EnvelopeData(response).At("input").At("fields").At("FUserName").AsString() ==
                       user;
              break;
            case 2:
              ok =
                  response.Status == 400 &&
                  response.Body ==
                      R"({"result":"error","data":{"code":1,"message":"Invalid request content!"}})";
              break;
            default:
              ok = response.Status == (i % 8 == 3 ? 404 : 400) && !response.Body.empty();
              break;
          }
          if (i % 4 != 3) ++counted;
          if (!ok) {
            ++failures;
            ADD_FAILURE() << "client " << client << " request " << i << ": " << response.Head
                          << "\n"
                          << response.Body;
          }
        }
      } catch (const std::exception& e) {
        ++failures;
        ADD_FAILURE() << "client " << client << ": " << e.what();
      }
    });
  }
  for (auto& client : clients) client.join();

  EXPECT_EQ(failures.load(), 0);
  const int per_kind = kClients * kRequestsPerClient / 4;
  EXPECT_EQ(CounterCount(rspcGetEmpBaseData) - base_data, per_kind);
  EXPECT_EQ(CounterCount(rspcLogin) - login, per_kind);
  EXPECT_EQ(CounterCount(rspcGetVersion) - version, per_kind);
  EXPECT_EQ(counted.load(), 3 * per_kind);
}

}  // namespace
}  // namespace kavet::e2e
