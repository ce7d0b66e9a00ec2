// The spinning mutex excludes like a plain one, whether its waiters get it
// while they spin or only after they have gone to sleep.

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/rtl/spinning_mutex.h"

namespace rtl {
namespace {

TEST(SpinningMutexTest, ExcludesUnderContentionWithShortAndLongHolders) {
  TSpinningMutex mutex;
  long counter = 0;  // deliberately not atomic: the mutex alone guards it
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 20000; ++i) {
        std::lock_guard lock(mutex);
        ++counter;
        // Now and then a holder stays past the spin, so waiters sleep too.
        if (t == 0 && i % 5000 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(counter, 8 * 20000);
  ASSERT_TRUE(mutex.try_lock());
  std::thread([&] { EXPECT_FALSE(mutex.try_lock()); }).join();
  mutex.unlock();
}

}  // namespace
}  // namespace rtl
