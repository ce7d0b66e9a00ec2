#pragma once
// Server-method commands: command type "DataSnap.ServerMethod", text
// "Class.Method", parameters by position. ExecuteUpdate sends the parameters
// that are set, and the parameters the server method wrote (out, var and
// result positions) replace the local ones. A server error arrives as a
// TDBXError whose message is the server's text as sent.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/dbx/dbx_value.h"
#include "platform/dbx/frame_channel.h"

namespace dbx {

inline constexpr const char* kServerMethodCommandType = "DataSnap.ServerMethod";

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

class TDBXCommand {
 public:
  explicit TDBXCommand(std::shared_ptr<TDBXConnection> connection);
  ~TDBXCommand();

  const std::string& GetCommandType() const noexcept { return command_type_; }
  void SetCommandType(std::string value);
  const std::string& GetText() const noexcept { return text_; }
  void SetText(std::string value);

  // Checks the type and the "Class.Method" form of the text (TDBXError).
  void Prepare();
  bool IsPrepared() const noexcept { return prepared_; }

  TDBXParameterList& GetParameters() noexcept { return parameters_; }
  TDBXParameterList& Parameters() noexcept { return parameters_; }

  // Frees the objects of the free-on-execute list, then runs the call
  // (preparing it first when needed).
  void ExecuteUpdate();

  // The command frees the object at its next execution or when it closes;
  // the returned pointer stays valid until then.
  template <typename T>
  T* FreeOnExecute(std::unique_ptr<T> object) {
    T* raw = object.get();
    if (raw != nullptr) {
      free_on_execute_.push_back(std::shared_ptr<void>(std::move(object)));
    }
    return raw;
  }
  std::size_t FreeOnExecuteCount() const noexcept { return free_on_execute_.size(); }

  // Frees the free-on-execute list; the command may be prepared again.
  void Close();

 private:
  std::shared_ptr<TDBXConnection> connection_;
  std::string command_type_ = kServerMethodCommandType;
  std::string text_;
  bool prepared_ = false;
  TDBXParameterList parameters_;
  std::vector<std::shared_ptr<void>> free_on_execute_;
};

}  // namespace dbx
