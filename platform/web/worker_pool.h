#pragma once
// The HTTP server's workers: a fixed number of threads that each serve one
// connection at a time. Workers ignore SIGPIPE (a client that hangs up before
// its answer is written must not end the process), and get a stack of their
// own size: the library matches request paths of up to 8 KiB with a recursive
// regular expression.

#include <pthread.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include <httplib.h>

namespace web {

class TWorkerPool final : public httplib::TaskQueue {
 public:
  explicit TWorkerPool(size_t count);
  ~TWorkerPool() override;

  TWorkerPool(const TWorkerPool&) = delete;
  TWorkerPool& operator=(const TWorkerPool&) = delete;

  void enqueue(std::function<void()> job) override;
  // Runs the jobs already queued, then joins the workers.
  void shutdown() override;

  size_t Size() const { return threads_.size(); }

 private:
  static void* ThreadMain(void* self);
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::vector<pthread_t> threads_;
};

}  // namespace web
