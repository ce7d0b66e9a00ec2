#pragma once
// A plain client for tests that must see the bytes on the wire: it sends
// exactly what it is given and reads answers without interpreting more than
// the status line, the headers and Content-Length.

#include <openssl/ssl.h>

#include <memory>
#include <string>
#include <string_view>

namespace web::test {

struct TRawResponse {
  int Status = 0;
  std::string Head;  // status line and headers, up to the blank line
  std::string Body;

  bool HasHeader(std::string_view name) const;
  std::string Header(std::string_view name) const;
};

class TTestConnection {
 public:
  // Connects to 127.0.0.1:port; waits at most a few seconds for the
  // connection and for any read, or `timeout_s` seconds when given.
  static std::unique_ptr<TTestConnection> Plain(int port, int timeout_s = 0);
  // TLS, verifying the server against `ca_file` and the address 127.0.0.1.
  // Raises std::runtime_error when the handshake fails.
  static std::unique_ptr<TTestConnection> Tls(int port, const std::string& ca_file);

  virtual ~TTestConnection();

  void Send(std::string_view bytes);
  // Sends without raising; false once the connection is gone.
  bool TrySend(std::string_view bytes);
  // Whether the server has closed the connection, waiting up to `wait_ms`
  // for it (anything it sent before closing is read and dropped).
  bool ClosedByServer(int wait_ms);
  // Whether bytes or the end of the connection have come, waiting up to
  // `wait_ms` for them; nothing is read (plain connections).
  bool HasInput(int wait_ms);
  // Reads one answer; a HEAD answer has no body whatever its Content-Length.
  TRawResponse ReadResponse(bool head_request = false);
  // Everything until the server closes the connection.
  std::string ReadToClose();
  // Closes with a reset instead of an orderly shutdown.
  void Abort();
  // Shuts the sending side only (a half-close): answers can still be read.
  void ShutdownSend();
  // This end's port: the server's side of the connection is the socket whose
  // peer it is.
  int LocalPort() const;

  // TLS only: the certificates the server sent, and the protocol version.
  virtual int PeerChainLength() const { return 0; }
  virtual int ProtocolVersion() const { return 0; }

 protected:
  explicit TTestConnection(int fd) : fd_(fd) {}
  virtual long Write(const char* data, size_t size);
  virtual long Read(char* data, size_t size);

  int fd_;

 private:
  std::string buffered_;
  bool Fill();
};

}  // namespace web::test
