#pragma once
// The threads that run the web module. A connection hands a job over only
// once its request is complete, so a slow or idle client never holds one;
// the number of threads bounds how many requests the module serves at once.
// A worker without a job sleeps until one comes: watching the queue for a
// while first cost more CPU than the wake-ups it saved (docs/performance.md).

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
    bool Post(std::function<void()> job) const;

   private:
    void Release();
    TWorkerPool* pool_ = nullptr;
  };
  TLaterPost PostLater() { return TLaterPost(*this); }

  // Lets the jobs under way finish, drops the queued ones, joins the
  // threads and waits for the later posts. Called again, does nothing.
  void Shutdown();

  size_t Size() const { return threads_.size(); }

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  size_t later_ = 0;  // under mutex_
  std::condition_variable later_done_;
  std::vector<std::thread> threads_;
};

}  // namespace web
