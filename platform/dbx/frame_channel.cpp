/*
 * Carries whole frames over one non-blocking TCP socket. Send encodes a frame, passes it through
 * the filters and writes it out; Receive reads chunks, undoes the filters and feeds a decoder
 * until that yields a frame. When the socket is not ready, both sleep in WaitFor, which turns the
 * deadline into a poll timeout and shuts the channel down when it passes. Each direction has its
 * own mutex; EngageFilters takes both, because it changes how either direction treats its bytes.
 */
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
#include <cstring>
#include <utility>

#include "platform/dbx/dbx_errors.h"
#include "platform/dbx/host_lookup.h"
#include "platform/rtl/format.h"

namespace dbx {

namespace {

constexpr std::size_t kReadChunk = 65536;

// Gives poll its timeout: -1 (wait for ever) without a deadline, 0 once it has passed. Part
// milliseconds are cut off, so 2.5 ms left gives 2. The cap keeps the cast to int from
// overflowing.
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

// F_SETFL replaces the whole set of flags, so the present ones are read first and kept.
void SetNonBlocking(int fd) {
  int flags = fcntl(fd, F_GETFL, 0);
  fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

// The address with the port put in (a lookup gives port 0); false for a
// family that has no port.
bool WithPort(const addrinfo& found, std::uint16_t port, sockaddr_storage& address) {
  // Checked before the copy, which would otherwise run past the end of `address`.
  if (found.ai_addrlen > sizeof(address)) {
    return false;
  }
  std::memcpy(&address, found.ai_addr, found.ai_addrlen);
  if (found.ai_family == AF_INET) {
    reinterpret_cast<sockaddr_in&>(address).sin_port = htons(port);
  } else if (found.ai_family == AF_INET6) {
    reinterpret_cast<sockaddr_in6&>(address).sin6_port = htons(port);
  } else {
    return false;
  }
  return true;
}

}  // namespace

// The result is a fixed point in time, so calls that are handed the same deadline share one budget
// instead of each starting a new one.
TDeadline DeadlineIn(std::chrono::milliseconds timeout) { return TClock::now() + timeout; }

TFrameChannel::TFrameChannel(int socket_fd, std::size_t max_frame_size)
    : fd_(socket_fd), max_frame_size_(max_frame_size), decoder_(max_frame_size) {
  // WriteAll and Receive rely on this: they try the socket first and take EAGAIN as the sign to
  // wait. On a blocking socket those calls could outlast the deadline.
  SetNonBlocking(fd_);
  int one = 1;
  setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
}

TFrameChannel::~TFrameChannel() {
  if (fd_ >= 0) {
    ::close(fd_);
  }
}

// Tries the addresses in the order of the lookup and keeps the first that connects. A failed
// address leaves its reason for the final error and the next one is tried; a timeout ends the
// whole attempt, because all addresses share the deadline.
std::unique_ptr<TFrameChannel> TFrameChannel::Connect(const std::string& host, std::uint16_t port,
                                                      TDeadline deadline,
                                                      std::size_t max_frame_size) {
  auto fail = [&](const std::string& reason) -> EDBXConnectError {
    return EDBXConnectError(rtl::Format("Unable to connect to %s:%d: %s", host, port, reason));
  };
  const THostLookupResult lookup = THostLookups::Process().Find(host, deadline);
  if (!lookup.Addresses) {
    throw fail(lookup.Error);
  }
  // Stays as it is when the list is empty or holds only families without a port.
  std::string reason = "no address";
  for (const addrinfo* a = lookup.Addresses.get(); a != nullptr; a = a->ai_next) {
    sockaddr_storage address;
    if (!WithPort(*a, port, address)) {
      continue;
    }
    int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) {
      reason = std::strerror(errno);
      continue;
    }
    // Must come before connect, which then returns EINPROGRESS at once and leaves the waiting to
    // poll, where the deadline applies.
    SetNonBlocking(fd);
    int error = 0;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), a->ai_addrlen) != 0) {
      error = errno;
      if (error == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        int ready;
        do {
          // The time left is worked out again after each signal, so interruptions do not lengthen
          // the wait.
          ready = ::poll(&p, 1, RemainingMs(deadline));
        } while (ready < 0 && errno == EINTR);
        if (ready == 0) {
          ::close(fd);
          throw fail("timed out");
        }
        // Poll also reports a failed attempt as ready. SO_ERROR holds the real outcome, with 0 for
        // a connection that stands.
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

// Returns once poll reports anything, an error or hang-up included; the caller's next send or recv
// then finds out which. A signal leads to another round with a fresh look at the shutdown flag and
// the time left.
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
      // A send that stops here may have left the peer with part of a frame, after which no new
      // frame could follow in step.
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

// Runs under send_mutex_. A send may take only part of the data, so the loop goes on from `sent`;
// after a signal it tries again without waiting.
void TFrameChannel::WriteAll(const std::uint8_t* data, std::size_t size, TDeadline deadline) {
  std::size_t sent = 0;
  // The socket almost always has room: send first, and wait only when it
  // has none (a system call saved on every frame).
  bool wait = false;
  while (sent < size) {
    if (wait) {
      WaitFor(POLLOUT, deadline, "sending");
    }
    // MSG_NOSIGNAL makes a vanished peer an EPIPE error here rather than a SIGPIPE, which would
    // end the process by default.
    ssize_t n = ::send(fd_, data + sent, size - sent, MSG_NOSIGNAL);
    wait = n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
      // Saved first, since the shutdown call may overwrite errno.
      int error = errno;
      Shutdown();
      throw EDBXConnectionClosed(
          rtl::Format("Connection lost while sending: %s", std::strerror(error)));
    }
  }
}

void TFrameChannel::Send(const TFrame& frame, TDeadline deadline) {
  // Held from encoding to the last byte, so that frames do not mix and the bytes leave in the
  // order in which the filters saw them.
  std::lock_guard lock(send_mutex_);
  if (IsShutdown()) {
    throw EDBXConnectionClosed("The connection is closed");
  }
  TBytes bytes = EncodeFrame(frame, max_frame_size_);
  // With filters A and B, output passes A then B, and Receive undoes B then A. Both ends need the
  // same order.
  for (auto& filter : filters_) {
    bytes = filter->ProcessOutput(bytes);
  }
  WriteAll(bytes.data(), bytes.size(), deadline);
}

ssize_t TFrameChannel::SpinRead(std::uint8_t* chunk, std::size_t size) {
  ssize_t n = -1;
  // The look ends on data, on end of stream (0), on a real error or on a shutdown. In the last
  // case the result is still -1 with EAGAIN, and WaitFor then raises.
  const bool caught = spin_.Look([&] {
    n = ::recv(fd_, chunk, size, MSG_DONTWAIT);
    return n >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK) || IsShutdown();
  });
  // Receive decides by errno, which may have changed since the last recv.
  if (!caught) errno = EAGAIN;
  return caught ? n : -1;
}

// Frames already in the decoder are handed out first, since one read may bring several. The
// deadline counts only when the thread has to sleep: bytes that are already there are read even
// after it.
TFrame TFrameChannel::Receive(TDeadline deadline) {
  std::lock_guard lock(receive_mutex_);
  std::uint8_t chunk[kReadChunk];
  while (true) {
    // A malformed frame leaves the decoder refusing all that follows; the
    // channel can still send, so that the owner can say why it gives up.
    if (auto frame = decoder_.Next()) {
      return std::move(*frame);
    }
    // What has arrived is read at once; otherwise the thread reads on for
    // a moment while that has paid lately (rtl/adaptive_spin.h), then sleeps in
    // poll.
    ssize_t n = ::recv(fd_, chunk, sizeof(chunk), MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && spin_.ShouldLook()) {
      n = SpinRead(chunk, sizeof(chunk));
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      WaitFor(POLLIN, deadline, "waiting for the peer");
      // The socket is non-blocking, so if nothing is there after all this gives EAGAIN and the
      // loop starts again.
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
      // Filters work on a TBytes, so the chunk is copied only when there are some.
      TBytes bytes(chunk, chunk + n);
      for (auto it = filters_.rbegin(); it != filters_.rend(); ++it) {
        bytes = (*it)->ProcessInput(bytes);
      }
      decoder_.Feed(bytes);
    }
  }
}

void TFrameChannel::EngageFilters(std::vector<std::unique_ptr<TTransportFilter>> filters) {
  // Taking both mutexes in one scoped_lock avoids a deadlock whatever order other code locks them
  // in.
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
  // The exchange lets just the first caller reach the system call. The descriptor stays open until
  // the destructor, so a thread still blocked on it cannot end up on a reused number.
  if (!shutdown_.exchange(true, std::memory_order_acq_rel)) {
    ::shutdown(fd_, SHUT_RDWR);
  }
}

}  // namespace dbx
