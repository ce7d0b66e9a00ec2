#include "platform/dbx/frame_channel.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <thread>
#include <utility>

#include "platform/dbx/dbx_errors.h"
#include "platform/rtl/format.h"

namespace dbx {

namespace {

constexpr std::size_t kReadChunk = 65536;

int RemainingMs(TDeadline deadline) {
  if (!deadline) {
    return -1;
  }
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - TClock::now());
  if (left.count() <= 0) {
    return 0;
  }
  return left.count() > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(left.count());
}

void SetNonBlocking(int fd) {
  int flags = fcntl(fd, F_GETFL, 0);
  fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

using TAddressList = std::unique_ptr<addrinfo, decltype(&freeaddrinfo)>;

// One name lookup that may outlive its caller: the lookup itself cannot be
// cut short, so a caller whose deadline passes leaves it behind, and the
// thread that runs it frees what it finds.
struct TPendingLookup {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  int rc = 0;
  addrinfo* found = nullptr;
  ~TPendingLookup() {
    if (found != nullptr) {
      freeaddrinfo(found);
    }
  }
};

// The addresses of host:port, within the deadline. A numeric address needs
// no lookup; a name is looked up on a thread of its own, so that a resolver
// that does not answer costs no more than the deadline.
template <class Fail>
TAddressList LookUp(const std::string& host, std::uint16_t port, TDeadline deadline, Fail fail) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  const std::string service = std::to_string(port);
  addrinfo* found = nullptr;
  hints.ai_flags = AI_NUMERICHOST;
  int rc = getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
  hints.ai_flags = 0;
  if (rc != 0 && !deadline) {
    rc = getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
  } else if (rc != 0) {
    auto lookup = std::make_shared<TPendingLookup>();
    std::thread([lookup, host, service, hints] {
      addrinfo* result = nullptr;
      const int code = getaddrinfo(host.c_str(), service.c_str(), &hints, &result);
      std::lock_guard lock(lookup->mutex);
      lookup->rc = code;
      lookup->found = result;
      lookup->finished = true;
      lookup->done.notify_all();
    }).detach();
    std::unique_lock lock(lookup->mutex);
    if (!lookup->done.wait_until(lock, *deadline, [&] { return lookup->finished; })) {
      throw fail("timed out while looking up the host name");
    }
    rc = lookup->rc;
    found = std::exchange(lookup->found, nullptr);
  }
  if (rc != 0) {
    throw fail(gai_strerror(rc));
  }
  return TAddressList(found, &freeaddrinfo);
}

}  // namespace

TDeadline DeadlineIn(std::chrono::milliseconds timeout) { return TClock::now() + timeout; }

TFrameChannel::TFrameChannel(int socket_fd, std::size_t max_frame_size)
    : fd_(socket_fd), max_frame_size_(max_frame_size), decoder_(max_frame_size) {
  SetNonBlocking(fd_);
  int one = 1;
  setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
}

TFrameChannel::~TFrameChannel() {
  if (fd_ >= 0) {
    ::close(fd_);
  }
}

std::unique_ptr<TFrameChannel> TFrameChannel::Connect(const std::string& host, std::uint16_t port,
                                                      TDeadline deadline,
                                                      std::size_t max_frame_size) {
  auto fail = [&](const std::string& reason) -> EDBXConnectError {
    return EDBXConnectError(rtl::Format("Unable to connect to %s:%d: %s", host, port, reason));
  };
  TAddressList addresses = LookUp(host, port, deadline, fail);
  std::string reason = "no address";
  for (addrinfo* a = addresses.get(); a != nullptr; a = a->ai_next) {
    int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) {
      reason = std::strerror(errno);
      continue;
    }
    SetNonBlocking(fd);
    int error = 0;
    if (::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
      error = errno;
      if (error == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        int ready;
        do {
          ready = ::poll(&p, 1, RemainingMs(deadline));
        } while (ready < 0 && errno == EINTR);
        if (ready == 0) {
          ::close(fd);
          throw fail("timed out");
        }
        socklen_t length = sizeof(error);
        if (ready < 0 || getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) {
          error = errno;
        }
      }
    }
    if (error == 0) {
      return std::make_unique<TFrameChannel>(fd, max_frame_size);
    }
    reason = std::strerror(error);
    ::close(fd);
  }
  throw fail(reason);
}

bool TFrameChannel::WaitFor(short events, TDeadline deadline, const char* what) {
  while (true) {
    if (IsShutdown()) {
      throw EDBXConnectionClosed("The connection is closed");
    }
    pollfd p{fd_, events, 0};
    int ready = ::poll(&p, 1, RemainingMs(deadline));
    if (ready > 0) {
      return true;
    }
    if (ready == 0) {
      Shutdown();
      throw EDBXTimeout(rtl::Format("Timed out while %s", what));
    }
    if (errno != EINTR) {
      Shutdown();
      throw EDBXConnectionClosed(
          rtl::Format("Connection failed while %s: %s", what, std::strerror(errno)));
    }
  }
}

void TFrameChannel::WriteAll(const std::uint8_t* data, std::size_t size, TDeadline deadline) {
  std::size_t sent = 0;
  // The socket almost always has room: send first, and wait only when it
  // has none (a system call saved on every frame).
  bool wait = false;
  while (sent < size) {
    if (wait) {
      WaitFor(POLLOUT, deadline, "sending");
    }
    ssize_t n = ::send(fd_, data + sent, size - sent, MSG_NOSIGNAL);
    wait = n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
      int error = errno;
      Shutdown();
      throw EDBXConnectionClosed(
          rtl::Format("Connection lost while sending: %s", std::strerror(error)));
    }
  }
}

void TFrameChannel::Send(const TFrame& frame, TDeadline deadline) {
  std::lock_guard lock(send_mutex_);
  if (IsShutdown()) {
    throw EDBXConnectionClosed("The connection is closed");
  }
  TBytes bytes = EncodeFrame(frame, max_frame_size_);
  for (auto& filter : filters_) {
    bytes = filter->ProcessOutput(bytes);
  }
  WriteAll(bytes.data(), bytes.size(), deadline);
}

TFrame TFrameChannel::Receive(TDeadline deadline) {
  std::lock_guard lock(receive_mutex_);
  std::uint8_t chunk[kReadChunk];
  while (true) {
    // A malformed frame leaves the decoder refusing all that follows; the
    // channel can still send, so that the owner can say why it gives up.
    if (auto frame = decoder_.Next()) {
      return std::move(*frame);
    }
    // What has arrived is read at once; otherwise the thread sleeps in poll
    // (reading on without waiting for the answer cost more CPU than the
    // wake-up it saved, docs/performance.md).
    ssize_t n = ::recv(fd_, chunk, sizeof(chunk), MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      WaitFor(POLLIN, deadline, "waiting for the peer");
      n = ::recv(fd_, chunk, sizeof(chunk), 0);
    }
    if (n == 0) {
      Shutdown();
      throw EDBXConnectionClosed(decoder_.Pending() > 0
                                     ? "Connection closed by the peer in the middle of a frame"
                                     : "Connection closed by the peer");
    }
    if (n < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
        continue;
      }
      int error = errno;
      Shutdown();
      throw EDBXConnectionClosed(rtl::Format("Connection lost: %s", std::strerror(error)));
    }
    if (filters_.empty()) {
      decoder_.Feed(chunk, static_cast<std::size_t>(n));
    } else {
      TBytes bytes(chunk, chunk + n);
      for (auto it = filters_.rbegin(); it != filters_.rend(); ++it) {
        bytes = (*it)->ProcessInput(bytes);
      }
      decoder_.Feed(bytes);
    }
  }
}

void TFrameChannel::EngageFilters(std::vector<std::unique_ptr<TTransportFilter>> filters) {
  std::scoped_lock lock(send_mutex_, receive_mutex_);
  filters_ = std::move(filters);
  // Bytes that came in with the last unfiltered frame belong to the
  // filtered stream already.
  TBytes pending = decoder_.TakePending();
  if (!pending.empty()) {
    for (auto it = filters_.rbegin(); it != filters_.rend(); ++it) {
      pending = (*it)->ProcessInput(pending);
    }
    decoder_.Feed(pending);
  }
}

void TFrameChannel::Shutdown() noexcept {
  if (!shutdown_.exchange(true, std::memory_order_acq_rel)) {
    ::shutdown(fd_, SHUT_RDWR);
  }
}

}  // namespace dbx
