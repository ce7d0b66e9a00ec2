#include "platform/web/departure_watch.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <system_error>

namespace web::detail {

namespace {

// The watch's own wake-up (at a stop) carries no connection's key.
constexpr uint64_t kWakeKey = 0;

int Checked(int fd, const char* what) {
  if (fd < 0) throw std::system_error(errno, std::generic_category(), what);
  return fd;
}

}  // namespace

TDepartureWatch::TDepartureWatch()
    : epoll_(Checked(::epoll_create1(EPOLL_CLOEXEC), "epoll_create1")),
      wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (wake_ < 0) {
    const int error = errno;
    ::close(epoll_);
    throw std::system_error(error, std::generic_category(), "eventfd");
  }
  epoll_event wake{};
  wake.events = EPOLLIN;
  wake.data.u64 = kWakeKey;
  ::epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &wake);
  thread_ = std::thread([this] { Run(); });
}

TDepartureWatch::~TDepartureWatch() {
  Stop();
  ::close(wake_);
  ::close(epoll_);
}

bool TDepartureWatch::Watch(int Fd, uint64_t& Key,
                            std::weak_ptr<TDepartingConnection> Connection) noexcept {
  // The end of the client's sending side, a reset or a hang-up, once: data
  // does not count, so a client that sends more is not taken for gone, and
  // one that sends and then closes is.
  epoll_event event{};
  event.events = EPOLLRDHUP | EPOLLONESHOT;
  int operation = EPOLL_CTL_MOD;
  if (Key == kWakeKey) {
    std::lock_guard lock(mutex_);
    try {
      watched_.emplace(last_key_ + 1, std::move(Connection));
    } catch (const std::bad_alloc&) {
      return false;
    }
    Key = ++last_key_;
    operation = EPOLL_CTL_ADD;
  }
  event.data.u64 = Key;
  // An end that has come already is reported at once.
  if (::epoll_ctl(epoll_, operation, Fd, &event) == 0) return true;
  // A first watch the system refused is asked again as one.
  return operation == EPOLL_CTL_MOD && errno == ENOENT &&
         ::epoll_ctl(epoll_, EPOLL_CTL_ADD, Fd, &event) == 0;
}

void TDepartureWatch::Forget(uint64_t Key) {
  if (Key == kWakeKey) return;
  std::lock_guard lock(mutex_);
  watched_.erase(Key);
}

void TDepartureWatch::Stop() {
  if (!thread_.joinable()) return;
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = ::write(wake_, &one, sizeof one);
  thread_.join();
}

void TDepartureWatch::Run() {
  epoll_event events[64];
  for (;;) {
    const int count = ::epoll_wait(epoll_, events, 64, -1);
    if (count < 0) {
      if (errno == EINTR) continue;
      return;
    }
    for (int i = 0; i < count; ++i) {
      const uint64_t key = events[i].data.u64;
      if (key == kWakeKey) return;
      std::shared_ptr<TDepartingConnection> connection;
      {
        std::lock_guard lock(mutex_);
        auto found = watched_.find(key);
        if (found != watched_.end()) connection = found->second.lock();
      }
      if (connection) connection->OnDeparture((events[i].events & (EPOLLHUP | EPOLLERR)) != 0);
    }
  }
}

}  // namespace web::detail
