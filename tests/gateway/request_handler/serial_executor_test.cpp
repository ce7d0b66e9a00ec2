#include "gateway/request_handler/serial_executor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace kavet {
namespace {

using namespace std::chrono_literals;
using THold = TSerialExecutor::THold;

// Whether the executor is free: taken and given up at once.
bool FreeNow(TSerialExecutor& Executor) {
  THold hold = Executor.TryAcquire();
  if (!hold) return false;
  return !Executor.ReleaseIfIdle(std::move(hold));
}

TEST(SerialExecutorTest, ABusyExecutorQueuesWithoutHoldingThePosterAndRunsInOrder) {
  TSerialExecutor executor;
  THold hold = executor.TryAcquire();
  ASSERT_TRUE(hold);
  EXPECT_FALSE(executor.TryAcquire());

  // Taken: posts from other threads return at once, their jobs wait.
  std::vector<int> order;
  for (int i = 0; i < 3; ++i) {
    auto posted = std::async(std::launch::async, [&executor, &order, i] {
      executor.Post([&order, i](TSerialExecutor::TTurn) { order.push_back(i); });
    });
    ASSERT_EQ(posted.wait_for(10s), std::future_status::ready);
  }
  EXPECT_TRUE(order.empty());

  // The holder runs them in turn before it lets go.
  THold rest = executor.ReleaseIfIdle(std::move(hold));
  ASSERT_TRUE(rest);
  executor.RunQueued(std::move(rest));
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(FreeNow(executor));

  // Free: the poster runs its job itself.
  const auto poster = std::this_thread::get_id();
  std::thread::id ran_on;
  executor.Post([&ran_on](TSerialExecutor::TTurn) { ran_on = std::this_thread::get_id(); });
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
        THold hold = t % 2 == 0 ? executor.TryAcquire() : THold();
        if (hold) {
          job();
          if (THold rest = executor.ReleaseIfIdle(std::move(hold))) {
            executor.RunQueued(std::move(rest));
          }
        } else {
          executor.Post([&job](TSerialExecutor::TTurn) { job(); });
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  // Every job has run once the last holder let go.
  THold last = executor.TryAcquire();
  ASSERT_TRUE(last);
  EXPECT_EQ(ran, kThreads * kJobs);
  EXPECT_EQ(most.load(), 1);
  EXPECT_FALSE(executor.ReleaseIfIdle(std::move(last)));
}

TEST(SerialExecutorTest, AJobThatRaisesLeavesTheExecutorFreeAndTheQueueRun) {
  TSerialExecutor executor;
  using TTurn = TSerialExecutor::TTurn;
  std::vector<std::string> ran;
  THold hold = executor.TryAcquire();
  ASSERT_TRUE(hold);
  executor.Post([&ran](TTurn) {
    ran.push_back("first");
    throw std::runtime_error("first failed");
  });
  executor.Post([&ran](TTurn) { ran.push_back("second"); });
  EXPECT_THROW(executor.RunQueued(std::move(hold)), std::runtime_error);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
  // Not left taken: the next comer takes it.
  EXPECT_TRUE(FreeNow(executor));

  // A free executor run by the poster: the failure reaches the poster, and
  // the executor is still free afterwards.
  EXPECT_THROW(executor.Post([](TTurn) { throw std::runtime_error("alone"); }), std::runtime_error);
  EXPECT_TRUE(FreeNow(executor));
}

TEST(SerialExecutorTest, ClosingCancelsTheWaitingJobsAndLaterOnesWhileTheRunningOneEnds) {
  TSerialExecutor executor;
  using TTurn = TSerialExecutor::TTurn;
  std::vector<std::string>
      turns;  // touched by this thread only, or by the holder before it lets go
  auto record = [&turns](std::string name) {
    return [&turns, name](TTurn turn) {
      const char* what = turn == TTurn::Run         ? " ran"
                         : turn == TTurn::Cancelled ? " cancelled"
                                                    : " withdrawn";
      turns.push_back(name + what);
    };
  };
  THold running = executor.TryAcquire();
  ASSERT_TRUE(running);
  executor.Post(record("a"));
  executor.Post(record("b"));

  executor.Close();
  EXPECT_EQ(turns, (std::vector<std::string>{"a cancelled", "b cancelled"}));
  executor.Post(record("c"));  // after the close: cancelled as it comes
  EXPECT_EQ(turns.back(), "c cancelled");
  EXPECT_FALSE(executor.TryAcquire());

  // The running job still holds it: a stop waits, up to its deadline.
  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(executor.WaitIdle(started + 50ms));
  EXPECT_GE(std::chrono::steady_clock::now() - started, 50ms);
  std::thread holder([&executor, &running] {
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(executor.ReleaseIfIdle(std::move(running)));
  });
  EXPECT_TRUE(executor.WaitIdle(std::chrono::steady_clock::now() + 10s));
  holder.join();

  // Opened again for a new start, it runs jobs as before.
  executor.Reopen();
  executor.Post(record("d"));
  EXPECT_EQ(turns.back(), "d ran");
}

// A queued job withdrawn before its turn is told so at once, on the
// withdrawing thread, and never runs; one whose turn has come, or that was
// never queued, cannot be withdrawn. A job posted only if the executor is
// taken is never run by the poster: on a free executor it is not even made.
TEST(SerialExecutorTest, AWithdrawnJobNeverRunsAndAPostIfTakenNeverTakesTheExecutor) {
  TSerialExecutor executor;
  using TTurn = TSerialExecutor::TTurn;
  std::vector<std::string> turns;
  auto record = [&turns](std::string name) {
    return [&turns, name](TTurn turn) {
      turns.push_back(name + (turn == TTurn::Run ? " ran" : " withdrawn"));
    };
  };
  bool made = false;
  auto make = [&](std::string name) {
    return [&made, &record, name] {
      made = true;
      return TSerialExecutor::TJob(record(name));
    };
  };
  using TPosted = TSerialExecutor::TPostIfTaken;
  EXPECT_EQ(executor.PostIfTaken(executor.NewTicket(), make("free")), TPosted::Free);
  EXPECT_FALSE(made);
  THold hold = executor.TryAcquire();
  ASSERT_TRUE(hold) << "still free";

  const auto a = executor.NewTicket();
  const auto b = executor.NewTicket();
  executor.Post(a, record("a"));
  EXPECT_EQ(executor.PostIfTaken(b, make("b")), TPosted::Queued);
  EXPECT_TRUE(made);
  EXPECT_TRUE(executor.Withdraw(a));
  EXPECT_EQ(turns, (std::vector<std::string>{"a withdrawn"}));
  EXPECT_FALSE(executor.Withdraw(a));
  EXPECT_FALSE(executor.Withdraw(executor.NewTicket()));

  std::thread([&executor, &hold] { executor.RunQueued(std::move(hold)); }).join();
  EXPECT_EQ(turns.back(), "b ran");
  EXPECT_FALSE(executor.Withdraw(b));
  EXPECT_TRUE(FreeNow(executor));

  // Closed: nothing is queued, and the poster is told so.
  made = false;
  executor.Close();
  EXPECT_EQ(executor.PostIfTaken(executor.NewTicket(), make("closed")), TPosted::Closed);
  EXPECT_FALSE(made);
}

}  // namespace
}  // namespace kavet
