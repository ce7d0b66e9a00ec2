// TDBXServer: the threaded server over the session primitives.

#include <algorithm>

#include "platform/dbx/dbx_errors.h"
#include "platform/dbx/dbx_server.h"
#include "platform/rtl/format.h"

namespace dbx {

namespace {

// One notification awaiting its answer, shared by the thread in Notify and the slot's pending map,
// so it outlives removal from the map. Its fields are read and written under mutex_; done is set
// together with the outcome.
struct TPendingNotify {
  bool done = false;
  bool failed = false;
  json::Value result;
  std::string error;
};

}  // namespace

// The server's record of one connection. The session thread holds its own reference, so the slot
// survives removal from sessions_. Everything but session and thread is guarded by mutex_.
struct TDBXServer::TSessionSlot {
  std::unique_ptr<TDBXServerSession> session;
  std::thread thread;
  // Set as the thread's last step under the lock. From then on lookups and counts skip the slot,
  // though it stays in sessions_ until the next accept or Stop.
  bool done = false;
  std::vector<std::string> callbacks;
  // Keyed by notification number; holds only those not yet answered, failed or timed out.
  std::map<std::uint64_t, std::shared_ptr<TPendingNotify>> pending;
};

TDBXServer::TDBXServer(TServerOptions options) : options_(std::move(options)) {}

TDBXServer::~TDBXServer() { Stop(); }

// A second registration of the same text replaces the first. Session threads read handlers_
// without a lock, hence the need to finish before Start.
void TDBXServer::RegisterMethod(const std::string& command_text, THandler handler) {
  handlers_[command_text] = std::move(handler);
}

void TDBXServer::SetDefaultHandler(THandler handler) { default_handler_ = std::move(handler); }

void TDBXServer::SetOnSessionClosed(TSessionEvent handler) {
  on_session_closed_ = std::move(handler);
}

// The listener comes first: if the port cannot be bound, the exception leaves before any thread
// exists.
void TDBXServer::Start() {
  listener_ = std::make_unique<TDBXListener>(options_.Host, options_.Port);
  stopping_ = false;
  accept_thread_ = std::thread([this] { AcceptLoop(); });
}

std::uint16_t TDBXServer::Port() const noexcept { return listener_ ? listener_->Port() : 0; }

// Does nothing when not started or already stopped, so the destructor can call it regardless. It
// must not be called from a handler, because it would then wait for its own thread.
void TDBXServer::Stop() {
  if (!listener_) {
    return;
  }
  stopping_ = true;
  listener_->Close();
  // Once the accept thread has ended no new session can appear, so the copy taken next is
  // complete.
  if (accept_thread_.joinable()) {
    accept_thread_.join();
  }
  std::vector<std::shared_ptr<TSessionSlot>> sessions;
  {
    std::lock_guard lock(mutex_);
    // Works on a copy because ending sessions need mutex_ for their cleanup; joining them with it
    // held would deadlock.
    sessions = sessions_;
  }
  // All connections are shut before the first join, so the sessions wind down in parallel.
  for (auto& slot : sessions) {
    slot->session->Shutdown();
  }
  for (auto& slot : sessions) {
    if (slot->thread.joinable()) {
      slot->thread.join();
    }
  }
  std::lock_guard lock(mutex_);
  sessions_.clear();
  listener_.reset();
}

void TDBXServer::AcceptLoop() {
  while (!stopping_) {
    std::unique_ptr<TDBXServerSession> session = listener_->Accept();
    if (!session) {
      break;
    }
    auto slot = std::make_shared<TSessionSlot>();
    slot->session = std::move(session);
    std::vector<std::shared_ptr<TSessionSlot>> finished;
    {
      std::lock_guard lock(mutex_);
      // Reap the threads of sessions that have ended.
      auto done = std::stable_partition(sessions_.begin(), sessions_.end(),
                                        [](const auto& s) { return !s->done; });
      finished.assign(done, sessions_.end());
      sessions_.erase(done, sessions_.end());
      sessions_.push_back(slot);
      // Started under the lock, so the new thread cannot mark the slot done before its handle is
      // stored.
      slot->thread = std::thread([this, slot] { RunSession(slot); });
    }
    // Joined outside the lock: a finished slot's thread may still be in the session-closed event,
    // which may itself call methods that take mutex_.
    for (auto& old : finished) {
      old->thread.join();
    }
  }
}

// The body of a session thread. Every way out of the loop, by Close, exception or stop, leads to
// the same cleanup below.
void TDBXServer::RunSession(std::shared_ptr<TSessionSlot> slot) {
  TDBXServerSession& session = *slot->session;
  try {
    session.Handshake({options_.Context, options_.Filters}, DeadlineIn(options_.HandshakeTimeout));
    while (!stopping_) {
      TServerRequest request = session.ReadRequest();
      if (auto* call = std::get_if<TCallRequest>(&request)) {
        Dispatch(session, *call);
      } else if (auto* reg = std::get_if<TRegisterRequest>(&request)) {
        {
          std::lock_guard lock(mutex_);
          slot->callbacks.push_back(reg->CallbackId);
        }
        // Wakes WaitForCallback, which looks for the id just added.
        changed_.notify_all();
        session.SendRegistered(reg->CallbackId);
      } else if (auto* unreg = std::get_if<TUnregisterRequest>(&request)) {
        std::lock_guard lock(mutex_);
        std::erase(slot->callbacks, unreg->CallbackId);
      } else if (auto* answer = std::get_if<TNotifyAnswer>(&request)) {
        std::lock_guard lock(mutex_);
        auto it = slot->pending.find(answer->NotifyId);
        // An answer whose number is unknown, because it was already answered or has timed out, is
        // ignored.
        if (it != slot->pending.end()) {
          it->second->done = true;
          it->second->failed = answer->Failed;
          it->second->result = std::move(answer->Result);
          it->second->error = std::move(answer->ErrorText);
          slot->pending.erase(it);
          changed_.notify_all();
        }
      } else {
        break;  // Close
      }
    }
  } catch (const std::exception&) {
    // The client went, or broke the protocol: the session ends.
  }
  session.Shutdown();
  {
    std::lock_guard lock(mutex_);
    slot->callbacks.clear();
    // Fails the waiting notifications now, so their callers need not sit out the timeout.
    for (auto& [id, pending] : slot->pending) {
      pending->done = true;
      pending->failed = true;
      pending->error = "The tunnel closed before the callback answered";
    }
    slot->pending.clear();
    slot->done = true;
  }
  changed_.notify_all();
  // Runs without the lock and after done is set, so the event may query the server and will no
  // longer see this session counted.
  if (on_session_closed_) {
    on_session_closed_(session.Id());
  }
}

void TDBXServer::Dispatch(TDBXServerSession& session, TCallRequest& request) {
  // The parameters are moved but the command text is copied, since the lookup and the error
  // message still need it.
  TServerCall call(request.CallId, request.CommandText, std::move(request.Parameters), session);
  auto it = handlers_.find(request.CommandText);
  const THandler* handler = it != handlers_.end() ? &it->second
                            : default_handler_    ? &default_handler_
                                                  : nullptr;
  std::string error;
  if (handler == nullptr) {
    error = rtl::Format("Server method \"%s\" not found", request.CommandText);
  } else {
    try {
      (*handler)(call);
    } catch (const rtl::Exception& e) {
      error = e.Message();
    } catch (const std::exception& e) {
      error = e.what();
    }
  }
  if (handler != nullptr && error.empty()) {
    try {
      // Only a protocol error becomes an error answer here; a lost connection passes through to
      // RunSession and ends the session.
      session.SendResult(call);
      return;
    } catch (const EDBXProtocolError& e) {
      error = e.Message();  // an answer over the frame limit is refused unsent
    }
  }
  session.SendError(request.CallId, error);
}

std::shared_ptr<TDBXServer::TSessionSlot> TDBXServer::FindTunnel(
    const std::string& callback_id) const {
  for (const auto& slot : sessions_) {
    if (!slot->done && std::find(slot->callbacks.begin(), slot->callbacks.end(), callback_id) !=
                           slot->callbacks.end()) {
      return slot;
    }
  }
  return nullptr;
}

// The tunnel's own session thread reads the answer, so that thread must not wait here. Method
// handlers can, because calls are not accepted on tunnels.
json::Value TDBXServer::Notify(const std::string& callback_id, const json::Value& arg,
                               std::chrono::milliseconds timeout) {
  static std::atomic<std::uint64_t> next_notify{0};
  auto pending = std::make_shared<TPendingNotify>();
  std::uint64_t id = ++next_notify;
  std::shared_ptr<TSessionSlot> target;
  {
    std::lock_guard lock(mutex_);
    target = FindTunnel(callback_id);
    if (!target) {
      throw TDBXError(rtl::Format("No tunnel holds the callback \"%s\"", callback_id));
    }
    // Registered under the same lock as the lookup and before sending, so neither a quick answer
    // nor the session's cleanup can miss it.
    target->pending[id] = pending;
  }
  try {
    target->session->SendNotify(id, callback_id, arg);
  } catch (const rtl::Exception& e) {
    std::lock_guard lock(mutex_);
    target->pending.erase(id);
    throw TDBXError("The notification could not be sent: " + e.Message());
  }
  std::unique_lock lock(mutex_);
  // The condition is tested before waiting, so an answer that came during the send is not lost.
  // The timeout starts after the send.
  if (!changed_.wait_for(lock, timeout, [&] { return pending->done; })) {
    // Removes the entry, so a late answer finds nothing to complete.
    target->pending.erase(id);
    throw TDBXError(rtl::Format("The callback \"%s\" did not answer in time", callback_id));
  }
  if (pending->failed) {
    throw TDBXError(pending->error);
  }
  return pending->result;
}

bool TDBXServer::CloseTunnel(const std::string& callback_id, const std::string& reason) {
  std::shared_ptr<TSessionSlot> target;
  {
    std::lock_guard lock(mutex_);
    target = FindTunnel(callback_id);
  }
  if (!target) {
    return false;
  }
  // Sent outside the lock, so a slow client does not hold up the other sessions; target keeps the
  // slot alive meanwhile.
  target->session->CloseTunnel(reason);
  return true;
}

bool TDBXServer::WaitForCallback(const std::string& callback_id,
                                 std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // Returns true at once if the id is already held.
  return changed_.wait_for(lock, timeout, [&] { return FindTunnel(callback_id) != nullptr; });
}

std::vector<std::string> TDBXServer::CallbackIds() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> ids;
  for (auto& slot : sessions_) {
    if (!slot->done) {
      ids.insert(ids.end(), slot->callbacks.begin(), slot->callbacks.end());
    }
  }
  return ids;
}

// Sends no Close frame, unlike CloseTunnel. The sessions finish on their own threads, so
// SessionCount may drop only a little later.
void TDBXServer::DropAllSessions() {
  std::lock_guard lock(mutex_);
  for (auto& slot : sessions_) {
    slot->session->Shutdown();
  }
}

std::size_t TDBXServer::SessionCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(
      std::count_if(sessions_.begin(), sessions_.end(), [](const auto& s) { return !s->done; }));
}

}  // namespace dbx
