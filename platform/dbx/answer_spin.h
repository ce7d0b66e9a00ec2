#pragma once
// Whether a receiver reads on for a moment before it sleeps in poll. An
// answer taken within the spin saves the receiving thread's wake-up, which
// on a quiet machine costs tens of microseconds of latency on every call;
// a spin that misses is CPU thrown away. So the spin follows what it has
// won lately: each answer caught in it raises a score, each miss lowers it
// four times as steeply, and at zero the receiver sleeps at once, trying
// the spin again only on every 32nd wait. On a busy machine, where answers
// come later, it costs about a thirty-second of a spin per call; a channel
// without calls never spins. One per channel, used under its receive lock.

#include <algorithm>
#include <chrono>

namespace dbx {

class TAnswerSpin {
 public:
  static constexpr std::chrono::microseconds kSpinTime{50};

  // Asked when nothing has arrived yet.
  bool ShouldSpin() noexcept { return score_ > 0 || ++waits_since_probe_ % kProbeEvery == 0; }
  void Caught() noexcept { score_ = std::min(score_ + 1, kMaxScore); }
  void Missed() noexcept { score_ = std::max(score_ - 4, 0); }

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

}  // namespace dbx
