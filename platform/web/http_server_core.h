#pragma once
// What the listener and its connections share while the server is active.
// Private to platform/web: it brings in Asio, which only the server's own
// .cpp files include.

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/web/departure_watch.h"
#include "platform/web/http_request_reader.h"
#include "platform/web/http_server.h"
#include "platform/web/idle_connections.h"
#include "platform/web/lingering_connections.h"
#include "platform/web/worker_pool.h"

namespace web::detail {

class TListener;

// Client connections beyond MaxConnections that may exist at once: those
// being answered 503 (the server full), those closing after their last
// answer (they no longer count as open) and those closed to make room, not
// gone yet. With MaxConnections it bounds the descriptors clients can take.
inline constexpr size_t kClientSocketsOverLimit = 64;

struct TServerCore {
  // Raises EWebServerError when the TLS files or the key password do not work.
  TServerCore(std::shared_ptr<const TWebModule> module, const THttpServerSettings& settings);

  const std::shared_ptr<const TWebModule> Module;
  const THttpServerSettings Settings;  // without the key password
  const THttpLimits Limits;
  std::optional<boost::asio::ssl::context> Tls;
  TWorkerPool Workers;
  std::atomic<size_t> OpenConnections{0};
  // Every client connection that exists, whatever it does (served, closing
  // for room, refused): each holds a socket. The listener takes no more
  // than MaxConnections + kClientSocketsOverLimit.
  std::atomic<size_t> ClientSockets{0};
  // Set at a stop: a connection reads no new request, and the answer to a
  // request already read closes it.
  std::atomic<bool> Stopping{false};
  // Connections with a request read whole and its answer not yet written:
  // a stop waits for them before the I/O ends.
  std::atomic<size_t> Answering{0};
  // Connections waiting for a request's first byte, to make room when full.
  TIdleConnections Idle;
  // Connections closing, to end at once when client sockets run short.
  TLingeringConnections Lingering;
  // Clients that leave while their requests wait for their turn are let
  // go at once. Stopped before the I/O threads, kept until they are gone.
  TDepartureWatch Departures;
  // The listener's own event loop, run by a thread that does nothing else,
  // so that new connections are taken however busy the I/O threads are.
  boost::asio::io_context ListenIo{1};
  // One event loop per I/O thread, each run by its thread alone, so that a
  // connection's steps never wake another I/O thread; connections are
  // spread over them in turn. Each is kept running by its guard until the
  // server stops. Last, so that they go first: the connections their
  // handlers still hold are freed while everything above is alive.
  std::vector<std::unique_ptr<boost::asio::io_context>> Ios;
  std::vector<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> IoGuards;
  std::shared_ptr<TListener> Listener;

  // The loop the next accepted connection goes to, on the listener's thread.
  boost::asio::io_context& NextIo() { return *Ios[next_io_++ % Ios.size()]; }

 private:
  size_t next_io_ = 0;
};

// How an accepted connection begins.
enum class TAdmission {
  Admitted,        // served, and counted among the open connections
  Refused,         // answered 503 and closed without reading a request
  WhenRoomIsMade,  // the server is full: admitted when an idle connection
                   // gives way to it (TIdleConnections), refused otherwise
};

// Serves one accepted connection, from the client at remote_addr, until it
// closes; its socket is non-blocking, with TCP_NODELAY (taken from the
// listening socket).
void ServeConnection(TServerCore& core, boost::asio::ip::tcp::socket socket,
                     std::string remote_addr, TAdmission admission);

}  // namespace web::detail
