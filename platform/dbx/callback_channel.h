#pragma once
// The client end of the callback channel: a second connection (the tunnel)
// on which the server notifies callbacks that this client registered by id.
//
// The first RegisterCallback opens the tunnel (the same handshake and filters
// as a command connection) and starts its reader thread; each notification is
// answered by the callback's Execute on that thread. When the server closes
// the tunnel (a Close frame, or the connection ends), IsConnected turns false
// and OnChannelStateChange reports TunnelClosedByServer on the reader thread.
//
// Replacing or clearing the state handler waits until a call of the old one
// on another thread has returned, so that an owner that clears it before it
// goes is never called afterwards. The state handler must not destroy the
// manager itself (a callback's Execute may).

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/dbx/frame_channel.h"
#include "platform/json/json_value.h"

namespace dbx {

class TDBXCallback {
 public:
  virtual ~TDBXCallback() = default;
  // The answer to one notification. An exception becomes an error answer to
  // the server; the tunnel stays open.
  virtual json::Value Execute(const json::Value& arg) = 0;
};

enum class TCallbackChannelEventType : std::uint8_t {
  CallbackAdded,
  CallbackRemoved,
  TunnelClosed,          // this client closed it
  TunnelClosedByServer,  // the server closed it, or the connection was lost
};

struct TCallbackChannelEvent {
  TCallbackChannelEventType EventType;
  std::string CallbackId;  // empty for tunnel events
  std::string Reason;      // the server's reason, when it gave one
};

class TDSClientCallbackChannelManager {
 public:
  using TChannelStateChange = std::function<void(const TCallbackChannelEvent& event)>;

  TDSClientCallbackChannelManager();
  ~TDSClientCallbackChannelManager();
  TDSClientCallbackChannelManager(const TDSClientCallbackChannelManager&) = delete;
  TDSClientCallbackChannelManager& operator=(const TDSClientCallbackChannelManager&) = delete;

  // Set before the first registration.
  std::string Name;
  std::string CommunicationProtocol = "tcp/ip";
  std::string DSHostname;
  std::string DSPort;
  std::string DSPath = "datasnap/";
  std::string ChannelName;
  std::string ManagerId;
  std::string UserName;
  int ConnectionTimeout = 5000;  // milliseconds; 0 or less: no limit

  void SetOnChannelStateChange(TChannelStateChange handler);

  // Opens the tunnel when needed and registers the callback with the server.
  // Raises EDBXConnectError when the tunnel cannot be opened, TDBXError when
  // the server refuses the registration. An id registered again replaces
  // the callback. ConnectionTimeout bounds opening the tunnel and the
  // server's confirmation together; `deadline`, when given, bounds them too
  // (the limit of an open that registers as part of its set-up).
  void RegisterCallback(const std::string& callback_id, std::shared_ptr<TDBXCallback> callback,
                        TDeadline deadline = std::nullopt);
  // False when the id was not registered.
  bool UnregisterCallback(const std::string& callback_id);
  // Forgets every callback and closes the tunnel.
  void UnregisterAllCallbacks();
  std::vector<std::string> RegisteredCallbackIds() const;

  // Closes the tunnel from this side (reported as TunnelClosed).
  void CloseClientChannel();
  bool IsConnected() const noexcept { return connected_.load(std::memory_order_acquire); }

 private:
  struct TTunnel;
  void OpenTunnel(TDeadline deadline);
  void ReaderLoop(std::shared_ptr<TTunnel> tunnel);
  void Fire(const TCallbackChannelEvent& event);
  void StopTunnel();
  // Joins the reader of an earlier tunnel, unless it is the calling thread
  // (a handler on the reader), which then stays to be joined later.
  void JoinReader();
  std::shared_ptr<TDBXCallback> FindCallback(const std::string& callback_id) const;

  mutable std::mutex mutex_;
  std::condition_variable handler_returned_;
  std::mutex register_mutex_;
  TChannelStateChange on_state_change_;
  // The threads running a copy of the state handler now.
  std::vector<std::thread::id> firing_;
  std::map<std::string, std::shared_ptr<TDBXCallback>> callbacks_;
  std::shared_ptr<TTunnel> tunnel_;
  // Started, joined and replaced from several threads: only under
  // reader_mutex_.
  std::mutex reader_mutex_;
  std::thread reader_;
  std::atomic<bool> connected_{false};
};

}  // namespace dbx
