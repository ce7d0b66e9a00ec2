#pragma once
// Runs jobs one at a time, in the order they came, without a thread of its
// own: a thread that finds the executor free takes it and runs its job at
// once; a thread that finds it taken queues its job and goes on with other
// work, and the thread holding the executor runs the queued jobs, each in
// its turn, before it gives the executor up. So no thread ever waits for
// another's job, and nothing spins or sleeps on the executor's account.

#include <deque>
#include <functional>
#include <mutex>

namespace kavet {

class TSerialExecutor {
 public:
  // Must not throw: the job deals with its own failures.
  using TJob = std::function<void()>;

  // Takes the executor when it is free and no job waits: the caller runs
  // its own work, then calls ReleaseIfIdle.
  bool TryAcquire();
  // Gives the executor up when no job waits (true); otherwise the caller
  // keeps it and must call RunQueued.
  bool ReleaseIfIdle();
  // Runs the queued jobs, and those that come while they run, then gives
  // the executor up. Only the holder calls it.
  void RunQueued();
  // Queues the job behind the others. When the executor is free, this
  // thread takes it and runs the job (and whatever comes meanwhile) before
  // it returns.
  void Post(TJob Job);

 private:
  std::mutex mutex_;
  std::deque<TJob> queue_;
  bool taken_ = false;
};

}  // namespace kavet
