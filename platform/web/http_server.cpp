#include "platform/web/http_server.h"

#include <openssl/crypto.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/socket_base.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <exception>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <utility>

#include "platform/rtl/format.h"
#include "platform/web/http_server_core.h"
#include "platform/web/memory_return.h"
#include "platform/web/web_deferral.h"

namespace web {

namespace asio = boost::asio;
using boost::system::error_code;

namespace detail {

namespace {

THttpLimits LimitsOf(const THttpServerSettings& settings) {
  THttpLimits limits;
  limits.MaxHeaderBytes = settings.MaxHeaderBytes;
  limits.MaxHeaderCount = settings.MaxHeaderCount;
  limits.MaxTargetLength = settings.MaxTargetLength;
  limits.MaxBodySize = settings.MaxRequestSize;
  return limits;
}

THttpServerSettings WithoutPassword(THttpServerSettings settings) {
  OPENSSL_cleanse(settings.Tls.KeyPassword.data(), settings.Tls.KeyPassword.size());
  settings.Tls.KeyPassword.clear();
  return settings;
}

}  // namespace

TServerCore::TServerCore(std::shared_ptr<const TWebModule> module,
                         const THttpServerSettings& settings)
    : Module(std::move(module)),
      Settings(WithoutPassword(settings)),
      Limits(LimitsOf(settings)),
      Workers(settings.WorkerCount) {
  const size_t loops = settings.IoThreadCount > 0 ? settings.IoThreadCount : 1;
  for (size_t i = 0; i < loops; ++i) {
    Ios.push_back(std::make_unique<asio::io_context>(1));
    IoGuards.push_back(asio::make_work_guard(*Ios.back()));
  }
  if (!settings.UseSSL) return;
  Tls.emplace(asio::ssl::context::tls_server);
  std::string error;
  if (!ConfigureTlsContext(*Tls->native_handle(), settings.Tls, error)) {
    throw EWebServerError(error);
  }
}

// Accepts connections until the acceptor closes, on a thread of its own:
// each time the listen queue has connections, it takes them all (up to
// kAcceptsPerTurn, then it looks again) and hands them to the I/O threads in
// turn, so that a newcomer never waits behind the work of a busy event loop.
// At the connection limit the oldest idle connection is closed to make room
// (clients that left while their requests waited have given their places
// back already: TDepartureWatch); when none is idle, a connection is still
// accepted, to be told 503 rather than left waiting.
class TListener : public std::enable_shared_from_this<TListener> {
 public:
  TListener(detail::TServerCore& core, asio::ip::tcp::acceptor acceptor)
      : core_(core),
        acceptor_(std::move(acceptor)),
        protocol_(acceptor_.local_endpoint().protocol()),
        retry_(acceptor_.get_executor()) {
    // Taken until the queue is empty: the last accept must say so, not wait.
    acceptor_.non_blocking(true);
  }

  void Accept() {
    acceptor_.async_wait(asio::socket_base::wait_read,
                         [self = shared_from_this()](error_code ec) { self->OnReady(ec); });
  }

  int Port() const {
    error_code ignored;
    return acceptor_.local_endpoint(ignored).port();
  }
  asio::any_io_executor Executor() { return acceptor_.get_executor(); }

  void Close() {
    error_code ignored;
    acceptor_.close(ignored);
    retry_.cancel();
  }

 private:
  // Enough to empty a burst in a few turns, few enough that a stop does not
  // wait behind a flood of newcomers.
  static constexpr int kAcceptsPerTurn = 64;

  void OnReady(error_code ec) {
    if (ec == asio::error::operation_aborted || !acceptor_.is_open()) return;
    for (int taken = 0; taken < kAcceptsPerTurn; ++taken) {
      if (core_.ClientSockets.load(std::memory_order_relaxed) >= MaxClientSockets()) {
        // Every descriptor clients may take is taken: the connections that
        // have lingered longest after their last answer (a refusal's 503,
        // say, to a client that neither reads nor closes) end now, and
        // newcomers wait in the listen queue until they have.
        const bool ending = core_.Lingering.EndOldest() > 0;
        RetryShortly(std::chrono::milliseconds(ending ? 1 : 5));
        return;
      }
      asio::ip::tcp::endpoint peer;
      socklen_t length = static_cast<socklen_t>(peer.capacity());
      const int fd =
          ::accept4(acceptor_.native_handle(), peer.data(), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd >= 0) {
        peer.resize(length);
        Serve(fd, peer);
        continue;
      }
      if (errno == EINTR || errno == ECONNABORTED || errno == EPROTO) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) break;
      // Out of descriptors or memory for a moment: try again shortly rather
      // than spin on the same error.
      RetryShortly(std::chrono::milliseconds(50));
      return;
    }
    Accept();
  }

  size_t MaxClientSockets() const {
    return core_.Settings.MaxConnections + kClientSocketsOverLimit;
  }

  void RetryShortly(std::chrono::milliseconds wait) {
    retry_.expires_after(wait);
    retry_.async_wait([self = shared_from_this()](error_code wait_ec) {
      if (!wait_ec) self->Accept();
    });
  }

  void Serve(int fd, const asio::ip::tcp::endpoint& peer) {
    asio::ip::tcp::socket socket(asio::make_strand(core_.NextIo()));
    error_code ec;
    socket.assign(protocol_, fd, ec);
    if (ec) {
      ::close(fd);
      return;
    }

    // When full, the connection that has waited longest for a request is
    // asked to make room; only when none gives way is the new one refused.
    const bool full =
        core_.OpenConnections.load(std::memory_order_relaxed) >= core_.Settings.MaxConnections;
    try {
      detail::ServeConnection(core_, std::move(socket), peer.address().to_string(),
                              full ? TAdmission::WhenRoomIsMade : TAdmission::Admitted);
    } catch (const std::exception&) {
      // No memory for the connection (or its TLS state): it is closed
      // unanswered, and the listener goes on.
    }
  }

  detail::TServerCore& core_;
  asio::ip::tcp::acceptor acceptor_;
  const asio::ip::tcp protocol_;
  asio::steady_timer retry_;
};

}  // namespace detail

namespace {

// How long a stop waits for the answers to the requests already read.
constexpr auto kStopAnswerTime = std::chrono::seconds(3);

// The system's own cap on a listen queue; asking for more is silently cut
// to it, asking for less leaves connections refused under a burst.
int SystemListenBacklog() {
  std::ifstream file("/proc/sys/net/core/somaxconn");
  int value = 0;
  if (file >> value && value > 0) return value;
  return asio::socket_base::max_listen_connections;
}

// Each connection is a file descriptor: let the process use as many as the
// system allows it, so the connection limit, not the descriptor limit, is
// what a crowd of clients meets first.
void RaiseOpenFileLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

asio::ip::tcp::acceptor OpenAcceptor(detail::TServerCore& core) {
  const THttpServerSettings& settings = core.Settings;
  auto fail = [&](const error_code& ec) {
    return EWebServerError(rtl::Format("Could not bind socket to %s:%d: %s", settings.BindAddress,
                                       settings.Port, ec.message()));
  };
  error_code ec;
  auto address = asio::ip::make_address(settings.BindAddress, ec);
  if (ec) throw fail(ec);
  asio::ip::tcp::endpoint endpoint(address, static_cast<unsigned short>(settings.Port));
  // The listener's loop is run by one thread: Stop() closes the acceptor
  // through it.
  asio::ip::tcp::acceptor acceptor(core.ListenIo);
  acceptor.open(endpoint.protocol(), ec);
  if (ec) throw fail(ec);
  // SO_REUSEADDR only: a port in use by another server stays refused.
  acceptor.set_option(asio::socket_base::reuse_address(true), ec);
  // Accepted sockets take TCP_NODELAY from here, a system call each the
  // fewer.
  acceptor.set_option(asio::ip::tcp::no_delay(true), ec);
  acceptor.bind(endpoint, ec);
  if (ec) throw fail(ec);
  acceptor.listen(settings.ListenBacklog > 0 ? settings.ListenBacklog : SystemListenBacklog(), ec);
  if (ec) throw fail(ec);
  return acceptor;
}

void BlockSigPipe() {
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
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
  if (core_) return;
  RaiseOpenFileLimit();
  BoundAllocatorCaching();
  auto core = std::make_unique<detail::TServerCore>(module_, settings_);
  core->Listener = std::make_shared<detail::TListener>(*core, OpenAcceptor(*core));
  const int port = core->Listener->Port();
  core->Listener->Accept();
  for (auto& loop : core->Ios) {
    io_threads_.emplace_back([io = loop.get()] {
      BlockSigPipe();
      MarkIoThread();
      io->run();
    });
  }
  // Its loop ends when the acceptor closes.
  listen_thread_ = std::thread([io = &core->ListenIo] {
    BlockSigPipe();
    io->run();
  });
  core_ = std::move(core);
  listener_closed_ = false;
  port_ = port;
}

void THttpServer::StopAccepting() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (core_) CloseListener();
}

void THttpServer::CloseListener() {
  if (std::exchange(listener_closed_, true)) return;
  std::promise<void> closed;
  auto& listener = *core_->Listener;
  asio::post(listener.Executor(), [&] {
    listener.Close();
    closed.set_value();
  });
  closed.get_future().wait();
  listen_thread_.join();
}

void THttpServer::Stop() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!core_) return;
  // No new connections, and no new request on those open: the ones that
  // wait for a request are closed, and the answer to a request already read
  // closes its connection. Those answers go out before the I/O ends, within
  // a bound: the workers run dry (an answer finished on a worker or put off
  // to one included), and the last bytes are written. Then the connections
  // go with the I/O.
  CloseListener();
  core_->Stopping.store(true, std::memory_order_release);
  core_->Idle.CloseAll();
  const auto deadline = std::chrono::steady_clock::now() + kStopAnswerTime;
  core_->Workers.Drain(deadline);
  while (core_->Answering.load(std::memory_order_acquire) > 0 &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  core_->Workers.Shutdown();
  core_->Departures.Stop();
  for (auto& loop : core_->Ios) loop->stop();
  for (auto& thread : io_threads_) thread.join();
  io_threads_.clear();
  core_.reset();
  port_ = 0;
}

bool THttpServer::Active() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return core_ != nullptr;
}

int THttpServer::Port() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return port_;
}

size_t THttpServer::OpenConnections() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return core_ ? core_->OpenConnections.load() : 0;
}

}  // namespace web
