#include "gateway/request_handler/serial_executor.h"

#include <utility>

namespace kavet {

bool TSerialExecutor::TryAcquire() {
  std::lock_guard lock(mutex_);
  if (taken_ || !queue_.empty()) return false;
  taken_ = true;
  return true;
}

bool TSerialExecutor::ReleaseIfIdle() {
  std::lock_guard lock(mutex_);
  if (!queue_.empty()) return false;
  taken_ = false;
  return true;
}

void TSerialExecutor::RunQueued() {
  for (;;) {
    TJob job;
    {
      std::lock_guard lock(mutex_);
      if (queue_.empty()) {
        taken_ = false;
        return;
      }
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    job();
  }
}

void TSerialExecutor::Post(TJob Job) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(Job));
    if (taken_) return;
    taken_ = true;
  }
  RunQueued();
}

}  // namespace kavet
