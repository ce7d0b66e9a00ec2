#pragma once
// Runs jobs one at a time, in the order they came, without a thread of its
// own: a thread that finds the executor free takes it and runs its job at
// once; a thread that finds it taken queues its job and goes on with other
// work, and the thread holding the executor runs the queued jobs, each in
// its turn, before it gives the executor up. So no thread ever waits for
// another's job, and nothing spins or sleeps on the executor's account.
// The holder is whoever took it: it may hand the executor, held, to another
// thread, which then releases it or runs the queue.
//
// At stop the executor is closed: the jobs queued, and those posted later,
// are told that their turn will not come, and the stopping thread waits a
// while for the job that runs.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace kavet {

class TSerialExecutor {
 public:
  enum class TTurn {
    Run,        // the job's turn has come: it runs alone
    Cancelled,  // the executor is closed: it never will
  };
  // Should not throw; a job that does leaves the executor as it found it
  // (RunQueued raises it again once the queue is done).
  using TJob = std::function<void(TTurn Turn)>;
  using TClock = std::chrono::steady_clock;

  // Takes the executor when it is open, free and no job waits: the caller
  // runs its own work, then calls ReleaseIfIdle (or hands it on).
  bool TryAcquire();
  // Gives the executor up when no job waits (true); otherwise the caller
  // keeps it and must call RunQueued.
  bool ReleaseIfIdle();
  // Runs the queued jobs, and those that come while they run, then gives
  // the executor up. Only the holder calls it. A job that raises does not
  // stop the others: the first failure is raised again at the end, with the
  // executor given up.
  void RunQueued();
  // Queues the job behind the others. When the executor is free, this
  // thread takes it and runs the job (and whatever comes meanwhile) before
  // it returns. When it is closed, the job is cancelled here and now.
  void Post(TJob Job);

  // Called by a job that has handed the executor, held, to another thread
  // (which runs the rest of the queue): the RunQueued that runs the job
  // returns after it, giving nothing up.
  static void HandedOn() noexcept;

  // Closes the executor: the queued jobs are cancelled on this thread, and
  // every job posted from now on as it comes; a job that runs goes on.
  void Close();
  // Opens it again (a service started anew).
  void Reopen();
  // Waits until no job runs, or until Deadline; true when none runs.
  bool WaitIdle(TClock::time_point Deadline);

 private:
  // Under mutex_: the executor is given up.
  void ReleaseLocked();

  std::mutex mutex_;
  std::condition_variable idle_;
  std::deque<TJob> queue_;
  bool taken_ = false;
  bool closed_ = false;
  int idle_waiters_ = 0;
};

}  // namespace kavet
