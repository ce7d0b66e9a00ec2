#include "platform/web/worker_pool.h"

#include <csignal>

namespace web {

namespace {

constexpr size_t kWorkerStackSize = 8 * 1024 * 1024;

void RunGuarded(const std::function<void()>& job) noexcept {
  try {
    job();
  } catch (...) {
    // A connection's failure stays with that connection.
  }
}

}  // namespace

TWorkerPool::TWorkerPool(size_t count) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, kWorkerStackSize);
  for (size_t i = 0; i < count; ++i) {
    pthread_t thread;
    if (pthread_create(&thread, &attr, &TWorkerPool::ThreadMain, this) == 0) {
      threads_.push_back(thread);
    }
  }
  pthread_attr_destroy(&attr);
}

TWorkerPool::~TWorkerPool() { shutdown(); }

void TWorkerPool::enqueue(std::function<void()> job) {
  if (threads_.empty()) {  // no thread could be started: serve in the caller
    RunGuarded(job);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void TWorkerPool::shutdown() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return;
    stopping_ = true;
  }
  wake_.notify_all();
  for (pthread_t thread : threads_) pthread_join(thread, nullptr);
}

void* TWorkerPool::ThreadMain(void* self) {
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
  static_cast<TWorkerPool*>(self)->Run();
  return nullptr;
}

void TWorkerPool::Run() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    RunGuarded(job);
  }
}

}  // namespace web
