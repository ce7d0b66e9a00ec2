#pragma once
// A gate for tests that hold a request in the middle of its work: every
// thread that comes to it waits until the test opens it. Counts the threads
// that came, and how many were inside at once.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace kavet::e2e {

class THoldGate {
 public:
  void Pass() {
    std::unique_lock lock(mutex_);
    ++comers_;
    most_inside_ = std::max(most_inside_, ++inside_);
    changed_.notify_all();
    changed_.wait(lock, [this] { return open_; });
    --inside_;
  }
  // False when fewer came within ten seconds.
  bool WaitForComers(int Count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return comers_ >= Count; });
  }
  void Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  int Comers() {
    std::lock_guard lock(mutex_);
    return comers_;
  }
  int MostInside() {
    std::lock_guard lock(mutex_);
    return most_inside_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int comers_ = 0;
  int inside_ = 0;
  int most_inside_ = 0;
  bool open_ = false;
};

// The client threads of a test whose requests the gate holds: the gate opens
// and every thread is joined when this goes, also when the test ends early.
class THeldClients {
 public:
  explicit THeldClients(THoldGate& Gate) : gate_(Gate) {}
  ~THeldClients() { OpenAndJoin(); }
  THeldClients(const THeldClients&) = delete;
  THeldClients& operator=(const THeldClients&) = delete;

  template <class Client>
  void Start(Client&& Run) {
    threads_.emplace_back(std::forward<Client>(Run));
  }
  void OpenAndJoin() {
    gate_.Open();
    for (auto& thread : threads_) {
      if (thread.joinable()) thread.join();
    }
  }

 private:
  THoldGate& gate_;
  std::vector<std::thread> threads_;
};

}  // namespace kavet::e2e
