// The WebGatewayService program while one server call hangs and clients come,
// ask and leave: each is let go at once (its socket, its request, its place
// and its memory), none of their requests reaches the server, and a
// newcomer is answered all the while. A client that only shuts its sending
// side is gone too, with the requests it pipelined.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/descriptors.h"
#include "tests/e2e/golden_envelopes.h"
#include "tests/e2e/hung_call.h"
#include "tests/e2e/live_gateway.h"
#include "tests/e2e/waiting_client.h"
#include "tests/support/sanitized_build.h"

namespace kavet::e2e {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using test_support::kSanitized;

// The gateway's connection limit (its default), and what it may hold besides
// its clients: refusals and closes under way (64), the listener, its event
// loops, the application server's connection, the log and the standard
// streams.
constexpr int kMaxConnections = 4096;
constexpr int kFixedDescriptors = 64 + 64;

// Resident memory in KiB.
long ResidentKiB(pid_t Pid) {
  std::ifstream status("/proc/" + std::to_string(Pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

// 12,000 clients connect, send a request that would wait for the lock, and
// close at once, while the lock's holder hangs in its call: the gateway's
// descriptors stay within its connection limit plus a few, its memory does
// not grow with their number, newcomers are answered as usual during and after the
// flood, none of the departed requests reaches the server, and the held
// request is answered once its call returns.
TEST(DepartedClientsTest, ClientsThatAskAndLeaveWhileACallHangsTakeNothingFromTheGateway) {
  TLiveGateway gateway;
  ASSERT_GT(gateway.Port(), 0);
  const int port = gateway.Port();
  const pid_t pid = gateway.GatewayPid();
  ASSERT_EQ(gateway.Send("GET", "/salarydate?dbAlias=1").Status, 200);
  THungCall hung(gateway);
  ASSERT_TRUE(hung.Started());
  const long resident_before = ResidentKiB(pid);
  const int descriptors_before = OpenDescriptors(pid);

  std::atomic<bool> flooding{true};
  std::atomic<int> most_descriptors{0};
  std::thread watch([&] {
    while (flooding.load()) {
      most_descriptors = std::max(most_descriptors.load(), OpenDescriptors(pid));
      std::this_thread::sleep_for(20ms);
    }
  });
  // Newcomers while they come and go, and after. A sanitized build reads
  // the flood several times as slowly, and a newcomer waits behind more of
  // it in the listen queue.
  const auto answered_in = kSanitized ? 10s : 1s;
  std::vector<TTimedAnswer> probes;
  auto probe = [&] {
    probes.push_back(GetAndWait(port, "/", 20s));
    const TTimedAnswer& last = probes.back();
    EXPECT_EQ(last.Answer.Status, 400) << last.Answer.Head;
    EXPECT_EQ(last.Answer.Body, Error(1, "Bad Request!"));
    EXPECT_LT(last.Took, answered_in);
  };
  // Two waves of 6,000: what the gateway holds after the second is what it
  // held after the first, however many come.
  constexpr int kThreads = 8;
  constexpr int kWave = 6000;
  std::atomic<int> sent{0};
  std::vector<long> resident_after;
  int descriptors_after = 0;
  for (int wave = 1; wave <= 2; ++wave) {
    std::vector<std::thread> leaving;
    for (int t = 0; t < kThreads; ++t) {
      leaving.emplace_back([&] {
        for (int i = 0; i < kWave / kThreads; ++i) {
          if (web::test::TTestConnection::Plain(port)->TrySend(SalaryDateRequest())) ++sent;
        }
      });
    }
    while (sent.load() < wave * kWave) {
      probe();
      std::this_thread::sleep_for(100ms);
    }
    for (auto& thread : leaving) thread.join();
    // The last of them are let go within moments.
    for (int i = 0; i < 500; ++i) {
      descriptors_after = OpenDescriptors(pid);
      if (descriptors_after <= descriptors_before + 8) break;
      std::this_thread::sleep_for(20ms);
    }
    EXPECT_LE(descriptors_after, descriptors_before + 8)
        << "departed clients still hold sockets after wave " << wave;
    resident_after.push_back(ResidentKiB(pid));
  }
  flooding = false;
  watch.join();
  probe();

  EXPECT_EQ(sent.load(), 2 * kWave);
  EXPECT_GE(probes.size(), 2u);
  EXPECT_LE(most_descriptors.load(), kMaxConnections + kFixedDescriptors);
  // A sanitized build keeps freed memory in quarantine: the bound is for
  // the real allocator. What the gateway keeps is what the most
  // connections open at once took (a few thousand at most, some KiB each),
  // not what 12,000 clients took: a departed client that stayed would hold
  // about 7 KiB, 80 MiB for them all.
  if (!kSanitized) {
    EXPECT_LT(resident_after[1] - resident_before, 48 * 1024)
        << "resident " << resident_before << " KiB before, " << resident_after[0]
        << " after the first wave, " << resident_after[1] << " after the second";
  }
  RecordProperty("most_descriptors", most_descriptors.load());
  RecordProperty("resident_kib", std::to_string(resident_before) + " " +
                                     std::to_string(resident_after[0]) + " " +
                                     std::to_string(resident_after[1]));
  EXPECT_EQ(hung.Release(), 200);
  EXPECT_EQ(hung.Calls(), 1) << "a request of a client that left reached the server";
  EXPECT_EQ(gateway.Stop(), 0) << gateway.GatewayStderr();
}

// A client that sends a request that must wait, pipelines a second behind
// it, and shuts its sending side is gone (as one that closed): the
// connection is closed without an answer while the call still hangs, and
// neither request is served.
TEST(DepartedClientsTest, AClientThatShutsItsSendingSideIsGoneWithWhatItPipelined) {
  TLiveGateway gateway;
  ASSERT_GT(gateway.Port(), 0);
  ASSERT_EQ(gateway.Send("GET", "/salarydate?dbAlias=1").Status, 200);
  THungCall hung(gateway);
  ASSERT_TRUE(hung.Started());

  auto client = web::test::TTestConnection::Plain(gateway.Port());
  client->Send(SalaryDateRequest() + "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  client->ShutdownSend();
  const auto started = Clock::now();
  EXPECT_EQ(client->ReadToClose(), "");
  EXPECT_LT(Clock::now() - started, 5s) << "closed only when the call returned";

  EXPECT_EQ(hung.Release(), 200);
  EXPECT_EQ(hung.Calls(), 1) << "the request of the client that left reached the server";
  // The gateway goes on as before.
  EXPECT_EQ(gateway.Send("GET", "/salarydate?dbAlias=1").Status, 200);
  EXPECT_EQ(gateway.Stop(), 0) << gateway.GatewayStderr();
}

}  // namespace
}  // namespace kavet::e2e
