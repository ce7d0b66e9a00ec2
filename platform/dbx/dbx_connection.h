#pragma once
// One open connection to an application server, on which server-method
// commands run: one call at a time, with the open's deadline or a per-call
// timeout, and a handler for a transport found broken. A call that runs out
// of time or finds the transport broken closes the connection, since a late
// answer would put the stream out of step.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/dbx/dbx_value.h"
#include "platform/dbx/frame_channel.h"

namespace dbx {

class TDBXCommand;

// One open connection to a server. Made by TSQLConnection::Open; shared by
// the commands made on it, so that a command outliving the component fails
// cleanly instead of touching freed memory.
class TDBXConnection : public std::enable_shared_from_this<TDBXConnection> {
 public:
  using TLostHandler = std::function<void()>;

  TDBXConnection(std::unique_ptr<TFrameChannel> channel, std::uint32_t session_id);
  ~TDBXConnection();

  std::unique_ptr<TDBXCommand> CreateCommand();
  bool IsOpen() const noexcept { return open_.load(std::memory_order_acquire); }
  std::uint32_t SessionId() const noexcept { return session_id_; }

  // Sends one call and waits for its answer. One call at a time: a second
  // caller waits for the first.
  void Execute(const std::string& command_text, TDBXParameterList& parameters);

  // Until cleared, every call must end by this time (the Open's limit).
  void SetCallDeadline(TDeadline deadline);
  // A limit for each call from its start.
  void SetCallTimeout(std::optional<std::chrono::milliseconds> timeout);
  // Called once, on the thread that found the transport broken.
  void SetLostHandler(TLostHandler handler);

  // Wakes a blocked call, then waits for it to leave and closes the socket
  // (a Close frame is sent when no call was running). Answers whether this
  // call closed it (false when it was closed or lost before).
  bool Close();

 private:
  void Lost();

  std::unique_ptr<TFrameChannel> channel_;
  std::uint32_t session_id_;
  std::atomic<bool> open_{true};
  std::mutex call_mutex_;
  std::mutex state_mutex_;
  TDeadline call_deadline_;
  std::optional<std::chrono::milliseconds> call_timeout_;
  TLostHandler lost_handler_;
  std::uint64_t next_call_ = 0;
};

}  // namespace dbx
