// Many clients at once: every answer complete and meant for its own request,
// one request at a time in the locked section, and no counter update lost.
// A processor that hangs holds only its own request: answers outside the
// lock still go out, and the requests behind it hold no worker.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "gateway/processor_base/web_request_processor_classes.h"
#include "tests/e2e/gateway_under_test.h"
#include "tests/e2e/hold_gate.h"
#include "tests/gateway/request_handler/test_processors.h"

namespace kavet::e2e {
namespace {

using testing_support::TestProcessorFactory;
using testing_support::TTestProcessor;

// Runs two tests against a gateway started with four workers, with the processor bodies swapped
// for scripts set on the shared test factory. In the first, client threads send a fixed mix of
// requests while one watch records how many scripts overlap, and the counters are compared with
// their values from before the load. In the second, a gate holds one script while other requests
// are timed. The client threads share only atomics and objects owned by the test body, so they are
// joined before the totals are read.
constexpr int kClients = 64;
constexpr int kRequestsPerClient = 16;

// Counts the processors running at once; the echo, after a moment inside so
// that a second request has the time to come in if the lock let it.
class TSectionWatch {
 public:
  // The returned closure keeps a pointer to this watch, so the watch must outlive every call of
  // the script. Given to two processors, it counts both as one section.
  testing_support::TProcessScript Script() {
    return [this](TTestProcessor& Self, TWebMethodBaseInputData* InputData,
                  web::TMethodType MethodType, const std::string& EntityType,
                  const std::string& EntityType2) {
      // The increment hands back this call's own count in one atomic step: a second caller that
      // overlaps the first gets 2.
      const int now = ++inside_;
      int most = most_.load();
      // A failed exchange reloads most, so the loop ends once the record is at least now. With now
      // 2 and most 1, if another thread stores 3 first, the retry sees 2 > 3 is false and leaves
      // the 3 alone.
      while (now > most && !most_.compare_exchange_weak(most, now)) {
      }
      std::this_thread::yield();
      const bool result = Self.Echo(InputData, MethodType, EntityType, EntityType2);
      // Leaving is counted after the echo, so the section measured covers the whole processor
      // body.
      --inside_;
      return result;
    };
  }
  int Most() const { return most_.load(); }

 private:
  std::atomic<int> inside_{0};
  std::atomic<int> most_{0};
};

TEST(ConcurrencyTest, SixtyFourClientsGetTheirOwnAnswersOneInTheLockAtATime) {
  // The server's default worker count: the clients far outnumber them.
  TGatewayUnderTest gateway(false, 4);
  testing_support::TScriptScope scripts;
  TSectionWatch watch;
  TestProcessorFactory().SetScript(processor_classes::TGetEmployeeBaseDataProcessor(),
                                   watch.Script());
  TestProcessorFactory().SetScript(processor_classes::TWebLoginProcessor(), watch.Script());
  // The counters are compared as differences, so whatever they held before this test does not
  // matter.
  const int base_data = CounterCount(rspcGetEmpBaseData);
  const int login = CounterCount(rspcLogin);
  const int version = CounterCount(rspcGetVersion);

  std::atomic<int> failures{0};
  std::atomic<int> counted{0};
  std::vector<std::thread> clients;
  for (int client = 0; client < kClients; ++client) {
    // The client number is copied because the loop goes on changing it; the rest may be
    // references, since the threads are joined within this scope.
    clients.emplace_back([&, client] {
      // An exception leaving a thread's function would end the whole test program. Caught here, it
      // costs this client its remaining requests, which also leaves counted short.
      try {
        auto connection = gateway.Connect();  // one keep-alive connection each
        for (int i = 0; i < kRequestsPerClient; ++i) {
          // Unique across all clients, as i stays below 1000: client 3, request 5 asks for 3005,
          // and an answer meant for another request shows a different number.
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
              // Of the 16 rounds, 3 and 11 leave the employee id empty and expect 404; 7 and 15
              // ask for an unknown path and expect 400.
              request = {"GET", i % 8 == 3 ? "/employees//basedata" : "/nothing", {{"appId", "7"}}};
              break;
          }
          connection->Send(FormatRequest(request));
          // The answer is read before the next request goes out, so a connection has one request
          // under way at a time.
          const auto response = connection->ReadResponse();
          bool ok = false;
          switch (i % 4) {
            case 0:
              // The status is tested first, so the envelope is only parsed for a 200.
              ok = response.Status == 200 &&
                   EnvelopeData(response).At("input").At("fields").At("FEmpId").AsInt() == id;
              break;
            case 1:
              ok = response.Status == 200 &&
                   EnvelopeData(response).At("input").At("fields").At("FUserName").AsString() ==
                       user;
              break;
            case 2:
              // This request carries no appId header, and its error body is compared whole, so a
              // truncated or mixed answer fails.
              ok =
                  response.Status == 400 &&
                  response.Body ==
                      R"({"result":"error","data":{"code":1,"message":"Invalid request content!"}})";
              break;
            default:
              ok = response.Status == (i % 8 == 3 ? 404 : 400) && !response.Body.empty();
              break;
          }
          // Counts the requests of the three kinds whose counters are checked below, whether or
          // not the answer was right.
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
  // 64 * 16 / 4 = 256 of each kind, 768 for the three. A lost update would leave a counter's
  // difference below 256.
  const int per_kind = kClients * kRequestsPerClient / 4;
  EXPECT_EQ(CounterCount(rspcGetEmpBaseData) - base_data, per_kind);
  EXPECT_EQ(CounterCount(rspcLogin) - login, per_kind);
  EXPECT_EQ(CounterCount(rspcGetVersion) - version, per_kind);
  EXPECT_EQ(counted.load(), 3 * per_kind);
  // Exactly 1: 2 would mean two processors overlapped, 0 that no script ran.
  EXPECT_EQ(watch.Most(), 1);
}

TEST(ConcurrencyTest, AnswersOutsideTheLockGoOutWhileAProcessorHangs) {
  TGatewayUnderTest gateway(false, 4);
  testing_support::TScriptScope scripts;
  // Declared before the clients that use it, so it is destroyed after them even when an assertion
  // leaves the test early.
  THoldGate held;
  TestProcessorFactory().SetScript(
      processor_classes::TGetEmployeeBaseDataProcessor(),
      [&held](TTestProcessor& Self, TWebMethodBaseInputData* InputData, web::TMethodType MethodType,
              const std::string& EntityType, const std::string& EntityType2) {
        held.Pass();
        return Self.Echo(InputData, MethodType, EntityType, EntityType2);
      });

  // One request in the processor, eight waiting for the lock: twice the
  // workers the server has.
  constexpr int kWaiting = 8;
  std::atomic<int> answered{0};
  THeldClients clients(held);
  auto start_client = [&](int id) {
    // The id is copied, as the parameter is gone when start_client returns while the thread still
    // runs.
    clients.Start([&, id] {
      try {
        const auto response = gateway.Send(
            {"GET", "/employees/" + std::to_string(id) + "/basedata?dbAlias=1", {{"appId", "7"}}});
        if (response.Status == 200 &&
            EnvelopeData(response).At("input").At("fields").At("FEmpId").AsInt() == id) {
          ++answered;
        }
      } catch (const std::exception&) {
        // Counted as not answered.
      }
    });
  };
  start_client(100);
  // The first request must be inside the processor before the others start, or one of them could
  // take the lock instead.
  ASSERT_TRUE(held.WaitForComers(1));
  for (int i = 1; i <= kWaiting; ++i) start_client(100 + i);
  // The eight waiting requests never reach the gate, so it cannot tell when they have arrived; the
  // pause gives them time to.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));

  const TRequest early[] = {
      {"GET", "/", {{"appId", "7"}}},
      {"GET", "/employees//basedata?dbAlias=1", {{"appId", "7"}}},
      {"GET", "/nothing", {{"appId", "7"}}},
  };
  for (const TRequest& request : early) {
    SCOPED_TRACE(request.Target);
    const auto started = std::chrono::steady_clock::now();
    // Declared outside the try so that the checks below still run after a failed send.
    web::test::TRawResponse response;
    try {
      response = gateway.Send(request);
    } catch (const std::exception& e) {
      ADD_FAILURE() << "no answer: " << e.what();
    }
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(response.Status, request.Target == "/employees//basedata?dbAlias=1" ? 404 : 400);
    // The gate opens only after this loop, so a request that had to wait for the held one could
    // not finish within the bound.
    EXPECT_LT(took, std::chrono::milliseconds(100));
  }
  // Still one: none of the eight has entered the processor.
  EXPECT_EQ(held.Comers(), 1);

  clients.OpenAndJoin();
  // All nine, ids 100 to 108, each with its own id in the answer.
  EXPECT_EQ(answered.load(), 1 + kWaiting);
  EXPECT_EQ(held.Comers(), 1 + kWaiting);
}

}  // namespace
}  // namespace kavet::e2e
