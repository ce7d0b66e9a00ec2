#pragma once
// One TCP connection that carries frames: deadlines on every read and write,
// the negotiated transport filters on the bytes of each direction, and a
// Shutdown that any thread may call to wake a read or write blocked on it.
// Sends are serialised among themselves, and so are receives; a send and a
// receive may run at the same time on two threads.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "platform/dbx/transport_filter.h"
#include "platform/dbx/wire_frame.h"
#include "platform/rtl/adaptive_spin.h"

namespace dbx {

using TClock = std::chrono::steady_clock;
// No deadline: wait until the peer answers or the channel is shut down.
using TDeadline = std::optional<TClock::time_point>;

TDeadline DeadlineIn(std::chrono::milliseconds timeout);

class TFrameChannel {
 public:
  // Takes ownership of a connected socket.
  explicit TFrameChannel(int socket_fd, std::size_t max_frame_size = kDefaultMaxFrameSize);
  ~TFrameChannel();
  TFrameChannel(const TFrameChannel&) = delete;
  TFrameChannel& operator=(const TFrameChannel&) = delete;

  // Connects to host:port within the deadline; a host name is looked up
  // through THostLookups::Process() (host_lookup.h). Raises EDBXConnectError
  // "Unable to connect to host:port: reason".
  static std::unique_ptr<TFrameChannel> Connect(const std::string& host, std::uint16_t port,
                                                TDeadline deadline,
                                                std::size_t max_frame_size = kDefaultMaxFrameSize);

  // Raise EDBXConnectionClosed when the channel is shut down or the peer has
  // gone, EDBXTimeout when the deadline passes (the channel is shut down
  // then), EDBXProtocolError on a malformed frame (every later Receive fails
  // too; Send still works, so that the owner can tell the peer why).
  void Send(const TFrame& frame, TDeadline deadline = std::nullopt);
  TFrame Receive(TDeadline deadline = std::nullopt);

  // From the next byte on, each direction passes these filters. Call it
  // between frames, while no other thread uses the channel.
  void EngageFilters(std::vector<std::unique_ptr<TTransportFilter>> filters);

  // Wakes blocked reads and writes; later ones fail at once. Safe from any
  // thread, any number of times.
  void Shutdown() noexcept;
  bool IsShutdown() const noexcept { return shutdown_.load(std::memory_order_acquire); }
  std::size_t MaxFrameSize() const noexcept { return max_frame_size_; }

 private:
  void WriteAll(const std::uint8_t* data, std::size_t size, TDeadline deadline);
  bool WaitFor(short events, TDeadline deadline, const char* what);
  // Reads on without sleeping for a moment (rtl/adaptive_spin.h); -1 with EAGAIN
  // when nothing came.
  ssize_t SpinRead(std::uint8_t* chunk, std::size_t size);

  int fd_;
  std::size_t max_frame_size_;
  std::atomic<bool> shutdown_{false};
  std::mutex send_mutex_;
  std::mutex receive_mutex_;
  std::vector<std::unique_ptr<TTransportFilter>> filters_;
  TFrameDecoder decoder_;
  rtl::TAdaptiveSpin spin_;  // under receive_mutex_
};

}  // namespace dbx
