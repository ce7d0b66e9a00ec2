#pragma once
// The HTTP(S) server that hands every request to a web module. A thread of
// its own accepts connections and hands them to a few I/O threads, which
// read requests asynchronously; a request reaches the module only once it
// is complete, so slow or idle clients hold no thread.
// Keep-alive and pipelining follow HTTP/1.1 (answers in request order). Every
// limit below is enforced while bytes arrive, with the status HTTP gives for
// it. It listens on one port (0: any free port, reported by Port() once
// active) and is started and stopped from any thread.

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/web/tls_context.h"
#include "platform/web/web_module.h"

namespace web {

// The listener could not be opened.
RTL_DECLARE_EXCEPTION(EWebServerError, rtl::Exception);

struct THttpServerSettings {
  // All local IPv4 addresses by default.
  std::string BindAddress = "0.0.0.0";
  int Port = 80;
  // Threads that read and write connections (one more accepts them).
  size_t IoThreadCount = 2;
  // Threads that run the web module: requests served at the same time. The
  // gateway serialises its requests under one lock, so a few are enough;
  // more only add thread wake-ups (docs/performance.md).
  size_t WorkerCount = 4;

  // Request bodies past this many bytes (after chunked framing and any
  // Content-Encoding are undone, counted while they are undone) get 413.
  size_t MaxRequestSize = 64 * 1024 * 1024;
  // The request line and headers together (431; 414 when the request line
  // alone is too long), the number of header lines (431) and the target's
  // length (414).
  size_t MaxHeaderBytes = 16 * 1024;
  size_t MaxHeaderCount = 100;
  size_t MaxTargetLength = 8 * 1024;
  // Open connections. At the limit, the connection that has waited longest
  // for the first byte of a request (new, or kept alive between requests)
  // is closed to let a new client in; only when every one is busy in a
  // request is the new one answered 503 and closed.
  size_t MaxConnections = 4096;
  // Pending connections the system queues; 0: the system's maximum.
  int ListenBacklog = 0;

  // A request's line and headers must arrive within this many seconds of
  // its first byte (or of the connection's start), its body within
  // BodyTimeoutSec of the headers' end; a client that is slower is cut off.
  int HeaderTimeoutSec = 10;
  // A new connection's first byte must come within this many seconds (or
  // HeaderTimeoutSec when that is shorter); a connection that sends nothing
  // is closed early.
  int FirstByteTimeoutSec = 3;
  int BodyTimeoutSec = 60;
  // Seconds an open connection may wait for its next request, and requests
  // served on one connection before it is closed.
  int KeepAliveTimeoutSec = 5;
  size_t KeepAliveMaxCount = 1000;
  // Seconds to write one answer.
  int WriteTimeoutSec = 30;

  bool UseSSL = false;
  TTlsFiles Tls;
};

namespace detail {
struct TServerCore;
}

class THttpServer {
 public:
  THttpServer(std::shared_ptr<const TWebModule> module, THttpServerSettings settings);
  ~THttpServer();

  THttpServer(const THttpServer&) = delete;
  THttpServer& operator=(const THttpServer&) = delete;

  // Opens the listener. Raises EWebServerError when the port cannot be bound
  // or the TLS files or key password do not work; the server then stays
  // inactive. Does nothing when already active.
  void Start();
  // Closes the listener: no new connections, while the open ones are still
  // served. Stop finishes the job. Does nothing when inactive.
  void StopAccepting();
  // Closes the listener and every connection. Every request read whole is
  // answered first, and its answer closes the connection (a few seconds at
  // most are given to that: an answer still open after them is dropped);
  // connections waiting for a request are closed at once. Does nothing
  // when inactive.
  void Stop();

  bool Active() const;
  // The port listened on while active (the one chosen for port 0).
  int Port() const;
  // Connections open now (for tests and monitoring).
  size_t OpenConnections() const;

 private:
  // Under mutex_, while active.
  void CloseListener();

  std::shared_ptr<const TWebModule> module_;
  THttpServerSettings settings_;

  mutable std::mutex mutex_;
  std::unique_ptr<detail::TServerCore> core_;
  std::vector<std::thread> io_threads_;
  std::thread listen_thread_;
  bool listener_closed_ = false;
  int port_ = 0;
};

}  // namespace web
