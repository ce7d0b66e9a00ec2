#include "platform/dbx/callback_channel.h"

#include <charconv>
#include <optional>

#include "platform/dbx/dbx_errors.h"
#include "platform/dbx/handshake.h"
#include "platform/rtl/format.h"
#include "platform/rtl/unicode.h"

namespace dbx {

struct TDSClientCallbackChannelManager::TTunnel {
  std::unique_ptr<TFrameChannel> channel;
  std::atomic<bool> closing{false};
  std::mutex mutex;
  std::condition_variable answered;
  // Registrations waiting for the server: empty text when it took them.
  std::map<std::string, std::optional<std::string>> registrations;
  bool ended = false;
};

namespace {

std::string TextMember(const TFrame& frame, std::string_view name) {
  const json::Value* value = frame.Header.GetValue(name);
  return value != nullptr && value->IsString() ? value->AsString() : std::string();
}

}  // namespace

TDSClientCallbackChannelManager::TDSClientCallbackChannelManager() = default;

TDSClientCallbackChannelManager::~TDSClientCallbackChannelManager() {
  {
    std::lock_guard lock(mutex_);
    on_state_change_ = nullptr;
  }
  StopTunnel(true, {});
}

void TDSClientCallbackChannelManager::SetOnChannelStateChange(TChannelStateChange handler) {
  std::lock_guard lock(mutex_);
  on_state_change_ = std::move(handler);
}

void TDSClientCallbackChannelManager::Fire(const TCallbackChannelEvent& event) {
  TChannelStateChange handler;
  {
    std::lock_guard lock(mutex_);
    handler = on_state_change_;
  }
  if (handler) {
    handler(event);
  }
}

void TDSClientCallbackChannelManager::OpenTunnel() {
  if (!CommunicationProtocol.empty() && !rtl::SameTextAscii(CommunicationProtocol, "tcp/ip")) {
    throw EDBXConnectError(
        rtl::Format("Unsupported communication protocol \"%s\"", CommunicationProtocol));
  }
  std::string_view port_text = rtl::Trim(DSPort);
  unsigned port = 0;
  auto [end, error] = std::from_chars(port_text.data(), port_text.data() + port_text.size(), port);
  if (error != std::errc() || end != port_text.data() + port_text.size() || port == 0 ||
      port > 65535) {
    throw EDBXConnectError(
        rtl::Format("Callback channel port \"%s\" is not a port number", DSPort));
  }
  TDeadline deadline;
  if (ConnectionTimeout > 0) {
    deadline = DeadlineIn(std::chrono::milliseconds(ConnectionTimeout));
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
  if (reader_.joinable()) {
    // The reader of an earlier tunnel, ended or ending.
    if (reader_.get_id() == std::this_thread::get_id()) {
      reader_.detach();
    } else {
      reader_.join();
    }
  }
  {
    std::lock_guard lock(mutex_);
    tunnel_ = tunnel;
  }
  connected_.store(true, std::memory_order_release);
  reader_ = std::thread([this, tunnel] { ReaderLoop(tunnel); });
}

void TDSClientCallbackChannelManager::RegisterCallback(const std::string& callback_id,
                                                       std::shared_ptr<TDBXCallback> callback) {
  std::lock_guard serial(register_mutex_);
  if (!IsConnected()) {
    OpenTunnel();
  }
  std::shared_ptr<TTunnel> tunnel;
  {
    std::lock_guard lock(mutex_);
    tunnel = tunnel_;
    callbacks_[callback_id] = std::move(callback);
  }
  auto forget = [&] {
    std::lock_guard lock(mutex_);
    callbacks_.erase(callback_id);
  };
  {
    std::lock_guard lock(tunnel->mutex);
    tunnel->registrations[callback_id].reset();
  }
  TFrame frame(TFrameKind::Register);
  frame.Header.AddPair("channel", json::Value(ChannelName))
      .AddPair("managerId", json::Value(ManagerId))
      .AddPair("callbackId", json::Value(callback_id))
      .AddPair("userName", json::Value(UserName));
  try {
    tunnel->channel->Send(frame);
  } catch (const rtl::Exception&) {
    forget();
    throw;
  }
  std::unique_lock lock(tunnel->mutex);
  auto wait = std::chrono::milliseconds(ConnectionTimeout > 0 ? ConnectionTimeout : 5000);
  bool got = tunnel->answered.wait_for(
      lock, wait, [&] { return tunnel->ended || tunnel->registrations[callback_id].has_value(); });
  std::optional<std::string> answer = tunnel->registrations[callback_id];
  tunnel->registrations.erase(callback_id);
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
  bool was_connected = IsConnected();
  StopTunnel(true, {});
  if (was_connected) {
    Fire({TCallbackChannelEventType::TunnelClosed, {}, {}});
  }
}

void TDSClientCallbackChannelManager::StopTunnel(bool by_client, const std::string& reason) {
  std::shared_ptr<TTunnel> tunnel;
  {
    std::lock_guard lock(mutex_);
    tunnel = tunnel_;
  }
  if (tunnel) {
    tunnel->closing = by_client;
    if (!tunnel->channel->IsShutdown()) {
      try {
        TFrame frame(TFrameKind::Close);
        frame.Header.AddPair("reason", json::Value("client closed the channel"));
        tunnel->channel->Send(frame, DeadlineIn(std::chrono::milliseconds(200)));
      } catch (const rtl::Exception&) {
      }
    }
    tunnel->channel->Shutdown();
  }
  connected_.store(false, std::memory_order_release);
  if (reader_.joinable()) {
    if (reader_.get_id() == std::this_thread::get_id()) {
      // Closed from a handler on the reader itself: it ends when the handler
      // returns, touching only the tunnel it holds.
      reader_.detach();
    } else {
      reader_.join();
    }
  }
}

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
    tunnel->ended = true;
    tunnel->answered.notify_all();
  }
  if (tunnel->closing) {
    return;  // this client closed it and reports that itself
  }
  connected_.store(false, std::memory_order_release);
  Fire({TCallbackChannelEventType::TunnelClosedByServer, {}, reason});
}

}  // namespace dbx
