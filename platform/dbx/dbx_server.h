#pragma once
// The server end of the wire protocol, for a program that answers server
// methods (the application-server simulator, integration tests).
//
// Two layers:
//  - primitives: TDBXListener accepts connections; TDBXServerSession runs the
//    handshake, reads requests, answers calls with results or an error text,
//    pushes notifications and closes the tunnel;
//  - TDBXServer: a listener thread plus one thread per session that
//    dispatches calls to handlers registered by command text
//    ("Class.Method") and keeps the tunnels by callback id.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "platform/dbx/dbx_value.h"
#include "platform/dbx/frame_channel.h"
#include "platform/dbx/handshake.h"

namespace dbx {

class TDBXServerSession;

class TDBXListener {
 public:
  // Binds and listens; port 0 picks a free port. Raises EDBXConnectError.
  TDBXListener(const std::string& host, std::uint16_t port);
  ~TDBXListener();
  TDBXListener(const TDBXListener&) = delete;
  TDBXListener& operator=(const TDBXListener&) = delete;

  std::uint16_t Port() const noexcept { return port_; }
  // The next connection, or nullptr when the deadline passes or the listener
  // is closed.
  std::unique_ptr<TDBXServerSession> Accept(TDeadline deadline = std::nullopt);
  // Wakes a blocked Accept; safe from any thread.
  void Close() noexcept;

 private:
  int fd_ = -1;
  int wake_[2] = {-1, -1};
  std::uint16_t port_ = 0;
  std::atomic<std::uint32_t> next_session_{0};
  std::size_t max_frame_size_ = kDefaultMaxFrameSize;
};

// One call as the server sees it. The handler reads the parameters and
// writes out, var and result positions; only written positions travel back.
class TServerCall {
 public:
  TServerCall(std::uint64_t call_id, std::string command_text, TDBXParameterList parameters,
              TDBXServerSession& session);

  std::uint64_t CallId() const noexcept { return call_id_; }
  const std::string& CommandText() const noexcept { return command_text_; }
  // "Class" and "Method" of "Class.Method".
  std::string ClassName() const;
  std::string MethodName() const;
  TDBXServerSession& Session() noexcept { return session_; }

  const TDBXParameterList& Parameters() const noexcept { return parameters_; }
  std::size_t ParameterCount() const noexcept { return parameters_.Count(); }
  // Raises TDBXError past the end.
  const TDBXValue& In(std::size_t index) const { return parameters_.At(index); }
  // Marks the position as written; grows the list when needed.
  TDBXValue& Out(std::size_t index);
  const std::vector<std::size_t>& Written() const noexcept { return written_; }

 private:
  std::uint64_t call_id_;
  std::string command_text_;
  TDBXParameterList parameters_;
  std::vector<std::size_t> written_;
  TDBXServerSession& session_;
};

struct TCallRequest {
  std::uint64_t CallId = 0;
  std::string CommandText;
  TDBXParameterList Parameters;
};
struct TRegisterRequest {
  std::string ChannelName;
  std::string ManagerId;
  std::string CallbackId;
  std::string UserName;
};
struct TUnregisterRequest {
  std::string CallbackId;
};
struct TNotifyAnswer {
  std::uint64_t NotifyId = 0;
  bool Failed = false;
  json::Value Result;     // when not failed
  std::string ErrorText;  // when failed
};
struct TCloseRequest {
  std::string Reason;
};
using TServerRequest =
    std::variant<TCallRequest, TRegisterRequest, TUnregisterRequest, TNotifyAnswer, TCloseRequest>;

class TDBXServerSession {
 public:
  TDBXServerSession(std::unique_ptr<TFrameChannel> channel, std::uint32_t session_id);
  ~TDBXServerSession();

  // The number of this session (its channel number), unique per listener.
  std::uint32_t Id() const noexcept { return id_; }
  const std::string& Role() const noexcept { return role_; }

  // Raises EDBXProtocolError (after telling the client) when it fails.
  void Handshake(const TServerHandshakeOptions& options, TDeadline deadline);

  // The next request. Raises EDBXConnectionClosed when the client has gone,
  // EDBXProtocolError on a malformed frame (the session is shut then).
  TServerRequest ReadRequest(TDeadline deadline = std::nullopt);

  void SendResult(const TServerCall& call);
  void SendError(std::uint64_t call_id, const std::string& message);
  void SendRegistered(const std::string& callback_id);
  void SendRegisterError(const std::string& callback_id, const std::string& message);
  // A notification for a callback of this tunnel; the answer comes back as a
  // TNotifyAnswer with the same number.
  void SendNotify(std::uint64_t notify_id, const std::string& callback_id, const json::Value& arg);
  // Sends a Close frame with the reason and shuts the connection.
  void CloseTunnel(const std::string& reason);
  void Shutdown() noexcept;

 private:
  std::unique_ptr<TFrameChannel> channel_;
  std::uint32_t id_;
  std::string role_;
};

struct TServerOptions {
  std::string Host = "127.0.0.1";
  std::uint16_t Port = 0;
  std::string Context = "datasnap/";
  std::vector<std::string> Filters;
  std::chrono::milliseconds HandshakeTimeout{5000};
};

class TDBXServer {
 public:
  using THandler = std::function<void(TServerCall& call)>;
  using TSessionEvent = std::function<void(std::uint32_t session_id)>;

  explicit TDBXServer(TServerOptions options);
  ~TDBXServer();
  TDBXServer(const TDBXServer&) = delete;
  TDBXServer& operator=(const TDBXServer&) = delete;

  // Register before Start. An exception in a handler becomes the call's
  // error text (rtl::Exception's message, else what()).
  void RegisterMethod(const std::string& command_text, THandler handler);
  // For calls without a handler; without one they fail with
  // "Server method "Class.Method" not found".
  void SetDefaultHandler(THandler handler);
  void SetOnSessionClosed(TSessionEvent handler);

  void Start();
  // Closes the listener and every session and waits for their threads.
  void Stop();
  std::uint16_t Port() const noexcept;

  // The callback's answer. Raises TDBXError when no tunnel holds the id, when
  // the tunnel closes first, the client's callback failed, or the timeout
  // passes.
  json::Value Notify(const std::string& callback_id, const json::Value& arg,
                     std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));
  // Closes the tunnel that holds the callback id; false when none does.
  bool CloseTunnel(const std::string& callback_id, const std::string& reason = {});
  // Waits until a tunnel holds the callback id.
  bool WaitForCallback(const std::string& callback_id, std::chrono::milliseconds timeout);
  std::vector<std::string> CallbackIds() const;
  // Closes every session at once (as a server crash would look to clients).
  void DropAllSessions();
  std::size_t SessionCount() const;

 private:
  struct TSessionSlot;
  void AcceptLoop();
  void RunSession(std::shared_ptr<TSessionSlot> slot);
  void Dispatch(TDBXServerSession& session, TCallRequest& request);
  // The live session whose tunnel holds the id; call under mutex_.
  std::shared_ptr<TSessionSlot> FindTunnel(const std::string& callback_id) const;

  TServerOptions options_;
  std::unique_ptr<TDBXListener> listener_;
  std::map<std::string, THandler> handlers_;
  THandler default_handler_;
  TSessionEvent on_session_closed_;
  std::thread accept_thread_;
  std::atomic<bool> stopping_{false};

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::shared_ptr<TSessionSlot>> sessions_;
};

}  // namespace dbx
