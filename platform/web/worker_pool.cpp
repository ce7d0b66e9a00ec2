#include "platform/web/worker_pool.h"

#include <thread>
#include <utility>

#include "platform/rtl/adaptive_spin.h"

namespace web {

TWorkerPool::TWorkerPool(size_t count) {
  if (count == 0) count = 1;
  threads_.reserve(count);
  for (size_t i = 0; i < count; ++i) threads_.emplace_back([this] { Run(); });
}

TWorkerPool::~TWorkerPool() { Shutdown(); }

bool TWorkerPool::Post(TWorkerJob job) {
  bool sleeper = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return false;
    jobs_.push_back(std::move(job));
    queued_.store(jobs_.size(), std::memory_order_release);
    sleeper = sleepers_ > 0;
  }
  // A worker looking for a job takes it without being woken.
  if (sleeper) wake_.notify_one();
  return true;
}

bool TWorkerPool::PostToIdle(TWorkerJob& job) {
  bool sleeper = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_ || busy_ + jobs_.size() >= threads_.size()) return false;
    jobs_.push_back(std::move(job));
    queued_.store(jobs_.size(), std::memory_order_release);
    sleeper = sleepers_ > 0;
  }
  if (sleeper) wake_.notify_one();
  return true;
}

bool TWorkerPool::Drain(std::chrono::steady_clock::time_point Deadline) {
  // Asked once, at a stop: a short poll costs the road of a request nothing.
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (jobs_.empty() && busy_ == 0 && later_ == 0) return true;
    }
    if (std::chrono::steady_clock::now() >= Deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

TWorkerPool::TLaterPost::TLaterPost(TWorkerPool& pool) : pool_(&pool) {
  std::lock_guard<std::mutex> lock(pool_->mutex_);
  ++pool_->later_;
}

TWorkerPool::TLaterPost::TLaterPost(TLaterPost&& other) noexcept
    : pool_(std::exchange(other.pool_, nullptr)) {}

TWorkerPool::TLaterPost& TWorkerPool::TLaterPost::operator=(TLaterPost&& other) noexcept {
  if (this != &other) {
    Release();
    pool_ = std::exchange(other.pool_, nullptr);
  }
  return *this;
}

TWorkerPool::TLaterPost::~TLaterPost() { Release(); }

bool TWorkerPool::TLaterPost::Post(TWorkerJob job) const {
  return pool_ != nullptr && pool_->Post(std::move(job));
}

bool TWorkerPool::TLaterPost::PostToIdle(TWorkerJob& job) const {
  return pool_ != nullptr && pool_->PostToIdle(job);
}

void TWorkerPool::TLaterPost::Release() {
  TWorkerPool* pool = std::exchange(pool_, nullptr);
  if (pool == nullptr) return;
  // The count falls under the lock, and the pool is not touched after the
  // lock is let go: a Shutdown waiting for the last one may return (and its
  // owner free the pool) the moment it sees the count at zero.
  std::lock_guard<std::mutex> lock(pool->mutex_);
  if (--pool->later_ == 0) pool->later_done_.notify_all();
}

void TWorkerPool::Shutdown() {
  std::deque<TWorkerJob> dropped;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    dropped.swap(jobs_);
    queued_.store(0, std::memory_order_release);
  }
  wake_.notify_all();
  for (auto& thread : threads_) {
    if (thread.joinable()) thread.join();
  }
  // Dropped jobs release what they hold (their connections) outside the lock.
  dropped.clear();
  std::unique_lock<std::mutex> lock(mutex_);
  later_done_.wait(lock, [this] { return later_ == 0; });
}

void TWorkerPool::Run() {
  rtl::TAdaptiveSpin look;
  bool ran = false;
  for (;;) {
    TWorkerJob job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // Counted down here, under the lock the loop takes anyway.
      if (std::exchange(ran, false)) --busy_;
      if (jobs_.empty() && !stopping_ && look.ShouldLook()) {
        lock.unlock();
        look.Look([this] { return queued_.load(std::memory_order_acquire) > 0; });
        lock.lock();
      }
      ++sleepers_;
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      --sleepers_;
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
      queued_.store(jobs_.size(), std::memory_order_release);
      ++busy_;
      ran = true;
    }
    try {
      job();
    } catch (...) {
      // A request's failure stays with its connection.
    }
  }
}

}  // namespace web
