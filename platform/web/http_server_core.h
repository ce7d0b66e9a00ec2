#pragma once
// What the listener and its connections share while the server is active.
// Private to platform/web: it brings in Asio, which only the server's own
// .cpp files include.

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>

#include <atomic>
#include <memory>
#include <optional>

#include "platform/web/http_request_reader.h"
#include "platform/web/http_server.h"
#include "platform/web/idle_connections.h"
#include "platform/web/worker_pool.h"

namespace web::detail {

class TListener;

struct TServerCore {
  // Raises EWebServerError when the TLS files or the key password do not work.
  TServerCore(std::shared_ptr<const TWebModule> module, const THttpServerSettings& settings);

  const std::shared_ptr<const TWebModule> Module;
  const THttpServerSettings Settings;  // without the key password
  const THttpLimits Limits;
  std::optional<boost::asio::ssl::context> Tls;
  TWorkerPool Workers;
  std::atomic<size_t> OpenConnections{0};
  // Connections waiting for a request's first byte, to make room when full.
  TIdleConnections Idle;
  // Last, so that it goes first: the connections its handlers still hold are
  // freed while everything above is alive.
  boost::asio::io_context Io;
  std::shared_ptr<TListener> Listener;
};

// Serves one accepted connection until it closes. A refused connection (past
// the connection limit, with none waiting idle to make room) is answered 503
// and closed without reading a request; it is not counted among the open
// connections.
void ServeConnection(TServerCore& core, boost::asio::ip::tcp::socket socket, bool refuse);

}  // namespace web::detail
