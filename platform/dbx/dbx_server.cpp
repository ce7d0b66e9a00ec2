/*
 * Accepts TCP connections for the server end of the wire protocol and turns frames into typed
 * requests and answers back into frames. A listener hands out one session for each accepted
 * connection; the session must run its handshake before it reads, because the role settled there
 * decides which request kinds are accepted. A call's parameters travel into a TServerCall, whose
 * Out records the positions written, and SendResult encodes just those. A frame that breaks the
 * protocol is answered with an error, and then the connection is shut.
 */
#include "platform/dbx/dbx_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/dbx/dbx_errors.h"
#include "platform/dbx/wire_params.h"
#include "platform/rtl/format.h"

namespace dbx {

// ---------------------------------------------------------------- listener

TDBXListener::TDBXListener(const std::string& host, std::uint16_t port) {
  // An empty host becomes a null node, which together with AI_PASSIVE yields the wildcard
  // addresses; AF_UNSPEC lets both IPv4 and IPv6 results come back.
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE;
  addrinfo* found = nullptr;
  int rc = getaddrinfo(host.empty() ? nullptr : host.c_str(), std::to_string(port).c_str(), &hints,
                       &found);
  if (rc != 0) {
    throw EDBXConnectError(rtl::Format("Cannot listen on %s:%d: %s", host, port, gai_strerror(rc)));
  }
  std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> addresses(found, &freeaddrinfo);
  // Holds the latest failure, so the exception below can say why the last address tried did not
  // work.
  std::string reason = "no address";
  // The first address that both binds and listens wins; setting fd_ ends the loop.
  for (addrinfo* a = found; a != nullptr && fd_ < 0; a = a->ai_next) {
    int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) {
      reason = std::strerror(errno);
      continue;
    }
    int one = 1;
    // Lets a restarted server bind its port while old connections on it are still in TIME_WAIT.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, 64) != 0) {
      reason = std::strerror(errno);
      ::close(fd);
      continue;
    }
    fd_ = fd;
  }
  if (fd_ < 0) {
    throw EDBXConnectError(rtl::Format("Cannot listen on %s:%d: %s", host, port, reason));
  }
  // With port 0 the system picks the port, so the real number is read back from the socket; the
  // family decides which address structure holds it.
  sockaddr_storage bound{};
  socklen_t length = sizeof(bound);
  getsockname(fd_, reinterpret_cast<sockaddr*>(&bound), &length);
  port_ = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                            : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
  // Non-blocking ends keep Close from stalling on a full pipe, however often it is called.
  if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
    ::close(fd_);
    throw EDBXConnectError(rtl::Format("Cannot listen: %s", std::strerror(errno)));
  }
}

// No Accept may still be running here, since its descriptors are about to be closed; the owner
// joins its accepting thread first.
TDBXListener::~TDBXListener() {
  Close();
  ::close(fd_);
  ::close(wake_[0]);
  ::close(wake_[1]);
}

// The byte is not read back, so the wake pipe stays readable: the listener is closed for good and
// later Accept calls return nullptr too.
void TDBXListener::Close() noexcept {
  char byte = 1;
  [[maybe_unused]] ssize_t n = ::write(wake_[1], &byte, 1);
}

std::unique_ptr<TDBXServerSession> TDBXListener::Accept(TDeadline deadline) {
  while (true) {
    pollfd p[2] = {{fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    int timeout = -1;
    if (deadline) {
      // The remaining time is worked out anew on each pass, so retries do not extend the deadline.
      // With 1500 microseconds left the timeout is 1 ms; a deadline already past gives 0, which
      // still picks up a connection that is waiting.
      auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - TClock::now()).count();
      timeout = left < 0 ? 0 : static_cast<int>(std::min<long long>(left, 0x7FFFFFFF));
    }
    int ready = ::poll(p, 2, timeout);
    if (ready < 0 && errno == EINTR) {
      continue;
    }
    // The wake pipe is checked before the socket, so once closed the listener takes no further
    // connection even if one is queued.
    if (ready <= 0 || (p[1].revents & POLLIN) != 0) {
      return nullptr;
    }
    int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      // These concern one attempt, such as a client that gave up between poll and accept4, so
      // waiting goes on.
      if (errno == EINTR || errno == ECONNABORTED || errno == EAGAIN) {
        continue;
      }
      return nullptr;
    }
    auto channel = std::make_unique<TFrameChannel>(fd, max_frame_size_);
    // The counter is raised before use, so the first session is number 1.
    return std::make_unique<TDBXServerSession>(std::move(channel), ++next_session_);
  }
}

// ---------------------------------------------------------------- call

TServerCall::TServerCall(std::uint64_t call_id, std::string command_text,
                         TDBXParameterList parameters, TDBXServerSession& session)
    : call_id_(call_id),
      command_text_(std::move(command_text)),
      parameters_(std::move(parameters)),
      session_(session) {}

// Splits at the first dot: "A.B.C" gives class "A" and method "B.C". Without a dot the whole text
// is the class name and the method name is empty.
std::string TServerCall::ClassName() const {
  return command_text_.substr(0, command_text_.find('.'));
}

std::string TServerCall::MethodName() const {
  std::size_t dot = command_text_.find('.');
  return dot == std::string::npos ? std::string() : command_text_.substr(dot + 1);
}

// The limit is checked before the list grows, so a wild index cannot cause a huge allocation.
// Out(5) on an empty list makes six parameters, of which position 5 alone counts as written.
TDBXValue& TServerCall::Out(std::size_t index) {
  if (index >= kMaxParameters) {
    throw TDBXError(
        rtl::Format("Parameter index %d is beyond the limit of %d", index, kMaxParameters));
  }
  // A position is recorded once however often it is fetched; a duplicate would put the same
  // parameter into the answer twice.
  if (std::find(written_.begin(), written_.end(), index) == written_.end()) {
    written_.push_back(index);
  }
  return parameters_.Parameter(index).Value();
}

// ---------------------------------------------------------------- session

TDBXServerSession::TDBXServerSession(std::unique_ptr<TFrameChannel> channel,
                                     std::uint32_t session_id)
    : channel_(std::move(channel)), id_(session_id) {}

TDBXServerSession::~TDBXServerSession() = default;

void TDBXServerSession::Handshake(const TServerHandshakeOptions& options, TDeadline deadline) {
  // Until this assignment role_ is empty, which Parse treats as a connection that is not a tunnel.
  role_ = ServerHandshake(*channel_, options, id_, deadline).Role;
}

namespace {

// Reads an id that is held unsigned. Without the sign check, -1 from the client would turn into
// 18446744073709551615.
std::uint64_t WholeNumber(const TFrame& frame, std::string_view name) {
  std::int64_t value = TFrameHeader::Integer(frame, name);
  if (value < 0) {
    throw EDBXProtocolError(rtl::Format("%s frame: member \"%.*s\" must not be negative",
                                        FrameKindName(frame.Kind), name.size(), name.data()));
  }
  return static_cast<std::uint64_t>(value);
}

// Calls are accepted only off a tunnel; Register, Unregister and NotifyResult only on one; Close
// on either. A kind on the wrong connection breaks out of the switch and reaches the throw at the
// end, as an unknown kind does.
TServerRequest Parse(const TFrame& frame, const std::string& role) {
  bool tunnel = role == kRoleTunnel;
  switch (frame.Kind) {
    case TFrameKind::Call: {
      if (tunnel) break;
      TCallRequest call;
      call.CallId = WholeNumber(frame, "call");
      call.CommandText = TFrameHeader::String(frame, "command");
      call.Parameters = DecodeCallParameters(frame);
      return call;
    }
    case TFrameKind::Register:
      if (!tunnel) break;
      return TRegisterRequest{TFrameHeader::OptionalString(frame, "channel"),
                              TFrameHeader::OptionalString(frame, "managerId"),
                              TFrameHeader::String(frame, "callbackId"),
                              TFrameHeader::OptionalString(frame, "userName")};
    case TFrameKind::Unregister:
      if (!tunnel) break;
      return TUnregisterRequest{TFrameHeader::String(frame, "callbackId")};
    case TFrameKind::NotifyResult: {
      if (!tunnel) break;
      TNotifyAnswer answer;
      answer.NotifyId = WholeNumber(frame, "notify");
      // The presence of "result" marks success; without it "error" is read as a required member.
      if (const json::Value* result = frame.Header.GetValue("result")) {
        answer.Result = *result;
      } else {
        answer.Failed = true;
        answer.ErrorText = TFrameHeader::String(frame, "error");
      }
      return answer;
    }
    case TFrameKind::Close:
      return TCloseRequest{TFrameHeader::OptionalString(frame, "reason")};
    default:
      break;
  }
  throw EDBXProtocolError(
      rtl::Format("Unexpected %s frame on a %s connection", FrameKindName(frame.Kind), role));
}

}  // namespace

TServerRequest TDBXServerSession::ReadRequest(TDeadline deadline) {
  // Receiving stays outside the try block, so a lost connection or a passed deadline reaches the
  // caller directly, with no attempt to answer.
  TFrame frame = channel_->Receive(deadline);
  try {
    return Parse(frame, role_);
  } catch (const EDBXProtocolError& e) {
    // Tell the client why before it loses the connection.
    try {
      TFrame error(TFrameKind::Error);
      error.Header.AddPair("message", json::Value(e.Message()));
      // The short limit keeps a client that has stopped reading from holding up this thread.
      channel_->Send(error, DeadlineIn(std::chrono::milliseconds(500)));
    } catch (const rtl::Exception&) {
    }
    channel_->Shutdown();
    // The inner handler has finished, so this rethrows the original protocol error even when
    // sending the explanation failed.
    throw;
  }
}

// Sends the total parameter count but only the written positions. With three parameters and only
// Out(2) used, "count" is 3 and "params" holds one item whose "index" is 2.
void TDBXServerSession::SendResult(const TServerCall& call) {
  TFrame frame(TFrameKind::Result);
  json::Value items = json::Value::NewArray();
  const TDBXParameterList& parameters = call.Parameters();
  for (std::size_t index : call.Written()) {
    json::Value item = json::Value::NewObject();
    item.AddPair("index", json::Value(static_cast<unsigned long long>(index)));
    json::Value encoded = EncodeValue(parameters.At(index), frame.Tail);
    // Moves the encoder's members next to "index", so each item is one flat object.
    for (json::Member& member : encoded.GetMembers()) {
      item.AddPair(std::move(member.name), std::move(member.value));
    }
    items.Add(std::move(item));
  }
  frame.Header.AddPair("call", json::Value(static_cast<unsigned long long>(call.CallId())))
      .AddPair("count", json::Value(static_cast<unsigned long long>(parameters.Count())))
      .AddPair("params", std::move(items));
  channel_->Send(frame);
}

// The "call" member ties the error to one request. A registration error carries "callbackId"
// instead, and the protocol error sent by ReadRequest carries neither.
void TDBXServerSession::SendError(std::uint64_t call_id, const std::string& message) {
  TFrame frame(TFrameKind::Error);
  frame.Header.AddPair("call", json::Value(static_cast<unsigned long long>(call_id)))
      .AddPair("message", json::Value(message));
  channel_->Send(frame);
}

void TDBXServerSession::SendRegistered(const std::string& callback_id) {
  TFrame frame(TFrameKind::Registered);
  frame.Header.AddPair("callbackId", json::Value(callback_id));
  channel_->Send(frame);
}

void TDBXServerSession::SendRegisterError(const std::string& callback_id,
                                          const std::string& message) {
  TFrame frame(TFrameKind::Error);
  frame.Header.AddPair("callbackId", json::Value(callback_id))
      .AddPair("message", json::Value(message));
  channel_->Send(frame);
}

// The client's NotifyResult must repeat this number under "notify"; that is how the answer is
// matched to its waiter.
void TDBXServerSession::SendNotify(std::uint64_t notify_id, const std::string& callback_id,
                                   const json::Value& arg) {
  TFrame frame(TFrameKind::Notify);
  frame.Header.AddPair("notify", json::Value(static_cast<unsigned long long>(notify_id)))
      .AddPair("callbackId", json::Value(callback_id))
      .AddPair("arg", arg);
  channel_->Send(frame);
}

// The farewell is best effort: whether or not the frame goes out within half a second, the
// connection is shut.
void TDBXServerSession::CloseTunnel(const std::string& reason) {
  try {
    TFrame frame(TFrameKind::Close);
    frame.Header.AddPair("reason", json::Value(reason));
    channel_->Send(frame, DeadlineIn(std::chrono::milliseconds(500)));
  } catch (const rtl::Exception&) {
    // The client has gone already.
  }
  channel_->Shutdown();
}

void TDBXServerSession::Shutdown() noexcept { channel_->Shutdown(); }

}  // namespace dbx
