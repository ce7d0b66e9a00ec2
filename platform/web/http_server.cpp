#include "platform/web/http_server.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/crypto.h>
#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>

#include <httplib.h>

#include "platform/rtl/format.h"
#include "platform/web/http_bridge.h"
#include "platform/web/worker_pool.h"

namespace web {

namespace {

// Not the library's default, SO_REUSEPORT, which would let a second server
// bind a port that is already in use and share its connections.
void ListenerSocketOptions(int socket) {
  int yes = 1;
  setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

std::unique_ptr<httplib::Server> CreateLibraryServer(const THttpServerSettings& settings) {
  if (!settings.UseSSL) return std::make_unique<httplib::Server>();
  std::string error;
  auto server = std::make_unique<httplib::SSLServer>(
      [&](SSL_CTX& ctx) { return ConfigureTlsContext(ctx, settings.Tls, error); });
  if (!server->is_valid()) {
    throw EWebServerError(error.empty() ? std::string("Could not set up TLS") : error);
  }
  return server;
}

}  // namespace

THttpServer::THttpServer(std::shared_ptr<const TWebModule> module, THttpServerSettings settings)
    : module_(std::move(module)), settings_(std::move(settings)) {
  if (!module_) throw rtl::EArgumentNilException("THttpServer needs a web module");
}

THttpServer::~THttpServer() {
  Stop();
  OPENSSL_cleanse(settings_.Tls.KeyPassword.data(), settings_.Tls.KeyPassword.size());
}

void THttpServer::Start() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (server_) return;

  std::unique_ptr<httplib::Server> server = CreateLibraryServer(settings_);
  const size_t workers = settings_.WorkerCount > 0 ? settings_.WorkerCount : 1;
  server->new_task_queue = [workers]() -> httplib::TaskQueue* {
    return std::make_unique<TWorkerPool>(workers).release();  // the library owns it
  };
  server->set_socket_options(&ListenerSocketOptions);
  server->set_tcp_nodelay(true);
  server->set_keep_alive_max_count(settings_.KeepAliveMaxCount > 0 ? settings_.KeepAliveMaxCount
                                                                   : 1);
  server->set_keep_alive_timeout(settings_.KeepAliveTimeoutSec);
  server->set_read_timeout(settings_.ReadTimeoutSec);
  server->set_write_timeout(settings_.WriteTimeoutSec);
  InstallHttpBridge(*server, module_, settings_.MaxRequestSize);

  errno = 0;
  int port =
      settings_.Port == 0
          ? server->bind_to_any_port(settings_.BindAddress)
          : (server->bind_to_port(settings_.BindAddress, settings_.Port) ? settings_.Port : -1);
  if (port <= 0) {
    const int error = errno;
    throw EWebServerError(rtl::Format("Could not bind socket to %s:%d: %s", settings_.BindAddress,
                                      settings_.Port,
                                      error != 0 ? std::strerror(error) : "address not usable"));
  }

  httplib::Server* raw = server.get();
  auto ended = std::make_shared<std::atomic<bool>>(false);
  listener_ = std::thread([raw, ended] {
    raw->listen_after_bind();
    *ended = true;
  });
  // Stop() only closes a listener that runs; wait until it does.
  while (!raw->is_running() && !*ended) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  server_ = std::move(server);
  port_ = port;
}

void THttpServer::Stop() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!server_) return;
  server_->stop();
  if (listener_.joinable()) listener_.join();
  server_.reset();
  port_ = 0;
}

bool THttpServer::Active() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return server_ != nullptr;
}

int THttpServer::Port() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return port_;
}

}  // namespace web
