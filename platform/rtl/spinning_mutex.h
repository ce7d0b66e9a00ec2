#pragma once
// A mutex whose waiters first spin for a short while before they sleep. For
// a lock that is taken often and held briefly by several threads: the owner
// usually lets go within the spin, and the next thread then takes the lock
// without the owner having to wake it (in a virtual machine a wake-up costs
// more than most critical sections). A waiter that does not get it in time
// sleeps as on a plain mutex, so a long holder costs the waiters no CPU.
// Meets the standard Lockable requirements (std::lock_guard and friends).

#include <chrono>
#include <mutex>

#include "platform/rtl/cpu_relax.h"

namespace rtl {

class TSpinningMutex {
 public:
  static constexpr std::chrono::microseconds kSpinTime{50};

  void lock() {
    if (mutex_.try_lock()) return;
    const auto until = std::chrono::steady_clock::now() + kSpinTime;
    do {
      for (int i = 0; i < 32; ++i) CpuRelax();
      if (mutex_.try_lock()) return;
    } while (std::chrono::steady_clock::now() < until);
    mutex_.lock();
  }
  bool try_lock() { return mutex_.try_lock(); }
  void unlock() { mutex_.unlock(); }

 private:
  std::mutex mutex_;
};

}  // namespace rtl
