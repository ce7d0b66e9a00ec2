// One client connection, from accept to close: read a request (within the
// header and body deadlines), hand it to a worker, write its answer, and go
// on with the next request on the connection or close it. All of a
// connection's steps run on its own strand, one at a time.

#include <poll.h>
#include <sys/socket.h>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>

#include <cerrno>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/rtl/adaptive_spin.h"
#include "platform/web/departure_watch.h"
#include "platform/web/http_bridge.h"
#include "platform/web/http_response_writer.h"
#include "platform/web/http_server_core.h"
#include "platform/web/idle_connections.h"
#include "platform/web/lingering_connections.h"
#include "platform/web/web_deferral.h"

namespace web::detail {

namespace asio = boost::asio;
namespace beast = boost::beast;
using boost::beast::error_code;
using Clock = std::chrono::steady_clock;
using PlainStream = beast::tcp_stream;
using TlsStream = beast::ssl_stream<beast::tcp_stream>;

namespace {

// Bytes asked of the socket per read.
constexpr size_t kReadChunk = 8 * 1024;
// How long a closing connection waits for the client's side to finish, so
// that an answer sent before the close is not lost to a reset.
constexpr auto kLingerTime = std::chrono::seconds(1);
constexpr size_t kLingerBytes = 256 * 1024;

// The connection whose request this thread is serving (TConnection::Serve),
// so that an answer delivered before the module returns is known as one;
// on the serving thread's stack, so that another thread finishing a
// deferred answer meanwhile shares nothing with it.
struct TServingHere {
  explicit TServingHere(const void* connection) : Connection(connection), outer_(t_current) {
    t_current = this;
  }
  ~TServingHere() { t_current = outer_; }
  TServingHere(const TServingHere&) = delete;
  TServingHere& operator=(const TServingHere&) = delete;

  // The serving scope of this connection on this thread, or nullptr.
  static TServingHere* Of(const void* connection) {
    return t_current != nullptr && t_current->Connection == connection ? t_current : nullptr;
  }

  const void* const Connection;
  // The answer went out whole here: the next request is served here too.
  bool NextHere = false;

 private:
  static thread_local TServingHere* t_current;
  TServingHere* const outer_;
};
thread_local TServingHere* TServingHere::t_current = nullptr;

// Where the client stands, as its socket says now, whatever bytes it sent
// before: there; its sending side shut (it closed, or half-closed and may
// still read); or reset or hung up (it reads nothing more).
TClientPresence PresenceOf(int fd) {
  pollfd peer{fd, POLLRDHUP, 0};
  if (::poll(&peer, 1, 0) <= 0) return TClientPresence::Present;
  if ((peer.revents & (POLLHUP | POLLERR)) != 0) return TClientPresence::Gone;
  if ((peer.revents & POLLRDHUP) != 0) return TClientPresence::SendingSideClosed;
  return TClientPresence::Present;
}

// Whether bytes from the client wait unread in the socket.
bool BytesWaiting(int fd) {
  char byte = 0;
  return ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
}

// A connection's watch on its client while one of its requests waits for
// its turn (TConnection::WatchForDeparture), under the connection's lock.
struct TDepartureState {
  // Set while a request waits: the module's judge and the request's ticket.
  TDepartureJudge* Judge = nullptr;
  uint64_t Ticket = 0;
  Clock::time_point Since;
  // The client has been let go: its request withdrawn, its socket closed.
  bool Dropped = false;
  // The system's watch is armed; it stays so until it reports once.
  bool Armed = false;
  // The watch's key for this connection (TDepartureWatch::Watch).
  uint64_t Key = 0;

  bool Watching() const { return Judge != nullptr; }
};

template <class Stream>
class TConnection final : public std::enable_shared_from_this<TConnection<Stream>>,
                          public TIdleConnection,
                          public TNewcomer,
                          public TLingeringConnection,
                          public TDepartingConnection,
                          public THttpAnswerSink {
 public:
  // Counted among the open connections once admitted (Admit).
  TConnection(TServerCore& core, asio::ip::tcp::socket socket, std::string remote_addr)
      : core_(core),
        stream_(MakeStream(core, std::move(socket))),
        reader_(core.Limits),
        remote_addr_(std::move(remote_addr)),
        fd_(Tcp().socket().native_handle()) {
    core_.ClientSockets.fetch_add(1, std::memory_order_relaxed);
  }

  ~TConnection() {
    core_.ClientSockets.fetch_sub(1, std::memory_order_relaxed);
    core_.Departures.Forget(departure_.Key);
    core_.Idle.Leave(*this, UINT64_MAX);
    core_.Lingering.Leave(*this);
    Uncount();
    EndAnswer();
  }

  // Served (and counted among the open connections), or refused: answered
  // 503 and closed without reading a request. Then the connection's first
  // steps run on its own I/O thread, so that it waits for a request (and
  // may be closed to make room) only once that thread has begun to read
  // it: a newcomer whose request has come while its I/O thread was busy
  // keeps its place.
  void Admit(bool admitted) override {
    if (admitted) {
      counted_ = true;
      core_.OpenConnections.fetch_add(1, std::memory_order_relaxed);
    } else {
      refuse_ = true;
    }
    asio::post(stream_.get_executor(), [self = this->shared_from_this()] { self->StartHere(); });
  }

 private:
  void StartHere() {
    // Writes made from a worker must never wait for a slow reader.
    error_code ignored;
    Tcp().socket().non_blocking(true, ignored);
    Tcp().expires_at(accepted_ + Seconds(core_.Settings.HeaderTimeoutSec));
    if constexpr (std::is_same_v<Stream, TlsStream>) {
      const uint64_t wait = ++waits_;
      stream_.async_handshake(asio::ssl::stream_base::server,
                              [self = this->shared_from_this(), wait](error_code ec) {
                                if (self->LeaveIdle(wait)) {
                                  if (!ec) self->Begin();
                                } else {
                                  self->GaveWayOrRead(0);
                                }
                              });
      // A handshake that has not ended holds no request: the connection
      // may be closed to make room meanwhile. A refused one may be ended
      // as one that lingers when client sockets run short, so that clients
      // that never finish their handshakes cannot hold the refusals' sockets
      // until the header deadline.
      if (refuse_) {
        core_.Lingering.Enter(*this, this->weak_from_this());
      } else {
        EnterIdle(wait);
      }
    } else {
      Begin();
    }
  }

  static Stream MakeStream(TServerCore& core, asio::ip::tcp::socket socket) {
    if constexpr (std::is_same_v<Stream, TlsStream>) {
      return Stream(std::move(socket), *core.Tls);
    } else {
      return Stream(std::move(socket));
    }
  }

  static std::chrono::seconds Seconds(int seconds) { return std::chrono::seconds(seconds); }

  beast::tcp_stream& Tcp() { return beast::get_lowest_layer(stream_); }

  // Room for new clients when the server is full: a connection whose
  // request has not shown a whole head yet (none of it, or part) is listed,
  // oldest first, and may be closed to let a new client in. Its place goes
  // to that client at once. It is listed only once its read has started, so
  // that from then on nothing but its strand touches it (the read may have
  // been started by a worker), and keeps its place while the head comes in
  // pieces: a head sent a byte at a time holds no room against a newcomer.
  void EnterIdle(uint64_t wait) { core_.Idle.Enter(*this, this->weak_from_this(), wait); }
  // A read has ended; the connection stays listed. False when it was closed
  // to make room: it does nothing more.
  bool WakeIdle(uint64_t wait) { return core_.Idle.Wake(*this, wait); }
  // Off the list, before a request is served or refused. False when it was
  // closed to make room.
  bool LeaveIdle(uint64_t wait) { return core_.Idle.Leave(*this, wait); }

  void CloseForRoom() override {
    Uncount();
    asio::post(stream_.get_executor(), [self = this->shared_from_this()] {
      self->closing_ = true;
      self->Tcp().close();
    });
  }

  void AskToGiveWay(std::shared_ptr<detail::TNewcomer> newcomer, int passes, uint64_t wait,
                    uint64_t listed_before) override {
    asio::post(stream_.get_executor(),
               [self = this->shared_from_this(), newcomer = std::move(newcomer), passes, wait,
                listed_before]() mutable {
                 self->GiveWay(std::move(newcomer), passes, wait, listed_before);
               });
  }

  // On the strand: gives way while it still waits for a head with nothing
  // of it unread; otherwise the next in line is asked. Its read is
  // cancelled rather than its socket closed: bytes that the event loop has
  // read already, their handler not run yet, are then served
  // (GaveWayOrRead), never lost with the socket.
  void GiveWay(std::shared_ptr<detail::TNewcomer> newcomer, int passes, uint64_t wait,
               uint64_t listed_before) {
    if (!closing_ && Tcp().socket().is_open() && !BytesWaiting(fd_) &&
        core_.Idle.GiveWay(*this, wait)) {
      giving_way_ = TGivingWay{std::move(newcomer), passes, listed_before};
      Tcp().cancel();
      return;
    }
    PassOn({std::move(newcomer), passes, listed_before});
  }

  // A newcomer that waits for a place, and how far its asking has gone.
  struct TGivingWay {
    std::shared_ptr<detail::TNewcomer> Newcomer;
    int Passes = 0;
    uint64_t ListedBefore = 0;
  };

  void PassOn(TGivingWay giving) {
    if (giving.Passes > 1) {
      core_.Idle.AskOldestToGiveWay(std::move(giving.Newcomer), giving.Passes - 1,
                                    giving.ListedBefore);
    } else {
      giving.Newcomer->Admit(false);
    }
  }

  // The wait of a connection chosen to make room has ended: with nothing
  // read it closes and the newcomer takes its place; with bytes read it
  // goes on with them, and the next in line is asked instead. True when it
  // went on. (Chosen at a stop, it does nothing more.)
  bool GaveWayOrRead(size_t n) {
    if (!giving_way_) return false;
    TGivingWay giving = std::move(*giving_way_);
    giving_way_.reset();
    if (n > 0 && core_.Idle.Unchoose(*this)) {
      PassOn(std::move(giving));
      return true;
    }
    Uncount();
    closing_ = true;
    Tcp().close();
    giving.Newcomer->Admit(true);
    return false;
  }

  // When sockets run short (TLingeringConnections): the answer written,
  // what the client sent meanwhile is read and dropped, so that the close
  // sends no reset, and the socket closes at once.
  void EndLinger() override {
    asio::post(stream_.get_executor(), [self = this->shared_from_this()] {
      auto& socket = self->Tcp().socket();
      if (!socket.is_open()) return;
      char sink[kReadChunk];
      for (size_t drained = 0; drained < kLingerBytes;) {
        const ssize_t n = ::recv(self->fd_, sink, sizeof sink, MSG_DONTWAIT);
        if (n <= 0) break;
        drained += static_cast<size_t>(n);
      }
      self->CloseSocket();
    });
  }

  void CloseSocket() {
    error_code ignored;
    Tcp().socket().close(ignored);
    core_.Lingering.Leave(*this);
  }

  void Uncount() {
    if (counted_.exchange(false)) core_.OpenConnections.fetch_sub(1, std::memory_order_relaxed);
  }

  // From a request read whole until the connection waits for the next one
  // or ends: a stop lets the answer go out first (TServerCore::Answering).
  void BeginAnswer() {
    if (!std::exchange(answering_, true)) core_.Answering.fetch_add(1, std::memory_order_acq_rel);
  }
  void EndAnswer() {
    if (std::exchange(answering_, false)) core_.Answering.fetch_sub(1, std::memory_order_acq_rel);
  }

  // How long a connection may stay silent before its first byte: short, so
  // that connections which never send hold no room for long.
  std::chrono::seconds FirstByteTimeout() const {
    return Seconds(std::min(core_.Settings.FirstByteTimeoutSec, core_.Settings.HeaderTimeoutSec));
  }

  void Begin() {
    if (refuse_) {
      Refuse(503);
    } else {
      NextRequest();
    }
  }

  // Waits for the next request on the connection: the first within the
  // header deadline of the connection's start, a later one within the
  // keep-alive time.
  void NextRequest() {
    ResetForNextRequest();
    if (PipelinedClientLeft()) return;
    ReadBuffered();
  }

  void ResetForNextRequest() {
    reader_.Reset();
    continue_sent_ = false;
    if (served_ > 0)
      deadline_ = Clock::now() + Seconds(core_.Settings.KeepAliveTimeoutSec);
    else
      deadline_ = accepted_ + FirstByteTimeout();
  }

  // Hands the buffered bytes to the reader; the deadline moves when a
  // request starts and when its header is complete.
  void FeedBuffered() {
    if (buffer_.size() == 0) return;
    const bool started = reader_.Started();
    const bool header_done = reader_.HeaderDone();
    auto data = buffer_.data();
    size_t used =
        reader_.Read(std::string_view(static_cast<const char*>(data.data()), data.size()));
    buffer_.consume(used);
    if (!started && reader_.Started()) {
      deadline_ = Clock::now() + Seconds(core_.Settings.HeaderTimeoutSec);
    }
    if (!header_done && reader_.HeaderDone()) {
      deadline_ = Clock::now() + Seconds(core_.Settings.BodyTimeoutSec);
    }
  }

  // Reads what is already buffered (a pipelined request), then the socket.
  void ReadBuffered() {
    FeedBuffered();
    const bool head_pending =
        reader_.State() == THttpRequestReader::TState::NeedMore && !reader_.HeaderDone();
    if (!head_pending && !LeaveIdle(waits_)) return;
    if (reader_.State() == THttpRequestReader::TState::Complete) {
      Dispatch();
      return;
    }
    GoOnReading();
  }

  // After the buffered bytes: a refusal, or a read for more.
  void GoOnReading() {
    if (reader_.State() == THttpRequestReader::TState::Refused) {
      Refuse(reader_.RefusalStatus());
      return;
    }
    if (reader_.ExpectsContinue() && !continue_sent_) {
      continue_sent_ = true;
      Tcp().expires_after(Seconds(core_.Settings.WriteTimeoutSec));
      asio::async_write(stream_, asio::buffer(ContinueInterimResponse()),
                        [self = this->shared_from_this()](error_code ec, size_t) {
                          if (!ec) self->ReadMore();
                        });
      return;
    }
    ReadMore();
  }

  void ReadMore() {
    EndAnswer();
    if (core_.Stopping.load(std::memory_order_acquire) && !reader_.Started()) {
      // The server stops: no new request is read on this connection.
      Close();
      return;
    }
    const bool waiting = !reader_.HeaderDone();
    const uint64_t wait = ++waits_;
    Tcp().expires_at(deadline_);
    stream_.async_read_some(buffer_.prepare(kReadChunk),
                            [self = this->shared_from_this(), wait](error_code ec, size_t n) {
                              if (self->WakeIdle(wait) || self->GaveWayOrRead(n)) {
                                self->OnRead(ec, n);
                              }
                            });
    if (waiting) EnterIdle(wait);
  }

  void OnRead(error_code ec, size_t n) {
    buffer_.commit(n);
    if (ec) {
      if (!LeaveIdle(waits_)) return;
      // The client closed, went quiet past its deadline (the stream is then
      // closed already), or the connection broke: nothing more to answer.
      if (ec != beast::error::timeout) Close();
      return;
    }
    ReadBuffered();
  }

  // The complete request, counted; no deadline runs while it is served.
  TParsedRequest TakeRequest(bool& keep_alive_allowed) {
    Tcp().expires_never();
    BeginAnswer();
    ++served_;
    // At a stop, the answer closes the connection.
    keep_alive_allowed = served_ < core_.Settings.KeepAliveMaxCount &&
                         !core_.Stopping.load(std::memory_order_acquire);
    return reader_.TakeRequest();
  }

  // Serves the complete request on this thread, so that an answer made at
  // once needs no other thread: the module hands what may wait, and the
  // reading of a large body, to a worker itself (web_deferral.h), and its
  // answer follows from there. A request put in a queue never waits here.
  void Dispatch() {
    bool keep_alive_allowed = true;
    TParsedRequest request = TakeRequest(keep_alive_allowed);
    Serve(std::move(request), keep_alive_allowed);
  }

  // Serves the request here. When its answer went out whole on this
  // thread, the next request already read (pipelined) is served here too,
  // in turn rather than nested; otherwise the answer is delivered later
  // from wherever the module finishes it, and the connection reads no
  // further until then.
  void Serve(TParsedRequest request, bool keep_alive_allowed) {
    for (;;) {
      bool next_here = false;
      {
        TServingHere serving(this);
        ServeHttpRequest(*core_.Module, std::move(request), remote_addr_, keep_alive_allowed,
                         core_.Workers, this->shared_from_this());
        next_here = serving.NextHere;
      }
      if (!next_here) return;
      ResetForNextRequest();
      if (PipelinedClientLeft()) return;
      WatchForNextRequest();
      FeedBuffered();
      if (reader_.State() != THttpRequestReader::TState::Complete) {
        GoOnReading();
        return;
      }
      request = TakeRequest(keep_alive_allowed);
    }
  }

  // Before the next request on the connection: when bytes of it were read
  // while the last one was served (pipelined) and the client has reset the
  // connection since, they are dropped with it, unserved. A client that
  // only shut its sending side may still read: its requests are served
  // (docs/http-server.md).
  bool PipelinedClientLeft() {
    if (buffer_.size() == 0 || PresenceOf(fd_) != TClientPresence::Gone) return false;
    DropLeftClient();
    return true;
  }

  // The client has left: the connection ends at once, without a word to
  // it, and its place goes to a newcomer.
  void DropLeftClient() {
    Uncount();
    EndAnswer();
    closing_ = true;
    error_code ignored;
    Tcp().socket().close(ignored);
  }

  // The sink's side, on the thread that finished the answer.
  void Deliver(THttpAnswer answer) override {
    // A client let go meanwhile is closed already, unanswered.
    if (!EndDepartureWatch()) return;
    if (!WriteFromHere(std::move(answer))) return;
    // A thread with other work to run first (the holder of a lock that
    // others wait for, answering its own request) goes on with that work:
    // a next request already read (pipelined) is left to the connection's
    // own strand (served here, it would wait for all that work, on a thread
    // that holds the lock); otherwise it only starts the read.
    if (TMoreWorkHere::Active() && buffer_.size() > 0) {
      asio::post(stream_.get_executor(),
                 [self = this->shared_from_this()] { self->ReadNextRequest(); });
      return;
    }
    TServingHere* serving = TMoreWorkHere::Active() ? nullptr : TServingHere::Of(this);
    if (serving != nullptr) {
      serving->NextHere = true;  // Serve goes on with the next request
    } else {
      ReadNextRequest();
    }
  }

  // While a request waits for its turn (TWebPendingAnswer), the system
  // watches for its client's departure (TDepartureWatch), and the module's
  // judge says what becomes of the request (Reconsider). Whoever ends the
  // watch first owns the connection from then on: the request's turn
  // (ClaimClient, or its answer's Deliver), or a departure that drops it,
  // which lets the client go at once: its request withdrawn and freed, its
  // socket closed and its place given back. Called by the module's thread
  // that queues the request, before the request can be taken from there.
  void WatchForDeparture(TDepartureJudge& judge, uint64_t ticket,
                         Clock::time_point since) noexcept override {
    std::lock_guard lock(watch_mutex_);
    departure_.Judge = &judge;
    departure_.Ticket = ticket;
    departure_.Since = since;
    // The system's watch stays armed until the client shuts its sending
    // side: armed once for the connection, not for each request.
    if (!departure_.Armed) {
      departure_.Armed = core_.Departures.Watch(fd_, departure_.Key, this->weak_from_this());
    }
  }

  bool PostUnlessDropped(TBorrowedProc post) noexcept override {
    std::lock_guard lock(watch_mutex_);
    if (departure_.Dropped) return false;
    post();
    return true;
  }

  TClientPresence ClaimClient() noexcept override {
    bool armed = false;
    if (!EndDepartureWatch(&armed)) return TClientPresence::Gone;
    // While the system's watch is armed and has reported nothing, the
    // client is there, and no system call is made on the request's road.
    // A report already made on the watch's thread counts even before it
    // reaches the connection's strand (its I/O thread may be behind); the
    // socket then says whether it has turned into a reset since. Without
    // the watch (the system refused it), the socket is asked.
    if (armed && !reported_.load(std::memory_order_acquire)) return TClientPresence::Present;
    return PresenceOf(fd_);
  }

  // False when a departure has dropped the client. Armed: whether the
  // system's watch is armed.
  bool EndDepartureWatch(bool* armed = nullptr) {
    std::lock_guard lock(watch_mutex_);
    if (departure_.Dropped) return false;
    departure_.Judge = nullptr;
    if (armed != nullptr) *armed = departure_.Armed;
    return true;
  }

  // On the watch's thread: the rest on the connection's strand. Should the
  // hand-over fail (no memory), the request's turn finds the client gone.
  void OnDeparture(bool reset) noexcept override {
    reported_.store(true, std::memory_order_release);
    try {
      asio::post(stream_.get_executor(), [self = this->shared_from_this(), reset] {
        {
          std::lock_guard lock(self->watch_mutex_);
          self->departure_.Armed = false;  // it reports once
        }
        self->Reconsider(reset ? TClientPresence::Gone : TClientPresence::SendingSideClosed);
      });
    } catch (...) {
    }
  }

  // On the strand, while a request may wait: the module's judge drops it
  // (its client is let go at once) or keeps it, to be asked again after
  // the time it names while the request still waits.
  void Reconsider(TClientPresence presence) {
    TDepartureJudge* judge = nullptr;
    uint64_t ticket = 0;
    {
      std::lock_guard lock(watch_mutex_);
      if (!departure_.Watching()) return;  // its turn came first
      const TDepartureVerdict verdict =
          departure_.Judge->Judge(presence, Clock::now() - departure_.Since);
      if (!verdict.Drop) {
        AskAgainIn(verdict.AskAgainIn);
        return;
      }
      departure_.Dropped = true;
      judge = std::exchange(departure_.Judge, nullptr);
      ticket = departure_.Ticket;
    }
    judge->Withdraw(ticket);
    DropLeftClient();
  }

  // On the strand: one timer, reset by each ask. Without memory for it,
  // the request is judged at its turn instead.
  void AskAgainIn(std::chrono::milliseconds wait) noexcept {
    try {
      if (!recheck_) recheck_.emplace(stream_.get_executor());
      recheck_->expires_after(wait);
      recheck_->async_wait([self = this->shared_from_this()](error_code ec) {
        if (!ec) self->Reconsider(PresenceOf(self->fd_));
      });
    } catch (...) {
    }
  }

  // On the thread that has just written a whole keep-alive answer (on the
  // strand when that thread holds a lock others wait for): a pipelined
  // request already read is served at once, otherwise the I/O threads read
  // the next one.
  void ReadNextRequest() {
    ResetForNextRequest();
    if (PipelinedClientLeft()) return;
    WatchForNextRequest();
    ReadBuffered();
  }

  // On a worker that has just written a whole keep-alive answer over plain
  // TCP: the client's next request often follows within microseconds, and
  // taking it here, while such looks have paid lately on this thread
  // (rtl/adaptive_spin.h), serves it without waking an I/O thread and then
  // a worker. What the look finds is read into the buffer; an end of the
  // connection is left to the usual read.
  void WatchForNextRequest() {
    if constexpr (std::is_same_v<Stream, PlainStream>) {
      if (OnIoThread() || TMoreWorkHere::Active() || buffer_.size() > 0) return;
      thread_local rtl::TAdaptiveSpin watch;
      if (!watch.ShouldLook()) return;
      ssize_t peeked = -1;
      const bool caught = watch.Look([&] {
        char byte = 0;
        peeked = ::recv(fd_, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        return peeked != -1 || (errno != EAGAIN && errno != EWOULDBLOCK);
      });
      if (!caught || peeked <= 0) return;
      const auto space = buffer_.prepare(kReadChunk);
      const ssize_t n = ::recv(fd_, space.data(), space.size(), MSG_DONTWAIT);
      if (n > 0) buffer_.commit(static_cast<size_t>(n));
    }
  }

  // The answer is written right here over plain TCP, as far as the socket
  // takes it without waiting (the whole of it, mostly), and when it went
  // out whole on a keep-alive connection this returns true: the thread
  // goes on with the next request itself, so nothing waits for the
  // connection's own thread to wake. Nothing else touches the connection
  // meanwhile: it reads no further while this answer is open, and its
  // steps, wherever they start, follow one another. What is left of a long
  // answer, and every answer over TLS, is written from the strand.
  bool WriteFromHere(THttpAnswer answer) {
    if constexpr (std::is_same_v<Stream, PlainStream>) {
      error_code ec;
      const size_t written = Tcp().socket().write_some(asio::buffer(answer.Bytes), ec);
      if (!ec && written == answer.Bytes.size() && answer.KeepAlive) return true;
      if (!ec) answer.Bytes.erase(0, written);
      // Would block (or broken: the strand finds out which).
    }
    // At once when this thread is in the strand already (an answer made on
    // the I/O thread that read the request), else queued to it.
    asio::dispatch(stream_.get_executor(),
                   [self = this->shared_from_this(), answer = std::move(answer)]() mutable {
                     if (answer.Bytes.empty()) {
                       self->OnWritten({}, answer.KeepAlive);
                     } else {
                       self->WriteAnswer(std::move(answer));
                     }
                   });
    return false;
  }

  void WriteAnswer(THttpAnswer answer) {
    out_ = std::move(answer.Bytes);
    Tcp().expires_after(Seconds(core_.Settings.WriteTimeoutSec));
    asio::async_write(stream_, asio::buffer(out_),
                      [self = this->shared_from_this(), keep_alive = answer.KeepAlive](
                          error_code ec, size_t) { self->OnWritten(ec, keep_alive); });
  }

  void OnWritten(error_code ec, bool keep_alive) {
    std::string().swap(out_);
    if (ec) return;
    if (keep_alive) {
      NextRequest();
    } else {
      Close();
    }
  }

  // Answers with the status alone and closes: the request cannot be read on.
  void Refuse(int status) { WriteAnswer({WriteBareHttpResponse(status), false}); }

  // Ends the connection so that the client reads all that was written: the
  // sending side is shut first, then what the client still sends is read
  // and dropped for a short while before the socket closes.
  // Its place among the open connections goes to a newcomer at once; its
  // socket counts among the client sockets until it closes, and may be
  // closed sooner when they run short (EndLinger).
  void Close() {
    EndAnswer();
    if (closing_) return;
    closing_ = true;
    Uncount();
    core_.Lingering.Enter(*this, this->weak_from_this());
    Tcp().expires_after(kLingerTime);
    if constexpr (std::is_same_v<Stream, TlsStream>) {
      stream_.async_shutdown(
          [self = this->shared_from_this()](error_code) { self->CloseSocket(); });
    } else {
      error_code ignored;
      Tcp().socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
      buffer_.clear();
      Drain(0);
    }
  }

  void Drain(size_t drained) {
    if (drained >= kLingerBytes) {
      CloseSocket();
      return;
    }
    buffer_.clear();
    stream_.async_read_some(buffer_.prepare(kReadChunk),
                            [self = this->shared_from_this(), drained](error_code ec, size_t n) {
                              if (ec) {
                                self->CloseSocket();
                                return;
                              }
                              self->Drain(drained + n);
                            });
  }

  TServerCore& core_;
  Stream stream_;
  beast::flat_buffer buffer_;
  THttpRequestReader reader_;
  std::string out_;
  std::string remote_addr_;
  Clock::time_point deadline_;
  const Clock::time_point accepted_ = Clock::now();
  size_t served_ = 0;
  std::atomic<bool> counted_{false};
  bool refuse_ = false;
  // Reads (and the TLS handshake) started, for the idle list.
  uint64_t waits_ = 0;
  bool continue_sent_ = false;
  bool closing_ = false;
  bool answering_ = false;
  const int fd_;
  // The departure watch (WatchForDeparture), and the strand's timer that
  // asks the judge again.
  std::mutex watch_mutex_;
  TDepartureState departure_;
  // The watch has reported an end of the client's sending side, or more:
  // set on the watch's thread, and never cleared (such an end is final).
  std::atomic<bool> reported_{false};
  std::optional<asio::steady_timer> recheck_;
  // Chosen to make room for a newcomer, its read cancelled (GiveWay).
  std::optional<TGivingWay> giving_way_;
};

}  // namespace

void ServeConnection(TServerCore& core, asio::ip::tcp::socket socket, std::string remote_addr,
                     TAdmission admission) {
  auto serve = [&](std::shared_ptr<TNewcomer> connection) {
    if (admission == TAdmission::WhenRoomIsMade) {
      core.Idle.AskOldestToGiveWay(std::move(connection));
    } else {
      connection->Admit(admission == TAdmission::Admitted);
    }
  };
  if (core.Tls) {
    serve(
        std::make_shared<TConnection<TlsStream>>(core, std::move(socket), std::move(remote_addr)));
  } else {
    serve(std::make_shared<TConnection<PlainStream>>(core, std::move(socket),
                                                     std::move(remote_addr)));
  }
}

}  // namespace web::detail
