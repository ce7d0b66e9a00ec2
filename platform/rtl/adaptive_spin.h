#pragma once
// Whether a thread about to sleep until something comes (an answer on a
// socket, a job in a queue) looks for it a moment longer first. What comes
// within the look saves the thread's wake-up, which on a quiet machine costs
// tens of microseconds of latency each time; a look that misses is CPU
// thrown away. So the look follows what it has won lately: each catch
// raises a score, each miss lowers it four times as steeply, and at zero
// the thread sleeps at once, trying a look again only on every 32nd wait.
// On a busy machine, where what is awaited comes later, it costs about a
// thirty-second of a look per wait; a thread that is never woken never
// looks, so an idle program uses no CPU. One per waiting thread (or per
// channel, under its lock): not shared between threads.

#include <algorithm>
#include <chrono>

namespace rtl {

class TAdaptiveSpin {
 public:
  static constexpr std::chrono::microseconds kLookTime{100};

  // Asked when nothing has come yet.
  bool ShouldLook() noexcept { return score_ > 0 || ++waits_since_probe_ % kProbeEvery == 0; }

  // Looks with Found until it answers true (caught) or the look's time is
  // up (missed), pausing between two looks.
  template <class Found>
  bool Look(Found&& found) {
    const auto until = std::chrono::steady_clock::now() + kLookTime;
    do {
      Relax();
      if (found()) {
        score_ = std::min(score_ + 1, kMaxScore);
        return true;
      }
    } while (std::chrono::steady_clock::now() < until);
    score_ = std::max(score_ - 4, 0);
    return false;
  }

  // A pause between two looks, kind to the other hardware thread of the core.
  static void Relax() noexcept {
    for (int i = 0; i < 32; ++i) {
#if defined(__x86_64__) || defined(__i386__)
      __builtin_ia32_pause();
#elif defined(__aarch64__)
      asm volatile("yield");
#endif
    }
  }

 private:
  static constexpr int kMaxScore = 16;
  static constexpr unsigned kProbeEvery = 32;
  int score_ = kMaxScore / 2;
  unsigned waits_since_probe_ = 0;
};

}  // namespace rtl
