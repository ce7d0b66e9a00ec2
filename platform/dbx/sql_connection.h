#pragma once
// The client connection to an application server: a name/value parameter
// list, Open and Close, after-connect and after-disconnect events, and the
// live DBX connection on which server-method commands are created.
//
// Parameters read at Open (names without regard to case):
//   "HostName"               server host (required)
//   "Port"                   TCP port (required, 1..65535)
//   "CommunicationProtocol"  "tcp/ip" (the default; nothing else is spoken)
//   "DatasnapContext"        the server's context, "datasnap/" by default
//   "ConnectTimeout"         milliseconds for the whole Open: name lookup,
//                            TCP connect, handshake and the after-connect
//                            handler's calls and tunnel (OpenDeadline;
//                            default 5000; 0 or less waits without limit)
//   "CommunicationTimeout"   milliseconds for one call after Open (default:
//                            none; a long server method may take its time)
//
// Close may be called from any thread, also while a call runs: the call then
// fails with EDBXConnectionClosed. AfterDisconnect runs once per opened
// connection: on Close, or on the thread of the call that found the
// transport broken.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/dbx/dbx_command.h"

namespace dbx {

// An ordered list of name=value pairs; names compare without regard to case.
class TParamList {
 public:
  // Empty when the name is not there.
  std::string Values(const std::string& name) const;
  // Replaces the value of an existing name, else appends the pair.
  void SetValue(const std::string& name, const std::string& value);
  bool Contains(const std::string& name) const;
  void Clear() { items_.clear(); }
  std::size_t Count() const noexcept { return items_.size(); }
  const std::vector<std::pair<std::string, std::string>>& Items() const noexcept { return items_; }

 private:
  std::vector<std::pair<std::string, std::string>> items_;
};

class TDBXConnection;

class TSQLConnection {
 public:
  using TNotifyEvent = std::function<void(TSQLConnection& sender)>;

  TSQLConnection();
  ~TSQLConnection();
  TSQLConnection(const TSQLConnection&) = delete;
  TSQLConnection& operator=(const TSQLConnection&) = delete;

  // Descriptive properties of the component; only Params drive the connection.
  std::string Name;
  std::string DriverName = "DataSnap";
  std::string ConnectionName;
  bool KeepConnection = true;
  bool LoadParamsOnConnect = false;
  bool LoginPrompt = false;

  TParamList& Params() noexcept { return params_; }
  const TParamList& Params() const noexcept { return params_; }

  // Set before Open; they run on the thread that opens or loses the
  // connection. An exception from AfterConnect fails the Open.
  void SetAfterConnect(TNotifyEvent handler);
  void SetAfterDisconnect(TNotifyEvent handler);

  // Raises EDBXConnectError (with the reason) when the connection cannot be
  // made, or the exception of the after-connect handler; the connection is
  // closed then. Opening an open connection does nothing.
  void Open();
  void Close();
  bool Connected() const;
  void SetConnected(bool value) { value ? Open() : Close(); }

  // The live connection; nullptr while closed. Commands made on it fail with
  // EDBXConnectionClosed once it is closed or lost.
  std::shared_ptr<TDBXConnection> DBXConnection() const;
  // Raises EDBXConnectionClosed while closed.
  std::unique_ptr<TDBXCommand> CreateCommand();
  // The number the server gave this connection's session (0 while closed).
  std::uint32_t SessionId() const;
  // The time by which the whole Open had to end, from the start of Open
  // until Close: what the after-connect handler opens besides (a callback
  // tunnel) and what the owner does to finish the open (a login) share the
  // limit. Nothing while closed, or when Open has no limit.
  TDeadline OpenDeadline() const;

 private:
  struct TLink;
  void Disconnected();

  TParamList params_;
  std::shared_ptr<TLink> link_;
  mutable std::recursive_mutex mutex_;
  std::shared_ptr<TDBXConnection> connection_;
  TDeadline open_deadline_;
};

}  // namespace dbx
