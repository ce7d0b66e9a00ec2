/*
 * A registration opens the tunnel if none is connected, sends a Register frame and sleeps until
 * the reader thread puts the server's answer into the tunnel's registrations map. The same reader
 * runs the callbacks for notifications and, when the connection ends without this side having
 * closed it, fires the closing event. mutex_ guards the callbacks, the current tunnel and the
 * state handler; reader_mutex_ guards the thread object; the tunnel's own mutex guards its
 * registrations and ended flag. Handlers and callbacks run with mutex_ released, since methods
 * they call may lock it again.
 */
#include "platform/dbx/callback_channel.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "platform/dbx/dbx_errors.h"
#include "platform/dbx/handshake.h"
#include "platform/rtl/format.h"
#include "platform/rtl/unicode.h"

namespace dbx {

// Shared by the manager and the reader's thread function, so a detached reader still has a live
// channel, mutex and flags to finish with after the manager is gone.
struct TDSClientCallbackChannelManager::TTunnel {
  std::unique_ptr<TFrameChannel> channel;
  // Set by StopTunnel before the shutdown, so that the reader knows the end was wanted here and
  // leaves without firing an event.
  std::atomic<bool> closing{false};
  std::mutex mutex;
  std::condition_variable answered;
  // Registrations waiting for the server: empty text when it took them.
  std::map<std::string, std::optional<std::string>> registrations;
  // Set by the reader on its way out, so a registration still waiting gives up at once instead of
  // sitting out its time limit.
  bool ended = false;
};

namespace {

// The confirmation wait of a registration that has no limit of its own.
constexpr auto kUnlimitedConfirmWait = std::chrono::milliseconds(5000);

std::string TextMember(const TFrame& frame, std::string_view name) {
  const json::Value* value = frame.Header.GetValue(name);
  return value != nullptr && value->IsString() ? value->AsString() : std::string();
}

}  // namespace

TDSClientCallbackChannelManager::TDSClientCallbackChannelManager() = default;

TDSClientCallbackChannelManager::~TDSClientCallbackChannelManager() {
  // The handler goes first: a call on another thread is waited out, and a reader that ends during
  // the steps below finds no handler to fire.
  SetOnChannelStateChange(nullptr);
  StopTunnel();
  // Left only when a callback on the reader dropped the last reference: the
  // reader touches nothing of this object once the callback returns.
  std::lock_guard lock(reader_mutex_);
  if (reader_.joinable()) {
    reader_.detach();
  }
}

void TDSClientCallbackChannelManager::SetOnChannelStateChange(TChannelStateChange handler) {
  std::unique_lock lock(mutex_);
  on_state_change_ = std::move(handler);
  // A call of the old handler on another thread may still use what the
  // handler's owner holds; the owner may go as soon as this returns.
  const std::thread::id self = std::this_thread::get_id();
  // The caller's own entries are left out, or a handler that replaces itself would wait for its
  // own return. With firing_ holding threads A and B, a call from A waits until B is gone; with
  // firing_ empty it does not wait.
  handler_returned_.wait(lock, [&] {
    return std::all_of(firing_.begin(), firing_.end(),
                       [&](std::thread::id id) { return id == self; });
  });
}

void TDSClientCallbackChannelManager::Fire(const TCallbackChannelEvent& event) {
  TChannelStateChange handler;
  const std::thread::id self = std::this_thread::get_id();
  {
    std::lock_guard lock(mutex_);
    if (!on_state_change_) {
      return;
    }
    // Copying the handler and entering the thread in firing_ happen under one lock, so
    // SetOnChannelStateChange either swaps the handler before the copy or sees the entry and waits
    // for it.
    handler = on_state_change_;
    firing_.push_back(self);
  }
  struct TReturned {
    TDSClientCallbackChannelManager& manager;
    std::thread::id self;
    ~TReturned() {
      // Notified under the lock: a waiter may destroy this object as soon
      // as it has the lock back.
      std::lock_guard lock(manager.mutex_);
      // Only one entry is removed: an event fired from inside a handler enters the same thread
      // twice, and the outer call is still running. As a destructor, this also runs when the
      // handler throws.
      manager.firing_.erase(std::find(manager.firing_.begin(), manager.firing_.end(), self));
      manager.handler_returned_.notify_all();
    }
  } returned{*this, self};
  handler(event);
}

void TDSClientCallbackChannelManager::JoinReader() {
  std::thread old;
  {
    std::lock_guard lock(reader_mutex_);
    if (!reader_.joinable() || reader_.get_id() == std::this_thread::get_id()) {
      return;
    }
    // Moved out so that the join runs without reader_mutex_, which the ending reader may itself
    // need if its handler opens or closes the tunnel. A second caller finds reader_ empty and
    // returns.
    old = std::move(reader_);
  }
  old.join();
}

void TDSClientCallbackChannelManager::OpenTunnel(TDeadline deadline) {
  if (!CommunicationProtocol.empty() && !rtl::SameTextAscii(CommunicationProtocol, "tcp/ip")) {
    throw EDBXConnectError(
        rtl::Format("Unsupported communication protocol \"%s\"", CommunicationProtocol));
  }
  std::string_view port_text = rtl::Trim(DSPort);
  unsigned port = 0;
  auto [end, error] = std::from_chars(port_text.data(), port_text.data() + port_text.size(), port);
  // The whole trimmed text must be digits: "211x" stops before the end and an empty text is an
  // error. "70000" parses as unsigned but fails the range test, as does "0".
  if (error != std::errc() || end != port_text.data() + port_text.size() || port == 0 ||
      port > 65535) {
    throw EDBXConnectError(
        rtl::Format("Callback channel port \"%s\" is not a port number", DSPort));
  }
  auto tunnel = std::make_shared<TTunnel>();
  tunnel->channel = TFrameChannel::Connect(DSHostname, static_cast<std::uint16_t>(port), deadline);
  try {
    ClientHandshake(*tunnel->channel, DSPath, kRoleTunnel, deadline);
  } catch (const EDBXConnectError&) {
    throw;
  } catch (const rtl::Exception& e) {
    throw EDBXConnectError(rtl::Format("Unable to open the callback channel to %s:%d: %s",
                                       DSHostname, port, e.Message()));
  }
  // The reader of an earlier tunnel, ended or ending.
  JoinReader();
  {
    std::lock_guard lock(mutex_);
    tunnel_ = tunnel;
  }
  // Set before the reader starts. The other way round, a tunnel that the server closes at once
  // could have its false overwritten and stay marked as connected.
  connected_.store(true, std::memory_order_release);
  std::lock_guard lock(reader_mutex_);
  if (reader_.joinable()) {
    // Still set only when this is that reader, registering from its state
    // handler: it ends when the handler returns, and the destructor waits
    // for that return (SetOnChannelStateChange).
    reader_.detach();
  }
  reader_ = std::thread([this, tunnel] { ReaderLoop(tunnel); });
}

void TDSClientCallbackChannelManager::RegisterCallback(const std::string& callback_id,
                                                       std::shared_ptr<TDBXCallback> callback,
                                                       TDeadline deadline) {
  // One limit for opening the tunnel and the server's confirmation.
  if (ConnectionTimeout > 0) {
    TDeadline own = DeadlineIn(std::chrono::milliseconds(ConnectionTimeout));
    // The earlier limit wins: with a timeout of 5000 ms and a caller's deadline 2 seconds away,
    // the 2 seconds stand. It is fixed before register_mutex_ is taken, so time spent waiting for
    // another registration counts too.
    if (!deadline || *own < *deadline) {
      deadline = own;
    }
  }
  std::lock_guard serial(register_mutex_);
  if (!IsConnected()) {
    OpenTunnel(deadline);
  }
  std::shared_ptr<TTunnel> tunnel;
  {
    std::lock_guard lock(mutex_);
    tunnel = tunnel_;
    // Stored before the server hears of the id, so a notification that follows right behind the
    // confirmation already finds its callback.
    callbacks_[callback_id] = std::move(callback);
  }
  auto forget = [&] {
    std::lock_guard lock(mutex_);
    callbacks_.erase(callback_id);
  };
  {
    std::lock_guard lock(tunnel->mutex);
    // The empty entry must exist before the frame is sent, because the reader drops answers for
    // ids it does not find here. The reset also clears what an earlier attempt may have left.
    tunnel->registrations[callback_id].reset();
  }
  TFrame frame(TFrameKind::Register);
  frame.Header.AddPair("channel", json::Value(ChannelName))
      .AddPair("managerId", json::Value(ManagerId))
      .AddPair("callbackId", json::Value(callback_id))
      .AddPair("userName", json::Value(UserName));
  try {
    tunnel->channel->Send(frame, deadline);
  } catch (const rtl::Exception&) {
    forget();
    throw;
  }
  std::unique_lock lock(tunnel->mutex);
  auto answered = [&] { return tunnel->ended || tunnel->registrations[callback_id].has_value(); };
  bool got = deadline ? tunnel->answered.wait_until(lock, *deadline, answered)
                      : tunnel->answered.wait_for(lock, kUnlimitedConfirmWait, answered);
  // Three outcomes: no value means the time ran out or the tunnel ended, an empty text means
  // accepted, and any other text is the refusal. The entry is then erased, so an answer that comes
  // later is ignored.
  std::optional<std::string> answer = tunnel->registrations[callback_id];
  tunnel->registrations.erase(callback_id);
  // Released before forget() takes mutex_, so the two locks are never nested here.
  lock.unlock();
  if (!got || !answer) {
    forget();
    throw TDBXError(rtl::Format("The server did not confirm the callback \"%s\"", callback_id));
  }
  if (!answer->empty()) {
    forget();
    throw TDBXError(*answer);
  }
  Fire({TCallbackChannelEventType::CallbackAdded, callback_id, {}});
}

bool TDSClientCallbackChannelManager::UnregisterCallback(const std::string& callback_id) {
  std::shared_ptr<TTunnel> tunnel;
  {
    std::lock_guard lock(mutex_);
    // Erased locally before the server is told: a notification already on its way is answered with
    // an error, while an Execute already running finishes on the reader's own reference.
    if (callbacks_.erase(callback_id) == 0) {
      return false;
    }
    tunnel = tunnel_;
  }
  if (tunnel && IsConnected()) {
    TFrame frame(TFrameKind::Unregister);
    frame.Header.AddPair("callbackId", json::Value(callback_id));
    try {
      tunnel->channel->Send(frame);
    } catch (const rtl::Exception&) {
      // The tunnel is going; the reader reports it.
    }
  }
  Fire({TCallbackChannelEventType::CallbackRemoved, callback_id, {}});
  return true;
}

void TDSClientCallbackChannelManager::UnregisterAllCallbacks() {
  {
    std::lock_guard lock(mutex_);
    callbacks_.clear();
  }
  CloseClientChannel();
}

std::vector<std::string> TDSClientCallbackChannelManager::RegisteredCallbackIds() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> ids;
  for (const auto& [id, callback] : callbacks_) {
    ids.push_back(id);
  }
  return ids;
}

std::shared_ptr<TDBXCallback> TDSClientCallbackChannelManager::FindCallback(
    const std::string& callback_id) const {
  std::lock_guard lock(mutex_);
  auto it = callbacks_.find(callback_id);
  return it == callbacks_.end() ? nullptr : it->second;
}

void TDSClientCallbackChannelManager::CloseClientChannel() {
  // Read before StopTunnel clears the flag; closing a channel that is not connected fires nothing.
  bool was_connected = IsConnected();
  StopTunnel();
  if (was_connected) {
    Fire({TCallbackChannelEventType::TunnelClosed, {}, {}});
  }
}

void TDSClientCallbackChannelManager::StopTunnel() {
  std::shared_ptr<TTunnel> tunnel;
  {
    std::lock_guard lock(mutex_);
    tunnel = tunnel_;
  }
  if (tunnel) {
    // Must precede the shutdown, which ends the reader's Receive: the reader tests this flag right
    // afterwards.
    tunnel->closing = true;
    if (!tunnel->channel->IsShutdown()) {
      try {
        TFrame frame(TFrameKind::Close);
        frame.Header.AddPair("reason", json::Value("client closed the channel"));
        // The farewell is a courtesy, so it gets at most 200 ms and its failure is ignored.
        tunnel->channel->Send(frame, DeadlineIn(std::chrono::milliseconds(200)));
      } catch (const rtl::Exception&) {
      }
    }
    tunnel->channel->Shutdown();
  }
  connected_.store(false, std::memory_order_release);
  // Closed from a handler on the reader itself, the reader ends when the
  // handler returns and is joined by the next open, close or the destructor.
  JoinReader();
}

// Frames are handled strictly one after another. While a callback's Execute runs nothing else is
// read, so a slow callback holds back later notifications and the confirmations of registrations.
void TDSClientCallbackChannelManager::ReaderLoop(std::shared_ptr<TTunnel> tunnel) {
  std::string reason;
  try {
    while (true) {
      TFrame frame = tunnel->channel->Receive();
      if (frame.Kind == TFrameKind::Notify) {
        std::int64_t notify = TFrameHeader::Integer(frame, "notify");
        std::string callback_id = TFrameHeader::String(frame, "callbackId");
        const json::Value* arg = frame.Header.GetValue("arg");
        TFrame answer(TFrameKind::NotifyResult);
        answer.Header.AddPair("notify", json::Value(static_cast<long long>(notify)));
        // This reference keeps the callback alive through Execute even if its id is unregistered
        // meanwhile.
        std::shared_ptr<TDBXCallback> callback = FindCallback(callback_id);
        if (!callback) {
          answer.Header.AddPair("error",
                                json::Value("No callback \"" + callback_id + "\" is registered"));
        } else {
          try {
            answer.Header.AddPair("result", callback->Execute(arg ? *arg : json::Value()));
          } catch (const rtl::Exception& e) {
            answer.Header.AddPair("error", json::Value(e.Message()));
          } catch (const std::exception& e) {
            answer.Header.AddPair("error", json::Value(e.what()));
          }
        }
        tunnel->channel->Send(answer);
      } else if (frame.Kind == TFrameKind::Registered ||
                 (frame.Kind == TFrameKind::Error && frame.Header.GetValue("callbackId"))) {
        std::string callback_id = TextMember(frame, "callbackId");
        // The fixed prefix keeps a refusal from being empty, which would read as acceptance, even
        // when the server sent no message.
        std::string message =
            frame.Kind == TFrameKind::Registered
                ? std::string()
                : "The server refused the callback: " + TextMember(frame, "message");
        std::lock_guard lock(tunnel->mutex);
        auto it = tunnel->registrations.find(callback_id);
        if (it != tunnel->registrations.end()) {
          it->second = message;
          tunnel->answered.notify_all();
        }
      } else if (frame.Kind == TFrameKind::Close) {
        reason = TextMember(frame, "reason");
        break;
      } else if (frame.Kind == TFrameKind::Error) {
        // An Error without a callbackId concerns the tunnel as a whole and ends it.
        reason = TextMember(frame, "message");
        break;
      } else {
        reason = rtl::Format("unexpected %s frame", FrameKindName(frame.Kind));
        break;
      }
    }
  } catch (const rtl::Exception& e) {
    reason = e.Message();
  }
  tunnel->channel->Shutdown();
  {
    std::lock_guard lock(tunnel->mutex);
    // Changed under the lock so that a waiter cannot test the flag and then miss the notification.
    // Done for a close from this side too, since a registration may be waiting.
    tunnel->ended = true;
    tunnel->answered.notify_all();
  }
  // Nothing of the manager may be touched before this test: after a close from this side it may
  // already be destroyed.
  if (tunnel->closing) {
    return;  // this client closed it and reports that itself
  }
  // Cleared before the event, so a handler that registers again opens a new tunnel instead of
  // using the dead one.
  connected_.store(false, std::memory_order_release);
  Fire({TCallbackChannelEventType::TunnelClosedByServer, {}, reason});
}

}  // namespace dbx
