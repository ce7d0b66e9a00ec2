// EchoString through the whole layer (typed call, command cache, guard,
// marshalling of the parameters, frames, the simulator's dispatch) against a
// bare TCP request/response whose sizes are those of the call's two frames.

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "appserver_client/connection/client_connection_manager_web.h"
#include "platform/dbx/wire_frame.h"
#include "platform/dbx/wire_params.h"
#include "tools/appserver-sim/app_server_simulator.h"

namespace {

// An ASCII letter takes one byte and needs no JSON escaping, so the benchmark's argument is also
// the payload's length in bytes.
std::string Payload(std::size_t size) { return std::string(size, 'x'); }

// The bytes of the Call and Result frames of one EchoString call.
std::pair<std::size_t, std::size_t> EchoFrameSizes(const std::string& payload) {
  dbx::TDBXValue value;
  value.SetString(payload);
  dbx::TFrame call;
  call.Kind = dbx::TFrameKind::Call;
  // Only the encoded length matters here, so the header has to keep the members that a real call
  // carries.
  call.Header.AddPair("call", json::Value(1))
      .AddPair("command", json::Value("TKavetServerMethods.EchoString"))
      .AddPair("params", json::Value::NewArray().Add(dbx::EncodeValue(value, call.Tail)));
  // The value is encoded a second time because EncodeValue is given the tail of the frame it
  // belongs to, and each frame has its own.
  dbx::TFrame result;
  result.Kind = dbx::TFrameKind::Result;
  json::Value item = dbx::EncodeValue(value, result.Tail);
  // The result's entry is the encoded value with "index" put in front, so the members are copied
  // into a new object. One entry is listed, with index 1, out of a count of 2.
  json::Value indexed = json::Value::NewObject().AddPair("index", json::Value(1));
  for (const auto& member : item.GetMembers()) {
    indexed.AddPair(member.name, member.value);
  }
  result.Header.AddPair("call", json::Value(1))
      .AddPair("count", json::Value(2))
      .AddPair("params", json::Value::NewArray().Add(indexed));
  return {dbx::EncodeFrame(call).size(), dbx::EncodeFrame(result).size()};
}

// Starting the simulator and connecting happen before the timed loop, so the figures cover only
// the calls. The manager is built ahead of the simulator, so the filter is registered by the time
// the simulator is created.
void EchoThroughLayer(benchmark::State& state, bool filtered) {
  appserver_sim::TSimOptions options;
  options.RequireFilter = filtered;
  kavet::TClientConnectionManagerWeb manager([](bool) {});  // registers the gateway's filter
  appserver_sim::TAppServerSimulator simulator(options);
  simulator.Start();
  manager.SetHost("127.0.0.1");
  manager.SetPortNo(simulator.Port());
  // Without a connection the benchmark is marked as skipped and returns before the loop starts.
  if (!manager.Connect()) {
    state.SkipWithError(manager.ConnectionError().c_str());
    return;
  }
  auto client = manager.ServerMethodsClient();
  const std::string payload = Payload(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::string echoed = client->EchoString(payload);
    benchmark::DoNotOptimize(echoed);
  }
  // The sizes are worked out after the loop, outside the timing, and reported as counters to set
  // beside those of the bare exchange.
  auto [request, response] = EchoFrameSizes(payload);
  state.counters["request_bytes"] = static_cast<double>(request);
  state.counters["response_bytes"] = static_cast<double>(response);
  manager.Disconnect();
  simulator.Stop();
}

void BM_EchoStringThroughLayer(benchmark::State& state) { EchoThroughLayer(state, false); }
void BM_EchoStringThroughLayerFiltered(benchmark::State& state) { EchoThroughLayer(state, true); }

// Turns off Nagle's algorithm, so that a small message is sent at once instead of waiting for
// earlier data to be acknowledged, which would distort the round-trip time.
void SetNoDelay(int fd) {
  int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
}

// A stream socket may deliver a message in pieces: if 4096 bytes are wanted and the first read
// gives 1000, the next asks for 3096. End of stream and errors both return false.
bool ReadExactly(int fd, char* buffer, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t got = read(fd, buffer + done, size - done);
    if (got <= 0) {
      return false;
    }
    done += static_cast<std::size_t>(got);
  }
  return true;
}

bool WriteExactly(int fd, const char* buffer, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error return; otherwise SIGPIPE would
    // end the process by default.
    ssize_t sent = send(fd, buffer + done, size - done, MSG_NOSIGNAL);
    if (sent <= 0) {
      return false;
    }
    done += static_cast<std::size_t>(sent);
  }
  return true;
}

// The same exchange without any layer: request bytes out, response bytes back.
void BM_BareTcpRoundTrip(benchmark::State& state) {
  auto [request_size, response_size] =
      EchoFrameSizes(Payload(static_cast<std::size_t>(state.range(0))));
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  // The port stays zero, so the system picks a free one; getsockname then writes it into the
  // address that the client connects to.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      listen(listener, 1) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    state.SkipWithError("cannot listen on loopback");
    close(listener);
    return;
  }
  // The socket already listens, so the client can connect even before this thread reaches accept.
  std::thread server([listener, request_size = request_size, response_size = response_size] {
    int fd = accept(listener, nullptr, nullptr);
    SetNoDelay(fd);
    std::vector<char> request(request_size);
    std::vector<char> response(response_size, 'r');
    // The loop has no count of its own: it ends when the client closes its socket and the read
    // returns false.
    while (ReadExactly(fd, request.data(), request.size()) &&
           WriteExactly(fd, response.data(), response.size())) {
    }
    close(fd);
  });
  int client = socket(AF_INET, SOCK_STREAM, 0);
  if (connect(client, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    state.SkipWithError("cannot connect on loopback");
  }
  SetNoDelay(client);
  std::vector<char> request(request_size, 'q');
  std::vector<char> response(response_size);
  for (auto _ : state) {
    if (!WriteExactly(client, request.data(), request.size()) ||
        !ReadExactly(client, response.data(), response.size())) {
      state.SkipWithError("the exchange failed");
      break;
    }
  }
  state.counters["request_bytes"] = static_cast<double>(request_size);
  state.counters["response_bytes"] = static_cast<double>(response_size);
  // The client's socket must be closed before the join, because that close is what ends the
  // server's loop; joining first would wait forever.
  close(client);
  server.join();
  close(listener);
}

// Wall-clock time is used because the measured thread spends part of each exchange waiting, which
// its CPU time would leave out.
BENCHMARK(BM_EchoStringThroughLayer)->Arg(16)->Arg(4096)->UseRealTime();
BENCHMARK(BM_EchoStringThroughLayerFiltered)->Arg(16)->Arg(4096)->UseRealTime();
BENCHMARK(BM_BareTcpRoundTrip)->Arg(16)->Arg(4096)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
