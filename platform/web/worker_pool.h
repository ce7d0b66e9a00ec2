#pragma once
// The threads that run the web module. A connection hands a job over only
// once its request is complete, so a slow or idle client never holds one;
// the number of threads bounds how many requests the module serves at once.
// A worker without a job looks at the queue for a moment before it sleeps,
// while such looks have caught a job lately (rtl/adaptive_spin.h): a job
// handed over on a quiet machine then costs no wake-up, and a busy machine
// or an idle pool pays next to nothing for the looks.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/web/worker_job.h"

namespace web {

class TWorkerPool {
 public:
  explicit TWorkerPool(size_t count);
  ~TWorkerPool();

  TWorkerPool(const TWorkerPool&) = delete;
  TWorkerPool& operator=(const TWorkerPool&) = delete;

  // Queues a job; false once the pool is stopping (the job is dropped).
  bool Post(TWorkerJob job);
  // Queues a job only when a worker is free to take it at once (none runs
  // a job, and the queue does not claim it); false, with the job left to
  // the caller, otherwise or once the pool is stopping. For work that
  // should not wait behind the caller's own: the caller does it itself
  // when this says no.
  bool PostToIdle(TWorkerJob& job);

  // Lets a job be posted later from any thread (the rest of an answer
  // finished elsewhere). Shutdown waits until every one of these is gone,
  // so that what they and their jobs hold never outlives the pool's owner:
  // keep it beside what the job needs, and let it go last.
  class TLaterPost {
   public:
    TLaterPost() = default;
    explicit TLaterPost(TWorkerPool& pool);
    TLaterPost(TLaterPost&& other) noexcept;
    TLaterPost& operator=(TLaterPost&& other) noexcept;
    ~TLaterPost();

    // False when the pool is stopping (the job is dropped).
    bool Post(TWorkerJob job) const;
    // As TWorkerPool::PostToIdle.
    bool PostToIdle(TWorkerJob& job) const;

   private:
    void Release();
    TWorkerPool* pool_ = nullptr;
  };
  TLaterPost PostLater() { return TLaterPost(*this); }

  // Waits, until Deadline at the latest, for the pool to run dry: no job
  // queued or running and no later post held (every answer finished
  // elsewhere has been sent). Jobs are still taken meanwhile, those that
  // running jobs and later posts add among them. True when it ran dry.
  bool Drain(std::chrono::steady_clock::time_point Deadline);

  // Lets the jobs under way finish, drops the queued ones, joins the
  // threads and waits for the later posts. Called again, does nothing.
  void Shutdown();

  size_t Size() const { return threads_.size(); }

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<TWorkerJob> jobs_;
  // The number of jobs queued, for a look without the lock.
  std::atomic<size_t> queued_{0};
  // Workers asleep on wake_, who need a notify for a job.
  size_t sleepers_ = 0;
  // Workers running a job (under mutex_).
  size_t busy_ = 0;
  bool stopping_ = false;
  size_t later_ = 0;  // under mutex_
  std::condition_variable later_done_;
  std::vector<std::thread> threads_;
};

}  // namespace web
