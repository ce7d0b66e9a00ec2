// One client connection, from accept to close: read a request (within the
// header and body deadlines), hand it to a worker, write its answer, and go
// on with the next request on the connection or close it. All of a
// connection's steps run on its own strand, one at a time.

#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/web/http_bridge.h"
#include "platform/web/http_response_writer.h"
#include "platform/web/http_server_core.h"
#include "platform/web/idle_connections.h"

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

template <class Stream>
class TConnection final : public std::enable_shared_from_this<TConnection<Stream>>,
                          public TIdleConnection {
 public:
  TConnection(TServerCore& core, asio::ip::tcp::socket socket, bool counted)
      : core_(core),
        stream_(MakeStream(core, std::move(socket))),
        reader_(core.Limits),
        counted_(counted) {
    error_code ec;
    auto peer = Tcp().socket().remote_endpoint(ec);
    if (!ec) remote_addr_ = peer.address().to_string();
  }

  ~TConnection() {
    core_.Idle.Leave(*this, UINT64_MAX);
    Uncount();
  }

  void Start(bool refuse) {
    refuse_ = refuse;
    // Writes made from a worker must never wait for a slow reader.
    error_code ignored;
    Tcp().socket().non_blocking(true, ignored);
    Tcp().expires_after(Seconds(core_.Settings.HeaderTimeoutSec));
    if constexpr (std::is_same_v<Stream, TlsStream>) {
      const uint64_t wait = ++waits_;
      stream_.async_handshake(asio::ssl::stream_base::server,
                              [self = this->shared_from_this(), wait](error_code ec) {
                                if (self->LeaveIdle(wait) && !ec) self->Begin();
                              });
      // A handshake that has not ended holds no request: the connection
      // may be closed to make room meanwhile.
      if (!refuse_) EnterIdle(wait);
    } else {
      Begin();
    }
  }

 private:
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

  void Uncount() {
    if (counted_.exchange(false)) core_.OpenConnections.fetch_sub(1, std::memory_order_relaxed);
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
    ReadBuffered();
  }

  void ResetForNextRequest() {
    reader_.Reset();
    continue_sent_ = false;
    if (served_ > 0)
      deadline_ = Clock::now() + Seconds(core_.Settings.KeepAliveTimeoutSec);
    else
      deadline_ = Clock::now() + FirstByteTimeout();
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
    switch (reader_.State()) {
      case THttpRequestReader::TState::Complete:
        Dispatch();
        return;
      case THttpRequestReader::TState::Refused:
        Refuse(reader_.RefusalStatus());
        return;
      case THttpRequestReader::TState::NeedMore:
        break;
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
    const bool waiting = !reader_.HeaderDone();
    const uint64_t wait = ++waits_;
    Tcp().expires_at(deadline_);
    stream_.async_read_some(buffer_.prepare(kReadChunk),
                            [self = this->shared_from_this(), wait](error_code ec, size_t n) {
                              if (self->WakeIdle(wait)) self->OnRead(ec, n);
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
    ++served_;
    keep_alive_allowed = served_ < core_.Settings.KeepAliveMaxCount;
    return reader_.TakeRequest();
  }

  void Dispatch() {
    bool keep_alive_allowed = true;
    auto job = [self = this->shared_from_this(), request = TakeRequest(keep_alive_allowed),
                keep_alive_allowed]() mutable {
      self->Serve(std::move(request), keep_alive_allowed);
    };
    if (!core_.Workers.Post(std::move(job))) Close();  // the server is stopping
  }

  // On a worker: serves the request. Its answer is delivered here, or later
  // on another worker when the module finishes it there; the connection
  // reads no further until then.
  void Serve(TParsedRequest request, bool keep_alive_allowed) {
    ServeHttpRequest(*core_.Module, std::move(request), remote_addr_, keep_alive_allowed,
                     core_.Workers, [self = this->shared_from_this()](THttpAnswer answer) {
                       if (self->Deliver(std::move(answer))) self->ReadNextRequest();
                     });
  }

  // On the worker that has just written a whole keep-alive answer: a
  // pipelined request already read goes to a worker at once, otherwise the
  // I/O threads read the next one.
  void ReadNextRequest() {
    ResetForNextRequest();
    ReadBuffered();
  }

  // On the worker that finished the answer. Over plain TCP the answer is
  // written right here as far as the socket takes it without waiting (the
  // whole of it, mostly), and when it went out whole on a keep-alive
  // connection this returns true: the worker starts on the next request
  // itself, so nothing waits for the connection's own thread to wake. Nothing else
  // touches the connection meanwhile: it reads no further until this answer
  // is out, and its steps, wherever they start, follow one another. What is
  // left of a long answer is written from the strand.
  bool Deliver(THttpAnswer answer) {
    if constexpr (std::is_same_v<Stream, PlainStream>) {
      error_code ec;
      const size_t written = Tcp().socket().write_some(asio::buffer(answer.Bytes), ec);
      if (!ec && written == answer.Bytes.size() && answer.KeepAlive) return true;
      if (!ec) answer.Bytes.erase(0, written);
      // Would block (or broken: the strand finds out which).
    }
    asio::post(stream_.get_executor(),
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
  void Close() {
    if (closing_) return;
    closing_ = true;
    Tcp().expires_after(kLingerTime);
    if constexpr (std::is_same_v<Stream, TlsStream>) {
      stream_.async_shutdown([self = this->shared_from_this()](error_code) {
        error_code ignored;
        self->Tcp().socket().close(ignored);
      });
    } else {
      error_code ignored;
      Tcp().socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
      buffer_.clear();
      Drain(0);
    }
  }

  void Drain(size_t drained) {
    if (drained >= kLingerBytes) {
      error_code ignored;
      Tcp().socket().close(ignored);
      return;
    }
    buffer_.clear();
    stream_.async_read_some(buffer_.prepare(kReadChunk),
                            [self = this->shared_from_this(), drained](error_code ec, size_t n) {
                              if (ec) {
                                error_code ignored;
                                self->Tcp().socket().close(ignored);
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
  size_t served_ = 0;
  std::atomic<bool> counted_;
  // Reads (and the TLS handshake) started, for the idle list.
  uint64_t waits_ = 0;
  bool refuse_ = false;
  bool continue_sent_ = false;
  bool closing_ = false;
};

}  // namespace

void ServeConnection(TServerCore& core, asio::ip::tcp::socket socket, bool refuse) {
  error_code ignored;
  socket.set_option(asio::ip::tcp::no_delay(true), ignored);
  if (!refuse) core.OpenConnections.fetch_add(1, std::memory_order_relaxed);
  if (core.Tls) {
    std::make_shared<TConnection<TlsStream>>(core, std::move(socket), !refuse)->Start(refuse);
  } else {
    std::make_shared<TConnection<PlainStream>>(core, std::move(socket), !refuse)->Start(refuse);
  }
}

}  // namespace web::detail
