#pragma once
// Client threads that keep asking the gateway, for tests that watch it while
// it serves others.

#include <algorithm>
#include <atomic>
#include <exception>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kavet::e2e {

// Client threads that run a round in a loop until told to stop, each for at
// most a bounded number of rounds; joined when this goes. A round returns
// whether it was served; one that throws is a failure.
class TLoad {
 public:
  explicit TLoad(int Threads) : served_(static_cast<size_t>(Threads)) {}
  ~TLoad() { Stop(); }

  template <class Round>
  void Start(int MaxRounds, Round round) {
    for (auto& served : served_) {
      threads_.emplace_back([this, &served, MaxRounds, round] {
        for (int n = 0; n < MaxRounds && !stop_; ++n) {
          try {
            if (round()) ++served;
          } catch (const std::exception& failure) {
            std::lock_guard lock(mutex_);
            if (failures_++ == 0) first_failure_ = failure.what();
          }
        }
      });
    }
  }
  void Stop() {
    stop_ = true;
    for (auto& thread : threads_) {
      if (thread.joinable()) thread.join();
    }
  }
  int Served() const {
    int total = 0;
    for (const auto& served : served_) total += served;
    return total;
  }
  // The fewest rounds served on any one thread.
  int FewestServed() const {
    int fewest = std::numeric_limits<int>::max();
    for (const auto& served : served_) fewest = std::min(fewest, served.load());
    return fewest;
  }
  int Failures() {
    std::lock_guard lock(mutex_);
    return failures_;
  }
  std::string FirstFailure() {
    std::lock_guard lock(mutex_);
    return first_failure_;
  }

 private:
  std::atomic<bool> stop_{false};
  std::vector<std::atomic<int>> served_;
  std::mutex mutex_;
  int failures_ = 0;
  std::string first_failure_;
  std::vector<std::thread> threads_;
};

}  // namespace kavet::e2e
