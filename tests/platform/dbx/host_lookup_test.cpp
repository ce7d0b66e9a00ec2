// Name lookups shared among connect attempts: against a resolver that holds
// every lookup until the test lets it answer (a resolver that does not
// answer), and the real resolver through TFrameChannel::Connect.

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/dbx/frame_channel.h"
#include "platform/dbx/host_lookup.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kTimedOut = "timed out while looking up the host name";

// Holds every lookup until Answer(); then answers 192.0.2.7 for any name but
// "unknown.example", which it does not know. Counts the lookups per name.
class THeldResolver {
 public:
  int Resolve(const char* host, const char* service, const addrinfo* hints, addrinfo** found) {
    std::unique_lock lock(mutex_);
    ++lookups_[host];
    changed_.notify_all();
    changed_.wait(lock, [&] { return answering_; });
    lock.unlock();
    if (std::string(host) == "unknown.example") {
      return EAI_NONAME;
    }
    addrinfo numeric = *hints;
    numeric.ai_flags |= AI_NUMERICHOST;
    return getaddrinfo("192.0.2.7", service, &numeric, found);
  }

  void Answer() {
    std::lock_guard lock(mutex_);
    answering_ = true;
    changed_.notify_all();
  }
  int Lookups(const std::string& host) {
    std::lock_guard lock(mutex_);
    return lookups_[host];
  }
  // Until the resolver has been asked for host that many times.
  bool WaitForLookups(const std::string& host, int count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, 10s, [&] { return lookups_[host] >= count; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool answering_ = false;
  std::map<std::string, int> lookups_;
};

struct THeldLookups {
  std::shared_ptr<THeldResolver> resolver = std::make_shared<THeldResolver>();
  // The lookup threads may outlive the test: they hold the resolver.
  dbx::THostLookups lookups{[resolver = resolver](const char* host, const char* service,
                                                  const addrinfo* hints, addrinfo** found) {
    return resolver->Resolve(host, service, hints, found);
  }};
};

std::string AddressText(const dbx::THostAddresses& addresses) {
  if (!addresses || addresses->ai_family != AF_INET) return "";
  char text[INET_ADDRSTRLEN] = {};
  const auto* address = reinterpret_cast<const sockaddr_in*>(addresses->ai_addr);
  inet_ntop(AF_INET, &address->sin_addr, text, sizeof(text));
  return text;
}

TEST(HostLookupTest, AttemptsWhileALookupHangsWaitForItInsteadOfStartingAnother) {
  THeldLookups held;
  const std::string host = "appserver.example";

  // The first attempt starts the lookup and waits for it with a long deadline.
  auto first =
      std::async(std::launch::async, [&] { return held.lookups.Find(host, dbx::DeadlineIn(10s)); });
  ASSERT_TRUE(held.resolver->WaitForLookups(host, 1));

  // Attempts from many threads, each giving up at its own deadline, then
  // more after those: the one lookup is all the resolver is asked.
  std::vector<std::future<dbx::THostLookupResult>> impatient;
  for (int i = 0; i < 8; ++i) {
    impatient.push_back(std::async(std::launch::async, [&, i] {
      return held.lookups.Find(host, dbx::DeadlineIn(std::chrono::milliseconds(50 + 10 * i)));
    }));
  }
  for (auto& attempt : impatient) {
    const dbx::THostLookupResult result = attempt.get();
    EXPECT_FALSE(result.Addresses);
    EXPECT_EQ(result.Error, kTimedOut);
  }
  EXPECT_EQ(held.lookups.Find(host, dbx::DeadlineIn(20ms)).Error, kTimedOut);
  EXPECT_EQ(held.resolver->Lookups(host), 1);

  // Another host is not held up behind it: its lookup is its own.
  EXPECT_EQ(held.lookups.Find("other.example", dbx::DeadlineIn(20ms)).Error, kTimedOut);
  EXPECT_EQ(held.resolver->Lookups("other.example"), 1);

  // Attempts without a deadline wait for the same lookup, and every waiter
  // gets its one answer.
  std::atomic<int> started{0};
  std::vector<std::future<dbx::THostLookupResult>> patient;
  for (int i = 0; i < 4; ++i) {
    patient.push_back(std::async(std::launch::async, [&] {
      ++started;
      return held.lookups.Find(host, std::nullopt);
    }));
  }
  while (started < 4) std::this_thread::sleep_for(1ms);
  // Into their wait: a thread that came late would start a lookup of its
  // own, which the count below would show.
  std::this_thread::sleep_for(100ms);
  held.resolver->Answer();

  const dbx::THostLookupResult answer = first.get();
  EXPECT_EQ(answer.Error, "");
  EXPECT_EQ(AddressText(answer.Addresses), "192.0.2.7");
  for (auto& waiter : patient) {
    const dbx::THostLookupResult result = waiter.get();
    EXPECT_EQ(result.Addresses.get(), answer.Addresses.get());
  }
  EXPECT_EQ(held.resolver->Lookups(host), 1);

  // The answer is not kept: the next attempt asks the resolver again.
  EXPECT_EQ(AddressText(held.lookups.Find(host, dbx::DeadlineIn(10s)).Addresses), "192.0.2.7");
  EXPECT_EQ(held.resolver->Lookups(host), 2);
}

TEST(HostLookupTest, ANameTheResolverDoesNotKnowAndANumericAddress) {
  THeldLookups held;
  held.resolver->Answer();
  const dbx::THostLookupResult unknown = held.lookups.Find("unknown.example", dbx::DeadlineIn(10s));
  EXPECT_FALSE(unknown.Addresses);
  EXPECT_EQ(unknown.Error, gai_strerror(EAI_NONAME));

  // A numeric address needs no lookup.
  const dbx::THostLookupResult numeric = held.lookups.Find("198.51.100.4", dbx::DeadlineIn(10s));
  EXPECT_EQ(AddressText(numeric.Addresses), "198.51.100.4");
  EXPECT_EQ(held.resolver->Lookups("198.51.100.4"), 0);
}

// The real resolver through Connect, with and without a deadline:
// "localhost" from the hosts file, its address given the port (a lookup
// gives none).
TEST(HostLookupTest, ConnectLooksUpTheNameAndConnectsToItsPort) {
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  ASSERT_EQ(::listen(listener, 4), 0);
  socklen_t length = sizeof(address);
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  const std::uint16_t port = ntohs(address.sin_port);

  for (const dbx::TDeadline deadline : {dbx::DeadlineIn(10s), dbx::TDeadline()}) {
    auto channel = dbx::TFrameChannel::Connect("localhost", port, deadline);
    ASSERT_TRUE(channel);
    const int accepted = ::accept(listener, nullptr, nullptr);
    EXPECT_GE(accepted, 0);
    ::close(accepted);
  }
  ::close(listener);
}

}  // namespace
