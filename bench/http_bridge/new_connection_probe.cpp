// New connections to a loopback gateway under load: CLOSERS threads that
// each connect, send GET /salarydate with the portal's appId and close at
// once, again and again, while a probe opens a new connection every
// INTERVAL ms, sends GET / and times the whole answer (from the connect to
// the server's close). Run it beside wrk's kept-alive load
// (run-new-connections.sh does both).
//
//   new_connection_probe --port N [--seconds 15] [--closers 16] [--interval-ms 100]
//
// Prints one line: the probes, the share answered within 100 ms, p50, p99
// and the slowest in milliseconds, and how many connections the closers
// made. A probe without an answer within 10 s counts as 10 s.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kAppId = "C7BB409E-051D-46AB-A5E2-669543923E5B";

int Connect(int port, int receive_timeout_sec) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  timeval timeout{receive_timeout_sec, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  const int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool SendAll(int fd, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

// Milliseconds from the connect to the end of the answer; 10,000 when none
// came whole (or with another status than the default route's 400).
double Probe(int port) {
  constexpr double kNoAnswer = 10000;
  const auto start = Clock::now();
  const int fd = Connect(port, 10);
  if (fd < 0) return kNoAnswer;
  std::string answer;
  if (SendAll(fd, "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n")) {
    char buffer[4096];
    for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, n);
  }
  ::close(fd);
  if (answer.rfind("HTTP/1.1 400", 0) != 0) return kNoAnswer;
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Percentile(const std::vector<double>& sorted, double share) {
  const size_t at = static_cast<size_t>(share * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[std::min(at, sorted.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
  int port = 0, seconds = 15, closers = 16, interval_ms = 100;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    const int value = std::atoi(argv[i + 1]);
    if (name == "--port")
      port = value;
    else if (name == "--seconds")
      seconds = value;
    else if (name == "--closers")
      closers = value;
    else if (name == "--interval-ms")
      interval_ms = value;
  }
  if (port <= 0 || seconds <= 0 || closers < 0 || interval_ms <= 0) {
    std::fprintf(stderr, "usage: %s --port N [--seconds 15] [--closers 16] [--interval-ms 100]\n",
                 argv[0]);
    return 2;
  }

  const std::string salary_date = std::string("GET /salarydate?dbAlias=1 HTTP/1.1\r\n") +
                                  "Host: 127.0.0.1\r\nappId: " + kAppId + "\r\n\r\n";
  std::atomic<bool> stop{false};
  std::atomic<long> connections{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < closers; ++i) {
    threads.emplace_back([&] {
      while (!stop.load(std::memory_order_relaxed)) {
        const int fd = Connect(port, 1);
        if (fd < 0) continue;
        SendAll(fd, salary_date);
        ::close(fd);
        connections.fetch_add(1, std::memory_order_relaxed);
      }
    });
  }

  std::vector<double> took;
  const auto until = Clock::now() + std::chrono::seconds(seconds);
  auto next = Clock::now();
  while (Clock::now() < until) {
    next += std::chrono::milliseconds(interval_ms);
    took.push_back(Probe(port));
    std::this_thread::sleep_until(std::max(next, Clock::now()));
  }
  stop = true;
  for (auto& thread : threads) thread.join();

  std::sort(took.begin(), took.end());
  const auto within = std::count_if(took.begin(), took.end(), [](double ms) { return ms <= 100; });
  std::printf(
      "probes %zu within_100ms %.1f%% p50 %.1f ms p99 %.1f ms slowest %.1f ms closers %ld\n",
      took.size(), 100.0 * static_cast<double>(within) / static_cast<double>(took.size()),
      Percentile(took, 0.5), Percentile(took, 0.99), took.back(), connections.load());
  return 0;
}
