/*
 * Runs a small HTTP server on one background thread and answers commands that name a callback id.
 * The constructor binds, queues the first accept and starts the thread; each accepted connection
 * becomes a session that reads, asks Answer for status and text, writes, and reads again while the
 * connection is kept alive. Sessions own themselves through the shared pointer held by their
 * pending handler. Handlers run on that one thread, so session state needs no lock; the mutex
 * guards the request list, which other threads read through Requests.
 */
#include "tools/appserver-sim/sim_command_channel.h"

// <ostream> before Beast: Boost 1.81's string_view streams into an incomplete
// type otherwise.
#include <ostream>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <chrono>
#include <optional>
#include <string_view>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"

namespace appserver_sim {

namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;

constexpr std::string_view kTerminatePrefix = "TerminateProcessing:";
constexpr auto kIdleTimeout = std::chrono::seconds(30);
constexpr std::uint32_t kMaxHeaderBytes = 16 * 1024;
// A body or header over its limit ends the read with an error, so it is answered 400 and never
// reaches Answer.
constexpr std::uint64_t kMaxBodyBytes = 64 * 1024;

}  // namespace

struct TSimCommandChannel::TServer {
  // Declared before the acceptor, which is built on it and must be destroyed first.
  net::io_context context{1};
  tcp::acceptor acceptor{context};

  void Accept(TSimCommandChannel& owner);
};

// One client connection: requests in turn, each answered before the next
// is read, until the client closes, stops keeping it alive or goes quiet.
class TSimCommandChannel::TSession : public std::enable_shared_from_this<TSession> {
 public:
  TSession(tcp::socket socket, TSimCommandChannel& owner)
      : stream_(std::move(socket)), owner_(owner) {}

  void Read() {
    // A parser takes one message only, so each request gets a new one. The buffer stays, because
    // it may already hold the start of the next request.
    parser_.emplace();
    parser_->header_limit(kMaxHeaderBytes);
    parser_->body_limit(kMaxBodyBytes);
    // Set once per request, so the 30 seconds cover reading it and writing its answer.
    stream_.expires_after(kIdleTimeout);
    http::async_read(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code error, std::size_t) { self->OnRead(error); });
  }

 private:
  void OnRead(beast::error_code error) {
    // The client has gone or was quiet too long, so nobody is left to answer. Other errors, such
    // as a malformed request, still get a 400.
    if (error == http::error::end_of_stream || error == beast::error::timeout ||
        error == net::error::operation_aborted || error == net::error::connection_reset) {
      Close();
      return;
    }
    response_ = {};
    response_.version(11);
    // Stays false after a failed read: where the next request would start in the stream is
    // unknown, so the connection closes after the answer.
    bool keep_alive = false;
    std::string text;
    if (error) {
      response_.result(http::status::bad_request);
      text = "Bad Request";
    } else {
      const http::request<http::string_body>& request = parser_->get();
      keep_alive = request.keep_alive();
      response_.result(owner_.Answer(std::string(request.method_string()),
                                     std::string(request.target()),
                                     std::string(request["KavetChannelId"]), request.body(), text));
    }
    response_.set(http::field::content_type, "text/plain");
    response_.body() = std::move(text);
    response_.keep_alive(keep_alive);
    response_.prepare_payload();
    // The response is a member because it must outlive this call, until the write completes.
    http::async_write(stream_, response_,
                      [self = shared_from_this(), keep_alive](beast::error_code e, std::size_t) {
                        if (e || !keep_alive) {
                          self->Close();
                        } else {
                          self->Read();
                        }
                      });
  }

  void Close() {
    // The client may have disconnected first, so a failed shutdown does not matter. The socket
    // itself closes when the last handler lets go of the session.
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
  }

  beast::tcp_stream stream_;
  TSimCommandChannel& owner_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  http::response<http::string_body> response_;
};

void TSimCommandChannel::TServer::Accept(TSimCommandChannel& owner) {
  acceptor.async_accept([this, &owner](beast::error_code error, tcp::socket socket) {
    if (error == net::error::operation_aborted || !acceptor.is_open()) {
      return;
    }
    if (!error) {
      std::make_shared<TSession>(std::move(socket), owner)->Read();
    }
    // Accepts again even after a failed accept, so one bad connection does not end the service.
    Accept(owner);
  });
}

TSimCommandChannel::TSimCommandChannel(const std::string& Host, int Port, TKnownCallback Known,
                                       std::size_t Capacity)
    : server_(std::make_unique<TServer>()), known_(std::move(Known)), capacity_(Capacity) {
  beast::error_code error;
  net::ip::address address = net::ip::make_address(Host, error);
  if (!error) {
    tcp::endpoint endpoint(address, static_cast<unsigned short>(Port));
    server_->acceptor.open(endpoint.protocol(), error);
    if (!error) {
      server_->acceptor.set_option(net::socket_base::reuse_address(true), error);
      server_->acceptor.bind(endpoint, error);
    }
    if (!error) {
      server_->acceptor.listen(net::socket_base::max_listen_connections, error);
    }
  }
  if (error) {
    throw rtl::Exception(rtl::Format("The command channel cannot listen on %s:%d", Host, Port));
  }
  // Read back from the socket, since with port 0 the system picks the number.
  port_ = server_->acceptor.local_endpoint().port();
  // Must come before the thread starts: run() returns at once when the context has no work.
  server_->Accept(*this);
  thread_ = std::thread([this] { server_->context.run(); });
}

TSimCommandChannel::~TSimCommandChannel() {
  // Open connections and the acceptor close with the context, after the
  // thread has left it.
  server_->context.stop();
  // The join guarantees that no handler still uses this object or the known-callback function when
  // the members are destroyed.
  if (thread_.joinable()) {
    thread_.join();
  }
}

int TSimCommandChannel::Answer(const std::string& Method, const std::string& Target,
                               const std::string& ChannelIdHeader, const std::string& Body,
                               std::string& Text) {
  if (Method != "POST" || Target != "/") {
    Text = "Not Found";
    return 404;
  }
  // From here on the request is recorded, whatever its status.
  TSimTerminateRequest record;
  record.ChannelIdHeader = ChannelIdHeader;
  record.Body = Body;
  std::string_view body = Body;
  if (body.substr(0, kTerminatePrefix.size()) != kTerminatePrefix) {
    record.Status = 400;
    Text = "Unknown command";
  } else {
    std::string id(body.substr(kTerminatePrefix.size()));
    // Called on the server thread and before the lock is taken, so the callback may call Requests
    // without a deadlock. "TerminateProcessing:abc" asks for "abc"; an empty id is passed on as
    // well.
    record.Status = known_(id) ? 200 : 404;
    Text = record.Status == 200 ? "OK" : "Unknown channel";
  }
  // Copied out because the record is moved into the list below.
  const int status = record.Status;
  std::lock_guard lock(lock_);
  if (capacity_ == 0) return status;
  if (requests_.size() == capacity_) requests_.pop_front();
  requests_.push_back(std::move(record));
  return status;
}

std::vector<TSimTerminateRequest> TSimCommandChannel::Requests() const {
  std::lock_guard lock(lock_);
  return {requests_.begin(), requests_.end()};
}

}  // namespace appserver_sim
