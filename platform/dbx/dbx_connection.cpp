/*
 * Each call sends one Call frame and reads one answer under call_mutex_, and the answer must carry
 * the call's number. A server error for that number leaves the connection usable, while a
 * transport or protocol failure shuts the channel and ends it. open_ is cleared by whichever of
 * Lost and Close comes first, which decides whether the lost handler runs. state_mutex_ guards
 * only the limits and the handler, so they can be set while a call is running.
 */
#include "platform/dbx/dbx_connection.h"

#include <exception>

#include "platform/dbx/dbx_command.h"
#include "platform/dbx/dbx_errors.h"
#include "platform/dbx/wire_params.h"
#include "platform/rtl/format.h"

namespace dbx {

TDBXConnection::TDBXConnection(std::unique_ptr<TFrameChannel> channel, std::uint32_t session_id)
    : channel_(std::move(channel)), session_id_(session_id) {}

TDBXConnection::~TDBXConnection() { Close(); }

std::unique_ptr<TDBXCommand> TDBXConnection::CreateCommand() {
  // Works only while a shared_ptr owns the connection; otherwise shared_from_this throws
  // std::bad_weak_ptr.
  return std::make_unique<TDBXCommand>(shared_from_this());
}

void TDBXConnection::SetCallDeadline(TDeadline deadline) {
  std::lock_guard lock(state_mutex_);
  call_deadline_ = deadline;
}

void TDBXConnection::SetCallTimeout(std::optional<std::chrono::milliseconds> timeout) {
  std::lock_guard lock(state_mutex_);
  call_timeout_ = timeout;
}

void TDBXConnection::SetLostHandler(TLostHandler handler) {
  std::lock_guard lock(state_mutex_);
  lost_handler_ = std::move(handler);
}

namespace {

void ApplyResult(const TFrame& frame, TDBXParameterList& parameters) {
  // Decoded whole first, so that a bad frame leaves the list untouched.
  TResultParameters result = DecodeResultParameters(frame);
  // The list grows but never shrinks: with 2 local parameters and a count of 3 it becomes 3, and
  // positions the server did not write keep their values.
  if (result.Count > parameters.Count()) {
    parameters.SetCount(result.Count);
  }
  for (auto& [index, value] : result.Written) {
    parameters.Parameter(index).Value() = std::move(value);
  }
}

std::string MessageOf(const TFrame& frame) {
  const json::Value* message = frame.Header.GetValue("message");
  return message != nullptr && message->IsString() ? message->AsString() : std::string();
}

}  // namespace

void TDBXConnection::Execute(const std::string& command_text, TDBXParameterList& parameters) {
  std::exception_ptr failure;
  bool lost = false;
  {
    std::lock_guard call_lock(call_mutex_);
    if (!IsOpen() || !channel_) {
      throw EDBXConnectionClosed("The connection is closed");
    }
    TDeadline deadline;
    {
      std::lock_guard lock(state_mutex_);
      deadline = call_deadline_;
      if (call_timeout_) {
        // Counted from here, after call_mutex_ was obtained, so waiting behind another call does
        // not use it up. The earlier of the two limits holds.
        TDeadline own = DeadlineIn(*call_timeout_);
        if (!deadline || *own < *deadline) {
          deadline = own;
        }
      }
    }
    std::uint64_t call_id = ++next_call_;
    TFrame request(TFrameKind::Call);
    json::Value items = json::Value::NewArray();
    for (std::size_t i = 0; i < parameters.Count(); ++i) {
      items.Add(EncodeValue(parameters.At(i), request.Tail));
    }
    request.Header.AddPair("call", json::Value(static_cast<unsigned long long>(call_id)))
        .AddPair("command", json::Value(command_text))
        .AddPair("params", std::move(items));
    try {
      try {
        channel_->Send(request, deadline);
      } catch (const EDBXProtocolError& e) {
        if (!channel_->IsShutdown()) {
          // A plain TDBXError passes both handlers below, so the connection stays open for the
          // next call.
          throw TDBXError(e.Message());  // too large: refused before a byte went out
        }
        throw;
      }
      TFrame answer = channel_->Receive(deadline);
      // Call numbers start at 1, and -1 as unsigned is the largest 64-bit value, so this start
      // value does not match a real call.
      std::int64_t answered = -1;
      answer.Header.TryGetValue("call", answered);
      if (answer.Kind == TFrameKind::Result && static_cast<std::uint64_t>(answered) == call_id) {
        ApplyResult(answer, parameters);
        return;
      }
      if (answer.Kind == TFrameKind::Error && static_cast<std::uint64_t>(answered) == call_id) {
        // The server's own text, as sent: callers filter and show it.
        throw TDBXError(MessageOf(answer));
      }
      if (answer.Kind == TFrameKind::Error) {
        throw EDBXConnectionClosed("The server ended the connection: " + MessageOf(answer));
      }
      if (answer.Kind == TFrameKind::Close) {
        throw EDBXConnectionClosed("The server closed the connection: " +
                                   TFrameHeader::OptionalString(answer, "reason"));
      }
      throw EDBXProtocolError(rtl::Format("Unexpected %s frame in answer to call %d",
                                          FrameKindName(answer.Kind), call_id));
    } catch (const EDBXConnectionClosed&) {
      // Kept and rethrown at the end, because the lost handler has to run first, after call_mutex_
      // is released.
      failure = std::current_exception();
    } catch (const EDBXProtocolError&) {
      failure = std::current_exception();
    }
    channel_->Shutdown();
    // If open_ is already false, Close on another thread woke this call. That is a wanted end, so
    // no loss is reported.
    if (IsOpen()) {
      lost = true;
    } else {
      throw EDBXConnectionClosed("The connection was closed while the call ran");
    }
  }
  // Outside the call lock, so that the handler may close the connection.
  if (lost) {
    Lost();
  }
  std::rethrow_exception(failure);
}

void TDBXConnection::Lost() {
  if (!open_.exchange(false, std::memory_order_acq_rel)) {
    return;
  }
  TLostHandler handler;
  {
    std::lock_guard lock(state_mutex_);
    // Copied so that it runs without state_mutex_ and may itself set a new handler or limit.
    handler = lost_handler_;
  }
  if (handler) {
    handler();
  }
}

bool TDBXConnection::Close() {
  // Cleared before the channel is shut down, so that a call woken below sees a close and not a
  // loss.
  bool was_open = open_.exchange(false, std::memory_order_acq_rel);
  std::unique_lock call_lock(call_mutex_, std::try_to_lock);
  if (call_lock.owns_lock()) {
    if (was_open && channel_ && !channel_->IsShutdown()) {
      try {
        TFrame close(TFrameKind::Close);
        close.Header.AddPair("reason", json::Value("client closed the connection"));
        channel_->Send(close, DeadlineIn(std::chrono::milliseconds(200)));
      } catch (const rtl::Exception&) {
        // Closing anyway.
      }
    }
  } else {
    // A call is running: wake it, then wait for it to leave.
    if (channel_) {
      channel_->Shutdown();
    }
    // The running call still uses channel_, so it must have left before the reset below.
    call_lock.lock();
  }
  if (channel_) {
    channel_->Shutdown();
    // After a loss the channel was shut down but kept; a later Close frees it here and answers
    // false.
    channel_.reset();
  }
  return was_open;
}

}  // namespace dbx
