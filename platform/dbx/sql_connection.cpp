/*
 * Manages one command connection to a server, described by text parameters. Open checks the
 * parameters, connects, performs the handshake and only then stores the connection, which callers
 * share through a shared_ptr. The connection is guarded by mutex_ and the event handlers by the
 * mutex of a separate link object, which a lost connection can still reach after the component is
 * gone. Where both locks are needed, the link's lock comes first.
 */
#include "platform/dbx/sql_connection.h"

#include <charconv>

#include "platform/dbx/dbx_errors.h"
#include "platform/dbx/handshake.h"
#include "platform/rtl/format.h"
#include "platform/rtl/unicode.h"

namespace dbx {

namespace {

constexpr int kDefaultConnectTimeoutMs = 5000;

// The whole trimmed text must be a number: " 211 " passes, while "211x", an empty text and a
// number too large for long long fail. The value may have been changed even when the result is
// false, as "211x" stores 211.
bool ParseInt(std::string_view text, long long& value) {
  text = rtl::Trim(text);
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

std::string TParamList::Values(const std::string& name) const {
  for (const auto& [key, value] : items_) {
    if (rtl::SameTextAscii(key, name)) {
      return value;
    }
  }
  // An unset parameter and one set to an empty text look alike here; Contains tells them apart.
  return {};
}

void TParamList::SetValue(const std::string& name, const std::string& value) {
  for (auto& [key, current] : items_) {
    if (rtl::SameTextAscii(key, name)) {
      // An existing entry keeps its place and the spelling of its name.
      current = value;
      return;
    }
  }
  items_.emplace_back(name, value);
}

bool TParamList::Contains(const std::string& name) const {
  for (const auto& item : items_) {
    if (rtl::SameTextAscii(item.first, name)) {
      return true;
    }
  }
  return false;
}

// Lets a lost connection reach the component for as long as the component
// lives, and not a moment longer.
struct TSQLConnection::TLink {
  // Recursive: a handler may open or close the component again.
  std::recursive_mutex mutex;
  // Guarded by the mutex; null once the component is being destroyed.
  TSQLConnection* owner = nullptr;
  TNotifyEvent after_connect;
  TNotifyEvent after_disconnect;
};

TSQLConnection::TSQLConnection() : link_(std::make_shared<TLink>()) { link_->owner = this; }

TSQLConnection::~TSQLConnection() {
  // Closing comes first, while the handlers can still be called with a living component. Taking
  // the link's lock afterwards waits for a loss handler running on another thread before the owner
  // is cleared.
  Close();
  std::lock_guard lock(link_->mutex);
  link_->owner = nullptr;
}

void TSQLConnection::SetAfterConnect(TNotifyEvent handler) {
  std::lock_guard lock(link_->mutex);
  link_->after_connect = std::move(handler);
}

void TSQLConnection::SetAfterDisconnect(TNotifyEvent handler) {
  std::lock_guard lock(link_->mutex);
  link_->after_disconnect = std::move(handler);
}

void TSQLConnection::Open() {
  // Taken before the component's own lock: the handlers run under the link's
  // lock and may close the component, so the link's lock always comes first.
  TNotifyEvent after_connect;
  {
    std::lock_guard link_lock(link_->mutex);
    after_connect = link_->after_connect;
  }
  std::lock_guard lock(mutex_);
  // Opening twice does nothing and runs no handler. A connection that is present but no longer
  // open is dropped and replaced.
  if (connection_ && connection_->IsOpen()) {
    return;
  }
  connection_.reset();
  open_deadline_.reset();
  std::string host = params_.Values("HostName");
  std::string protocol = params_.Values("CommunicationProtocol");
  // The default applies only when the parameter is missing; an empty context that was set
  // explicitly is kept.
  std::string context = params_.Contains("DatasnapContext") ? params_.Values("DatasnapContext")
                                                            : std::string("datasnap/");
  if (host.empty()) {
    throw EDBXConnectError("Parameter HostName is not set");
  }
  if (!protocol.empty() && !rtl::SameTextAscii(protocol, "tcp/ip")) {
    throw EDBXConnectError(rtl::Format("Unsupported communication protocol \"%s\"", protocol));
  }
  long long port = 0;
  // The range check also makes the later cast to 16 bits lossless.
  if (!ParseInt(params_.Values("Port"), port) || port < 1 || port > 65535) {
    throw EDBXConnectError(
        rtl::Format("Parameter Port \"%s\" is not a port number", params_.Values("Port")));
  }
  long long timeout_ms = kDefaultConnectTimeoutMs;
  if (params_.Contains("ConnectTimeout") &&
      !ParseInt(params_.Values("ConnectTimeout"), timeout_ms)) {
    throw EDBXConnectError(rtl::Format("Parameter ConnectTimeout \"%s\" is not a number",
                                       params_.Values("ConnectTimeout")));
  }
  std::optional<std::chrono::milliseconds> call_timeout;
  if (params_.Contains("CommunicationTimeout")) {
    long long value = 0;
    if (!ParseInt(params_.Values("CommunicationTimeout"), value)) {
      throw EDBXConnectError(rtl::Format("Parameter CommunicationTimeout \"%s\" is not a number",
                                         params_.Values("CommunicationTimeout")));
    }
    if (value > 0) {
      call_timeout = std::chrono::milliseconds(value);
    }
  }
  // One deadline covers connecting, the handshake and the calls made by the after-connect handler,
  // so these steps share the time instead of each getting a new allowance. A timeout of zero or
  // less leaves it unset, which means no limit.
  TDeadline deadline;
  if (timeout_ms > 0) {
    deadline = DeadlineIn(std::chrono::milliseconds(timeout_ms));
  }

  auto channel = TFrameChannel::Connect(host, static_cast<std::uint16_t>(port), deadline);
  TClientHandshakeResult handshake;
  try {
    handshake = ClientHandshake(*channel, context, kRoleCommand, deadline);
  } catch (const EDBXConnectError&) {
    throw;
  } catch (const rtl::Exception& e) {
    // Other runtime errors of the handshake are wrapped, so the caller gets the same exception
    // type with the host and port added.
    throw EDBXConnectError(rtl::Format("Unable to connect to %s:%d: %s", host, port, e.Message()));
  }
  auto connection = std::make_shared<TDBXConnection>(std::move(channel), handshake.SessionId);
  connection->SetCallDeadline(deadline);
  connection->SetCallTimeout(call_timeout);
  // Stored before the handler runs, so that the handler can already use the connection.
  connection_ = connection;

  open_deadline_ = deadline;
  if (after_connect) {
    try {
      after_connect(*this);
    } catch (...) {
      open_deadline_.reset();
      // Closes the connection directly and not through the component's Close, so the
      // after-disconnect handler does not run for an opening that failed.
      connection->Close();
      connection_.reset();
      throw;
    }
  }
  // The opening deadline must not cut off later calls; from here only the call timeout applies.
  connection->SetCallDeadline(std::nullopt);
  // The connection gets a weak reference, so it neither keeps the link alive nor holds a pointer
  // to a component that may be gone.
  std::weak_ptr<TLink> weak_link = link_;
  connection->SetLostHandler([weak_link] {
    if (auto link = weak_link.lock()) {
      std::lock_guard link_lock(link->mutex);
      if (link->owner != nullptr && link->after_disconnect) {
        link->after_disconnect(*link->owner);
      }
    }
  });
}

void TSQLConnection::Close() {
  std::shared_ptr<TDBXConnection> connection;
  {
    std::lock_guard lock(mutex_);
    // The connection is taken out under the lock but closed after its release, because
    // Disconnected takes the link's lock, which must not be acquired while holding mutex_. A
    // second Close finds nothing and reports nothing.
    connection = std::move(connection_);
    open_deadline_.reset();
  }
  if (connection && connection->Close()) {
    Disconnected();
  }
}

void TSQLConnection::Disconnected() {
  std::lock_guard link_lock(link_->mutex);
  if (link_->after_disconnect) {
    link_->after_disconnect(*this);
  }
}

TDeadline TSQLConnection::OpenDeadline() const {
  std::lock_guard lock(mutex_);
  return open_deadline_;
}

bool TSQLConnection::Connected() const {
  std::lock_guard lock(mutex_);
  return connection_ && connection_->IsOpen();
}

std::shared_ptr<TDBXConnection> TSQLConnection::DBXConnection() const {
  std::lock_guard lock(mutex_);
  return connection_;
}

std::unique_ptr<TDBXCommand> TSQLConnection::CreateCommand() {
  // The local copy keeps the connection object alive if another thread closes the component
  // meanwhile.
  std::shared_ptr<TDBXConnection> connection = DBXConnection();
  if (!connection || !connection->IsOpen()) {
    throw EDBXConnectionClosed("The connection is not open");
  }
  return connection->CreateCommand();
}

std::uint32_t TSQLConnection::SessionId() const {
  std::lock_guard lock(mutex_);
  // Zero means that there is no connection object; one that was lost but not yet replaced still
  // gives its id.
  return connection_ ? connection_->SessionId() : 0;
}

}  // namespace dbx
