#include "platform/web/memory_return.h"

#include <malloc.h>

#include <atomic>

namespace web {

namespace {

constexpr int kAllocatorThresholdBytes = 1024 * 1024;
constexpr int kArenaCount = 2;

}  // namespace

void BoundAllocatorCaching() noexcept {
  ::mallopt(M_MMAP_THRESHOLD, kAllocatorThresholdBytes);
  ::mallopt(M_TRIM_THRESHOLD, kAllocatorThresholdBytes);
  // A request now runs on more than one thread (its locked section on the
  // thread that holds the lock, its answer on any worker): with an arena per
  // thread, the few objects that outlive a large request pin pages in
  // several arenas, which no trim can give back.
  ::mallopt(M_ARENA_MAX, kArenaCount);
}

void ReturnFreeMemory() noexcept {
  // Calls that come while a trim runs make it run once more rather than run
  // beside it: what their requests freed may lie in an arena already passed.
  static std::atomic<int> asked{0};
  if (asked.fetch_add(1, std::memory_order_acq_rel) != 0) return;
  int taken = 1;
  for (;;) {
    ::malloc_trim(0);
    const int left = asked.fetch_sub(taken, std::memory_order_acq_rel) - taken;
    if (left == 0) return;
    taken = left;
  }
}

}  // namespace web
