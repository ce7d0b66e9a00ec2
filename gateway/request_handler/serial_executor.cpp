#include "gateway/request_handler/serial_executor.h"

#include <exception>
#include <utility>

namespace kavet {

namespace {
// Set by a job run by RunQueued on this thread that handed the executor on.
thread_local bool t_handed_on = false;
}  // namespace

void TSerialExecutor::HandedOn() noexcept { t_handed_on = true; }

bool TSerialExecutor::TryAcquire() {
  std::lock_guard lock(mutex_);
  if (taken_ || closed_ || !queue_.empty()) return false;
  taken_ = true;
  return true;
}

bool TSerialExecutor::ReleaseIfIdle() {
  std::lock_guard lock(mutex_);
  if (!queue_.empty()) return false;
  ReleaseLocked();
  return true;
}

void TSerialExecutor::ReleaseLocked() {
  taken_ = false;
  // Only a stop waits for this; the road of a request pays no wake-up.
  if (idle_waiters_ > 0) idle_.notify_all();
}

void TSerialExecutor::RunQueued() {
  std::exception_ptr failure;
  for (;;) {
    TJob job;
    {
      std::lock_guard lock(mutex_);
      if (queue_.empty()) {
        ReleaseLocked();
        break;
      }
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    t_handed_on = false;
    try {
      job(TTurn::Run);
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
    if (std::exchange(t_handed_on, false)) break;  // another thread holds it now
  }
  if (failure) std::rethrow_exception(failure);
}

void TSerialExecutor::Post(TJob Job) {
  {
    std::unique_lock lock(mutex_);
    if (closed_) {
      lock.unlock();
      Job(TTurn::Cancelled);
      return;
    }
    queue_.push_back(std::move(Job));
    if (taken_) return;
    // Free: this thread runs the queue, this job first.
    taken_ = true;
  }
  RunQueued();
}

void TSerialExecutor::Close() {
  std::deque<TJob> cancelled;
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    cancelled.swap(queue_);
  }
  for (auto& job : cancelled) {
    try {
      job(TTurn::Cancelled);
    } catch (...) {
      // The job's own failure; the others are still told.
    }
  }
}

void TSerialExecutor::Reopen() {
  std::lock_guard lock(mutex_);
  closed_ = false;
}

bool TSerialExecutor::WaitIdle(TClock::time_point Deadline) {
  std::unique_lock lock(mutex_);
  ++idle_waiters_;
  const bool idle = idle_.wait_until(lock, Deadline, [this] { return !taken_; });
  --idle_waiters_;
  return idle;
}

}  // namespace kavet
