#pragma once
// One connection to the application server for one configured database:
// the DBX connection, the callback channel on which the server can notify
// this client, the HTTP command-channel client, the execution guard and the
// clients of the connection, made afresh by every Connect.
//
// Connect runs the after-connect set-up inside the open, on the connecting
// thread: guard, command cache and server-methods client, the hub of the
// concrete manager, the channel number (a server call), the callback id
// "KavetCB" + eight hexadecimal digits, the callback registration (which
// opens the tunnel) and the command channel's id. When the server closes
// the tunnel, or the DBX connection drops, the connection is marked lost:
// Connected turns false and calls through its clients raise the
// lost-connection error. Nothing reconnects by itself.
//
// A server call that takes longer than the call timeout closes the
// connection the same way: a frozen server must not hold its caller (and the
// request lock behind it) for ever, and a late answer would put the stream
// out of step. The call fails with the lost-connection error; the next
// Connect starts afresh.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "appserver_client/call_layer/command_execution_guard.h"
#include "appserver_client/command_channel/command_channel_client.h"
#include "appserver_client/server_methods/server_methods_client.h"
#include "core/shared/shared_types.h"
#include "platform/dbx/callback_channel.h"
#include "platform/dbx/sql_connection.h"

namespace kavet {

class TClientConnectionManagerBase {
 public:
  static constexpr int kDefaultPortNo = 211;
  static constexpr int kCommandChannelPortNo = 8922;
  static constexpr const char* kChannelName = "KavetClientNotification";
  // Generous: payroll calculations run for minutes.
  static constexpr int kDefaultCallTimeoutMs = 15 * 60 * 1000;
  // Replaces the default call timeout for every manager of the process
  // (milliseconds, a positive whole number; other values are ignored).
  static constexpr const char* kCallTimeoutVariable = "KAVET_APPSERVER_CALL_TIMEOUT_MS";

  // The callback the server notifies on this connection's channel. With no
  // handler attached the answer is JSON false; a handler receives the
  // argument's text and makes the answer JSON true when it returns.
  class TKavetServerCallback : public dbx::TDBXCallback {
   public:
    using THandler = std::function<void(const std::string& Arg)>;
    TKavetServerCallback(TClientConnectionManagerBase& ClientConnection, THandler Handler = {})
        : FClientConnection(ClientConnection), FHandler(std::move(Handler)) {}
    json::Value Execute(const json::Value& Arg) override;
    TClientConnectionManagerBase& ClientConnection() const noexcept { return FClientConnection; }

   private:
    TClientConnectionManagerBase& FClientConnection;
    THandler FHandler;
  };

  // A missing callback raises rtl::EArgumentNilException
  // "TClientConnectionManagerBase.Create: OnCommandExecutingProc must be assigned!".
  explicit TClientConnectionManagerBase(TProcessMessagesDelegate OnCommandExecutingProc);
  virtual ~TClientConnectionManagerBase();
  TClientConnectionManagerBase(const TClientConnectionManagerBase&) = delete;
  TClientConnectionManagerBase& operator=(const TClientConnectionManagerBase&) = delete;

  // True when the connection opened and its set-up finished; otherwise
  // false with the reason in ConnectionError. Never raises.
  bool Connect();
  // Runs Steps (the caller's last steps of opening, such as the login) with
  // every server call on this connection bounded by what is left of the last
  // Connect's limit, so that one limit covers the whole open. Their errors
  // reach the caller.
  void WithinOpenLimit(const std::function<void()>& Steps);
  // Releases the server-methods client and closes and frees the connection
  // objects; errors are ignored. The hub stays until the next connect.
  void Disconnect();

  bool Connected() const;
  std::string ConnectionError() const;
  std::string Host() const;
  void SetHost(const std::string& Value);
  int PortNo() const;
  void SetPortNo(int Value);
  // Milliseconds one server call may run; 0 or less: no limit. Takes effect
  // at the next Connect.
  int CallTimeoutMs() const;
  void SetCallTimeoutMs(int Value);
  bool Initialized() const noexcept { return FInitialized.load(std::memory_order_acquire); }
  std::string CallbackId() const;
  // Raises TKavetClientConnectionException "FServerMethodsClient not
  // assigned!" when there is none.
  std::shared_ptr<IServerMethodsClient> ServerMethodsClient() const;
  // When connected, asks the server on the command channel to stop
  // processing this connection's callback commands; true for status 200.
  // Errors of the request reach the caller.
  bool TerminateProcessing();

 protected:
  TClientConnectionManagerBase(TProcessMessagesDelegate OnCommandExecutingProc,
                               const char* ClassName);

  // Builds the hub of the concrete manager on the new connection, after the
  // server-methods client exists.
  virtual void CreateServerMethodsHub(const std::shared_ptr<ICommandExecutionGuard>& Guard) = 0;

  const TProcessMessagesDelegate& OnCommandExecutingProc() const noexcept {
    return FOnCommandExecutingProc;
  }
  // The live DBX connection (nullptr when there is none).
  std::shared_ptr<dbx::TDBXConnection> DBXConnection() const;
  // Guards the objects of the connection and of the concrete manager.
  std::mutex& StateLock() const noexcept { return FStateLock; }

 private:
  // The objects one Connect makes; handlers of an older set do nothing.
  struct TConnectionObjects {
    std::shared_ptr<dbx::TSQLConnection> Connection;
    std::shared_ptr<dbx::TDSClientCallbackChannelManager> CallbackChannelManager;
    std::shared_ptr<ICommandChannelClient> CommandChannel2Client;
  };

  void RecreateConnectionObjects();
  TConnectionObjects TakeConnectionObjects();
  static void DisposeConnectionObjects(TConnectionObjects Objects);
  void AfterConnect(std::uint64_t Generation);
  void AfterDisconnect(std::uint64_t Generation);
  void ChannelStateChange(std::uint64_t Generation, const dbx::TCallbackChannelEvent& Event);
  // Marks the connection and its client lost, unless the objects of that
  // generation were replaced meanwhile.
  void MarkLost(std::uint64_t Generation);

  mutable std::mutex FStateLock;
  std::uint64_t FGeneration = 0;
  std::shared_ptr<dbx::TDSClientCallbackChannelManager> FCallbackChannelManager;
  std::shared_ptr<ICommandChannelClient> FCommandChannel2Client;
  std::string FConnectionError;
  std::string FHost;
  int FPortNo = kDefaultPortNo;
  int FCallTimeoutMs = kDefaultCallTimeoutMs;
  const int FCmdPort2No = kCommandChannelPortNo;
  std::string FCallbackId;
  std::atomic<bool> FDisconnected{false};
  std::atomic<bool> FInitialized{false};
  std::shared_ptr<dbx::TSQLConnection> FConnection;
  std::shared_ptr<IServerMethodsClient> FServerMethodsClient;
  TProcessMessagesDelegate FOnCommandExecutingProc;
};

}  // namespace kavet
