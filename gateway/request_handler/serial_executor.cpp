#include "gateway/request_handler/serial_executor.h"

#include <exception>
#include <utility>

namespace kavet {

TSerialExecutor::THold::~THold() {
  if (executor_ == nullptr) return;
  try {
    executor_->RunQueued(THold(Take()));
  } catch (...) {
    // A job's failure; the executor is given up all the same.
  }
}

TSerialExecutor::THold TSerialExecutor::TryAcquire() {
  std::lock_guard lock(mutex_);
  if (taken_ || closed_ || !queue_.empty()) return THold();
  taken_ = true;
  TurnStartsLocked();
  return THold(this);
}

TSerialExecutor::THold TSerialExecutor::ReleaseIfIdle(THold Hold) {
  std::lock_guard lock(mutex_);
  if (!queue_.empty()) return Hold;
  Hold.Take();
  ReleaseLocked();
  return THold();
}

void TSerialExecutor::TurnStartsLocked() {
  turn_started_.store(TClock::now().time_since_epoch().count(), std::memory_order_relaxed);
}

void TSerialExecutor::ReleaseLocked() {
  taken_ = false;
  turn_started_.store(0, std::memory_order_relaxed);
  // Only a stop waits for this; the road of a request pays no wake-up.
  if (idle_waiters_ > 0) idle_.notify_all();
}

TSerialExecutor::TClock::duration TSerialExecutor::RunningFor() const {
  const TClock::rep started = turn_started_.load(std::memory_order_relaxed);
  if (started == 0) return TClock::duration::zero();
  return TClock::now().time_since_epoch() - TClock::duration(started);
}

void TSerialExecutor::RunQueued(THold Hold) {
  Hold.Take();
  std::exception_ptr failure;
  for (bool looked = false;;) {
    TJob job;
    {
      std::unique_lock lock(mutex_);
      if (queue_.empty() && !looked && !closed_ && WaitingLook().ShouldLook()) {
        // Under load the next job often comes within microseconds: the
        // holder looks for it a moment before it lets go, so that it runs
        // without a thread's wake-up in between.
        lock.unlock();
        WaitingLook().Look([this] { return queued_.load(std::memory_order_acquire) > 0; });
        looked = true;
        lock.lock();
      }
      if (queue_.empty()) {
        ReleaseLocked();
        break;
      }
      looked = false;
      job = std::move(queue_.begin()->second);
      queue_.erase(queue_.begin());
      queued_.store(queue_.size(), std::memory_order_release);
      TurnStartsLocked();
    }
    try {
      job(TTurn::Run);
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  if (failure) std::rethrow_exception(failure);
}

rtl::TAdaptiveSpin& TSerialExecutor::WaitingLook() {
  thread_local rtl::TAdaptiveSpin look;
  return look;
}

TSerialExecutor::TTicket TSerialExecutor::NewTicket() {
  return last_ticket_.fetch_add(1, std::memory_order_relaxed) + 1;
}

void TSerialExecutor::Post(TTicket Ticket, TJob Job) {
  {
    std::unique_lock lock(mutex_);
    if (closed_) {
      lock.unlock();
      Job(TTurn::Cancelled);
      return;
    }
    queue_.emplace(Ticket, std::move(Job));
    queued_.store(queue_.size(), std::memory_order_release);
    if (taken_) return;
    // Free: this thread runs the queue, this job first.
    taken_ = true;
  }
  RunQueued(THold(this));
}

bool TSerialExecutor::Withdraw(TTicket Ticket) {
  TJob job;
  {
    std::lock_guard lock(mutex_);
    auto found = queue_.find(Ticket);
    if (found == queue_.end()) return false;
    job = std::move(found->second);
    queue_.erase(found);
    queued_.store(queue_.size(), std::memory_order_release);
  }
  try {
    job(TTurn::Withdrawn);
  } catch (...) {
    // The job's own failure; it is out of the queue all the same.
  }
  return true;
}

void TSerialExecutor::Close() {
  std::map<TTicket, TJob> cancelled;
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    cancelled.swap(queue_);
    queued_.store(0, std::memory_order_release);
  }
  for (auto& [ticket, job] : cancelled) {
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
