/*
 * A blocking loopback client for the server tests, over plain TCP or TLS. Sending and receiving go
 * through the virtual Write and Read, so the two kinds of connection share the response parsing.
 * Received bytes collect in buffered_, and what lies beyond one response stays there for the next
 * ReadResponse. The base class owns the socket, and the TLS class owns only its OpenSSL objects.
 */
#include "tests/platform/web/test_connection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "platform/rtl/unicode.h"
#include "tests/support/sanitized_build.h"

namespace web::test {

namespace {

// Returns a connected socket that the caller must close. A timeout of zero or less selects the
// default.
int Connect(int port, int timeout_s = 0) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  // A sanitized gateway beside other tests can take longer than five
  // seconds over a body of a few megabytes.
  if (timeout_s <= 0) timeout_s = test_support::kSanitized ? 20 : 5;
  timeval timeout{timeout_s, 0};
  // With these limits a silent server makes a blocking call fail, so a test ends with an error and
  // does not hang.
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    throw std::runtime_error("connect failed");
  }
  return fd;
}

class TPlainConnection final : public TTestConnection {
 public:
  explicit TPlainConnection(int fd) : TTestConnection(fd) {}
};

class TTlsConnection final : public TTestConnection {
 public:
  TTlsConnection(int fd, const std::string& ca_file) : TTestConnection(fd) {
    ctx_ = SSL_CTX_new(TLS_client_method());
    SSL_CTX_load_verify_locations(ctx_, ca_file.c_str(), nullptr);
    SSL_CTX_set_verify(ctx_, SSL_VERIFY_PEER, nullptr);
    ssl_ = SSL_new(ctx_);
    // Chaining to the given root is not enough: the certificate must also name the loopback
    // address the client connects to.
    X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl_), "127.0.0.1");
    SSL_set_fd(ssl_, fd);
    if (SSL_connect(ssl_) != 1) {
      char reason[256];
      ERR_error_string_n(ERR_get_error(), reason, sizeof reason);
      // The destructor of a class does not run when its constructor throws, so the OpenSSL objects
      // are freed by hand. The base is already built, and its destructor closes the socket.
      Release();
      throw std::runtime_error(std::string("TLS handshake failed: ") + reason);
    }
  }
  ~TTlsConnection() override { Release(); }

  int PeerChainLength() const override {
    STACK_OF(X509)* chain = SSL_get_peer_cert_chain(ssl_);
    return chain ? sk_X509_num(chain) : 0;
  }
  int ProtocolVersion() const override { return SSL_version(ssl_); }

 protected:
  long Write(const char* data, size_t size) override {
    return SSL_write(ssl_, data, static_cast<int>(size));
  }
  long Read(char* data, size_t size) override {
    return SSL_read(ssl_, data, static_cast<int>(size));
  }

 private:
  // Nulling both pointers makes a repeated call harmless. The socket stays open, because
  // SSL_set_fd does not hand over its ownership.
  void Release() {
    if (ssl_) SSL_free(ssl_);
    if (ctx_) SSL_CTX_free(ctx_);
    ssl_ = nullptr;
    ctx_ = nullptr;
  }

  SSL_CTX* ctx_ = nullptr;
  SSL* ssl_ = nullptr;
};

}  // namespace

// The line break before the name and the colon after it make the whole name match: "Length" is not
// found inside "Content-Length".
bool TRawResponse::HasHeader(std::string_view name) const {
  std::string lower_head = rtl::AsciiLowerCase(Head);
  return lower_head.find("\r\n" + rtl::AsciiLowerCase(name) + ":") != std::string::npos;
}

std::string TRawResponse::Header(std::string_view name) const {
  std::string lower_head = rtl::AsciiLowerCase(Head);
  size_t pos = lower_head.find("\r\n" + rtl::AsciiLowerCase(name) + ":");
  if (pos == std::string::npos) return {};
  // Three stands for the line break and the colon. Lowering ASCII letters keeps the length, so a
  // position found in the lowered copy also fits Head.
  size_t start = pos + 3 + name.size();
  // Head ends without a line break, so for the last header this is npos and substr takes all that
  // remains.
  size_t end = Head.find("\r\n", start);
  return std::string(rtl::Trim(std::string_view(Head).substr(start, end - start)));
}

std::unique_ptr<TTestConnection> TTestConnection::Plain(int port, int timeout_s) {
  return std::make_unique<TPlainConnection>(Connect(port, timeout_s));
}

std::unique_ptr<TTestConnection> TTestConnection::Tls(int port, const std::string& ca_file) {
  return std::make_unique<TTlsConnection>(Connect(port), ca_file);
}

TTestConnection::~TTestConnection() {
  if (fd_ >= 0) ::close(fd_);
}

long TTestConnection::Write(const char* data, size_t size) {
  // MSG_NOSIGNAL turns a write to a closed connection into an error return, where SIGPIPE would
  // end the test program.
  return ::send(fd_, data, size, MSG_NOSIGNAL);
}

long TTestConnection::Read(char* data, size_t size) { return ::recv(fd_, data, size, 0); }

void TTestConnection::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    long sent = Write(bytes.data(), bytes.size());
    if (sent <= 0) throw std::runtime_error("send failed");
    bytes.remove_prefix(static_cast<size_t>(sent));
  }
}

// Like Send, but reports failure as false. Part of the bytes may have gone out by then.
bool TTestConnection::TrySend(std::string_view bytes) {
  while (!bytes.empty()) {
    long sent = Write(bytes.data(), bytes.size());
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(sent));
  }
  return true;
}

// Reads and discards input until the connection ends. The wait starts anew after each chunk, so it
// limits silence, not the total time.
bool TTestConnection::ClosedByServer(int wait_ms) {
  for (;;) {
    pollfd ready{fd_, POLLIN, 0};
    if (::poll(&ready, 1, wait_ms) <= 0) return false;
    char chunk[4096];
    long got = Read(chunk, sizeof chunk);
    if (got <= 0) return true;
  }
}

bool TTestConnection::HasInput(int wait_ms) {
  // Bytes already taken off the socket would not wake poll, so the buffer is asked first.
  if (!buffered_.empty()) return true;
  pollfd ready{fd_, POLLIN, 0};
  return ::poll(&ready, 1, wait_ms) > 0;
}

// Adds the result of one Read to the buffer. False covers a closed connection, an error and a
// timeout alike.
bool TTestConnection::Fill() {
  char chunk[16384];
  long got = Read(chunk, sizeof chunk);
  if (got <= 0) return false;
  buffered_.append(chunk, static_cast<size_t>(got));
  return true;
}

// Takes exactly one response off the buffer, reading more as needed. Pass true after a HEAD
// request: its answer may state a length, but no body follows.
TRawResponse TTestConnection::ReadResponse(bool head_request) {
  size_t end;
  while ((end = buffered_.find("\r\n\r\n")) == std::string::npos) {
    if (!Fill()) {
      const bool timed_out = errno == EAGAIN || errno == EWOULDBLOCK;
      throw std::runtime_error(std::string(timed_out ? "no answer within the receive timeout: "
                                                     : "connection ended before an answer: ") +
                               buffered_);
    }
  }
  TRawResponse response;
  response.Head = buffered_.substr(0, end);
  buffered_.erase(0, end + 4);
  // In "HTTP/1.1 200 OK" the first space is at 8, so atoi starts at 9 and stops after 200.
  response.Status = std::atoi(response.Head.c_str() + response.Head.find(' ') + 1);
  // A missing Content-Length gives an empty string, hence length 0 and an empty Body.
  size_t length =
      head_request ? 0 : std::strtoul(response.Header("Content-Length").c_str(), nullptr, 10);
  while (buffered_.size() < length) {
    if (!Fill()) throw std::runtime_error("connection ended inside a body");
  }
  response.Body = buffered_.substr(0, length);
  buffered_.erase(0, length);
  return response;
}

// Returns what was left in the buffer plus all that still arrives, and leaves the buffer empty. A
// receive timeout ends the loop too.
std::string TTestConnection::ReadToClose() {
  while (Fill()) {
  }
  return std::exchange(buffered_, std::string());
}

void TTestConnection::Abort() {
  // Lingering for zero seconds makes close reset the connection at once, without the orderly
  // shutdown.
  linger hard{1, 0};
  setsockopt(fd_, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
  ::close(fd_);
  // Keeps the destructor from closing a descriptor number that may by then belong to another
  // socket.
  fd_ = -1;
}

// Ends only the sending side, so the server sees the end of input while its answer can still be
// read.
void TTestConnection::ShutdownSend() { ::shutdown(fd_, SHUT_WR); }

int TTestConnection::LocalPort() const {
  sockaddr_in addr{};
  socklen_t length = sizeof addr;
  if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &length) != 0) return 0;
  return ntohs(addr.sin_port);
}

}  // namespace web::test
