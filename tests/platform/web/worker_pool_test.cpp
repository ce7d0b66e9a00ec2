#include "platform/web/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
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

// A job for an idle worker is taken only while one is free: the caller of
// a refused one does the work itself rather than queue it behind others.
TEST(WorkerPoolTest, PostToIdleTakesAJobOnlyWhileAWorkerIsFree) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> started{0};
  // After what its jobs touch: its workers are joined before those go.
  TWorkerPool pool(2);
  auto blocker = [&] {
    ++started;
    released.wait();
  };
  TWorkerJob job = blocker;
  ASSERT_TRUE(pool.PostToIdle(job));
  job = blocker;
  ASSERT_TRUE(pool.PostToIdle(job)) << "the second worker is free";
  TWorkerJob refused = [] {};
  EXPECT_FALSE(pool.PostToIdle(refused)) << "both workers are taken";
  EXPECT_TRUE(refused) << "a refused job stays the caller's";
  release.set_value();
  // Free again once the jobs are done.
  bool taken = false;
  for (int i = 0; i < 1000 && !taken; ++i) {
    TWorkerJob again = [] {};
    taken = pool.PostToIdle(again);
    if (!taken) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(taken);
  EXPECT_EQ(started.load(), 2);
}

// A stop lets the pool run dry first: the queued jobs, those they post and
// those posted later by an answer finished elsewhere all run.
TEST(WorkerPoolTest, DrainRunsTheQueueAndWaitsForLaterPosts) {
  TWorkerPool pool(1);
  std::atomic<int> ran{0};
  auto later = std::make_unique<TWorkerPool::TLaterPost>(pool.PostLater());
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(pool.Post([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      ++ran;
    }));
  }
  std::thread finisher([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(later->Post([&] { ran += 10; }));
    later.reset();
  });
  EXPECT_TRUE(pool.Drain(std::chrono::steady_clock::now() + std::chrono::seconds(10)));
  EXPECT_EQ(ran.load(), 13);
  finisher.join();

  // One that never lets go: the drain ends at its deadline.
  auto held = pool.PostLater();
  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(pool.Drain(started + std::chrono::milliseconds(50)));
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(50));
}

}  // namespace
}  // namespace web
