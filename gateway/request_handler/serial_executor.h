#pragma once
// Runs jobs one at a time, in the order they came, without a thread of its
// own: a thread that finds the executor free takes it and runs its job at
// once; a thread that finds it taken queues its job and goes on with other
// work, and the thread holding the executor runs the queued jobs, each in
// its turn, before it gives the executor up. So no thread ever waits for
// another's job, and nothing spins or sleeps on the executor's account.
//
// Holding the executor is a value (THold): TryAcquire returns it, and only
// ReleaseIfIdle and RunQueued take it, so the compiler sees that whoever
// takes the executor gives it up once, by one of those.
//
// A queued job may be withdrawn before its turn (its client has gone): it
// is told so at once and freed. At stop the executor is closed: the jobs
// queued, and those posted later, are told that their turn will not come,
// and the stopping thread waits a while for the job that runs.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>

#include "platform/rtl/adaptive_spin.h"
#include "platform/rtl/unique_function.h"

namespace kavet {

class TSerialExecutor {
 public:
  enum class TTurn {
    Run,        // the job's turn has come: it runs alone, holding the executor
    Cancelled,  // the executor is closed: it never will
    Withdrawn,  // taken out of the queue before its turn (Withdraw)
  };
  // Should not throw; a job that does leaves the executor as it found it
  // (RunQueued raises it again once the queue is done).
  using TJob = rtl::TUniqueFunction<void(TTurn Turn)>;
  // Names a job in the queue, to withdraw it; taken before the job is
  // posted, so that it can be handed out first.
  using TTicket = uint64_t;
  using TClock = std::chrono::steady_clock;

  // The executor, held by the thread that has this: moved, never copied,
  // and given up by ReleaseIfIdle or RunQueued, which take it. An empty
  // one holds nothing.
  class [[nodiscard]] THold {
   public:
    THold() = default;
    THold(THold&& Other) noexcept : executor_(std::exchange(Other.executor_, nullptr)) {}
    THold& operator=(THold&&) = delete;
    THold(const THold&) = delete;
    THold& operator=(const THold&) = delete;
    // A hold dropped without being given up (a fault of its holder, or a
    // failure that unwinds past it) runs what waits and gives the executor
    // up, so that it is never left taken.
    ~THold();

    explicit operator bool() const { return executor_ != nullptr; }

   private:
    friend class TSerialExecutor;
    explicit THold(TSerialExecutor* Executor) : executor_(Executor) {}
    TSerialExecutor* Take() { return std::exchange(executor_, nullptr); }
    TSerialExecutor* executor_ = nullptr;
  };

  // Takes the executor when it is open, free and no job waits; empty
  // otherwise.
  THold TryAcquire();
  // Gives the executor up when no job waits (an empty hold comes back);
  // otherwise the hold comes back, for RunQueued.
  THold ReleaseIfIdle(THold Hold);
  // Runs the queued jobs, and those that come while they run, then gives
  // the executor up. A job that raises does not stop the others: the first
  // failure is raised again at the end, with the executor given up.
  void RunQueued(THold Hold);

  TTicket NewTicket();
  // Queues the job behind the others. When the executor is free, this
  // thread takes it and runs the job (and whatever comes meanwhile) before
  // it returns. When it is closed, the job is cancelled here and now.
  void Post(TJob Job) { Post(NewTicket(), std::move(Job)); }
  void Post(TTicket Ticket, TJob Job);

  enum class TPostIfTaken {
    Queued,  // taken: the job that Make returned waits for its turn
    Free,    // free: nothing was queued, and Make was not called
    Closed,  // closed: nothing was queued, and Make was not called
  };
  // Queues the job that Make returns only when the executor is taken: this
  // thread never takes it. Make runs under the executor's lock and must
  // not wait.
  template <class MakeJob>
  TPostIfTaken PostIfTaken(TTicket Ticket, MakeJob&& Make) {
    std::lock_guard lock(mutex_);
    if (closed_) return TPostIfTaken::Closed;
    if (!taken_) return TPostIfTaken::Free;
    queue_.emplace(Ticket, Make());
    queued_.store(queue_.size(), std::memory_order_release);
    return TPostIfTaken::Queued;
  }
  // Takes the ticket's job out of the queue and tells it so (TTurn::
  // Withdrawn) on this thread; false when it is not queued (its turn has
  // come, or it was not posted yet, or it was cancelled).
  bool Withdraw(TTicket Ticket);

  // How long the job that holds the executor now has run (zero when it is
  // free): a job queued behind a long one waits long.
  TClock::duration RunningFor() const;
  // How many jobs wait in the queue now.
  size_t Queued() const { return queued_.load(std::memory_order_relaxed); }

  // Closes the executor: the queued jobs are cancelled on this thread, and
  // every job posted from now on as it comes; a job that runs goes on.
  void Close();
  // Opens it again (a service started anew).
  void Reopen();
  // Waits until no job runs, or until Deadline; true when none runs.
  bool WaitIdle(TClock::time_point Deadline);

 private:
  // Under mutex_: the executor is taken by a new holder, or by the next job.
  void TurnStartsLocked();
  // Under mutex_: the executor is given up.
  void ReleaseLocked();
  // The holder's look for a next job before it lets go, one per thread.
  static rtl::TAdaptiveSpin& WaitingLook();

  std::mutex mutex_;
  std::condition_variable idle_;
  // By ticket: tickets are handed out in the order jobs come.
  std::map<TTicket, TJob> queue_;
  // The queue's length, for a look without the lock.
  std::atomic<size_t> queued_{0};
  std::atomic<TTicket> last_ticket_{0};
  // When the running turn began, in the clock's ticks; 0 when free.
  std::atomic<TClock::rep> turn_started_{0};
  bool taken_ = false;
  bool closed_ = false;
  int idle_waiters_ = 0;
};

}  // namespace kavet
