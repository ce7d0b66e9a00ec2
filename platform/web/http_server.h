#pragma once
// The HTTP(S) server that hands every request to a web module. It listens on
// one port (0: any free port, reported by Port() once active), serves
// connections on a fixed pool of workers with keep-alive, answers bodies past
// the size limit with 413, and is started and stopped from any thread.

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/rtl/exceptions.h"
#include "platform/web/tls_context.h"
#include "platform/web/web_module.h"

namespace httplib {
class Server;
}

namespace web {

// The listener could not be opened.
class EWebServerError : public rtl::Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "EWebServerError"; }
};

struct THttpServerSettings {
  // All local IPv4 addresses by default.
  std::string BindAddress = "0.0.0.0";
  int Port = 80;
  // Connections served at the same time.
  size_t WorkerCount = 8;
  // Request bodies past this many bytes (after any Content-Encoding is
  // undone) are answered with 413.
  size_t MaxRequestSize = 64 * 1024 * 1024;
  // Requests on one connection, and seconds it may stay idle between them.
  size_t KeepAliveMaxCount = 100;
  int KeepAliveTimeoutSec = 5;
  // Longest wait for one read or write on a connection.
  int ReadTimeoutSec = 5;
  int WriteTimeoutSec = 5;

  bool UseSSL = false;
  TTlsFiles Tls;
};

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
  // Closes the listener and waits for the connections in progress to end;
  // an idle keep-alive connection can hold it up to KeepAliveTimeoutSec.
  // Does nothing when inactive.
  void Stop();

  bool Active() const;
  // The port listened on while active (the one chosen for port 0).
  int Port() const;

 private:
  std::shared_ptr<const TWebModule> module_;
  THttpServerSettings settings_;

  mutable std::mutex mutex_;
  std::unique_ptr<httplib::Server> server_;
  std::thread listener_;
  int port_ = 0;
};

}  // namespace web
