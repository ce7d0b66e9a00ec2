#include "platform/web/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace web {
namespace {

// A later post let go on another thread while the pool shuts down and is
// freed at once: the release must be over before Shutdown returns, or it
// touches freed memory (the sanitizer builds see it).
TEST(WorkerPoolTest, ALaterPostLetGoDuringShutdownNeverOutlivesThePool) {
  for (int round = 0; round < 300; ++round) {
    auto pool = std::make_unique<TWorkerPool>(1);
    auto later = std::make_unique<TWorkerPool::TLaterPost>(pool->PostLater());
    std::atomic<bool> go{false};
    std::thread releaser([&] {
      while (!go.load()) {
      }
      later.reset();
    });
    go.store(true);
    pool->Shutdown();
    pool.reset();
    releaser.join();
  }
}

TEST(WorkerPoolTest, ShutdownWaitsForLaterPostsAndDropsWhatTheyPostAfterIt) {
  TWorkerPool pool(2);
  std::atomic<int> ran{0};
  auto later = std::make_unique<TWorkerPool::TLaterPost>(pool.PostLater());
  ASSERT_TRUE(later->Post([&ran] { ++ran; }));
  std::thread stopper([&pool] { pool.Shutdown(); });
  // The shutdown waits for the later post; what it posts now is dropped.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(later->Post([&ran] { ran += 100; }));
  later.reset();
  stopper.join();
  EXPECT_LE(ran.load(), 1);
}

}  // namespace
}  // namespace web
