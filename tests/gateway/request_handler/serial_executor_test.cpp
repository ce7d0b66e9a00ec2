#include "gateway/request_handler/serial_executor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

namespace kavet {
namespace {

using namespace std::chrono_literals;

TEST(SerialExecutorTest, ABusyExecutorQueuesWithoutHoldingThePosterAndRunsInOrder) {
  TSerialExecutor executor;
  ASSERT_TRUE(executor.TryAcquire());
  EXPECT_FALSE(executor.TryAcquire());

  // Taken: posts from other threads return at once, their jobs wait.
  std::vector<int> order;
  for (int i = 0; i < 3; ++i) {
    auto posted = std::async(std::launch::async, [&executor, &order, i] {
      executor.Post([&order, i] { order.push_back(i); });
    });
    ASSERT_EQ(posted.wait_for(10s), std::future_status::ready);
  }
  EXPECT_TRUE(order.empty());

  // The holder runs them in turn before it lets go.
  EXPECT_FALSE(executor.ReleaseIfIdle());
  executor.RunQueued();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(executor.TryAcquire());
  EXPECT_TRUE(executor.ReleaseIfIdle());

  // Free: the poster runs its job itself.
  const auto poster = std::this_thread::get_id();
  std::thread::id ran_on;
  executor.Post([&ran_on] { ran_on = std::this_thread::get_id(); });
  EXPECT_EQ(ran_on, poster);
}

TEST(SerialExecutorTest, ManyThreadsRunOneJobAtATimeAndNoneIsLost) {
  TSerialExecutor executor;
  constexpr int kThreads = 16;
  constexpr int kJobs = 500;
  std::atomic<int> inside{0};
  std::atomic<int> most{0};
  int ran = 0;  // touched only inside jobs: ThreadSanitizer checks the exclusion
  auto job = [&] {
    const int now = ++inside;
    int seen = most.load();
    while (now > seen && !most.compare_exchange_weak(seen, now)) {
    }
    ++ran;
    --inside;
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kJobs; ++i) {
        if (t % 2 == 0 && executor.TryAcquire()) {
          job();
          if (!executor.ReleaseIfIdle()) executor.RunQueued();
        } else {
          executor.Post(job);
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  // Every job has run once the last holder let go.
  ASSERT_TRUE(executor.TryAcquire());
  EXPECT_EQ(ran, kThreads * kJobs);
  EXPECT_EQ(most.load(), 1);
  EXPECT_TRUE(executor.ReleaseIfIdle());
}

}  // namespace
}  // namespace kavet
