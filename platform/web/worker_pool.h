#pragma once
// The threads that run the web module. A connection hands a job over only
// once its request is complete, so a slow or idle client never holds one;
// the number of threads bounds how many requests the module serves at once.
// A worker that runs out of jobs watches the queue for a few dozen
// microseconds before it sleeps (one worker at a time): on a busy keep-alive
// connection the next request comes about that soon, and is then taken
// without the cost of waking a sleeping thread.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace web {

class TWorkerPool {
 public:
  explicit TWorkerPool(size_t count);
  ~TWorkerPool();

  TWorkerPool(const TWorkerPool&) = delete;
  TWorkerPool& operator=(const TWorkerPool&) = delete;

  // Queues a job; false once the pool is stopping (the job is dropped).
  bool Post(std::function<void()> job);
  // Lets the jobs under way finish, drops the queued ones and joins the
  // threads. Called again, does nothing.
  void Shutdown();

  size_t Size() const { return threads_.size(); }
  // No job waits for a worker (a hint: it may change at once).
  bool Idle() const { return queued_.load(std::memory_order_relaxed) == 0; }

 private:
  void Run();
  bool WaitBriefly();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::atomic<size_t> queued_{0};
  std::atomic<int> spinning_{0};
  std::vector<std::thread> threads_;
};

}  // namespace web
