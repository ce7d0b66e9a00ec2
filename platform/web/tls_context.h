#pragma once
// Server-side TLS set-up: the certificate, the root-certificate file sent as
// the rest of the chain, and a private key that may be protected by a
// password. Clients are never asked for a certificate. TLS 1.2 is the oldest
// version offered, with ECDHE key exchange and AEAD ciphers only; TLS 1.3 with
// OpenSSL's default suites; the server's order of preference wins.

#include <openssl/ssl.h>

#include <string>

namespace web {

struct TTlsFiles {
  std::string CertFile;
  std::string KeyFile;
  // Optional: certificates sent after the server's own.
  std::string RootCertFile;
  std::string KeyPassword;
};

// Configures `ctx`; returns false with a readable reason in `error`.
bool ConfigureTlsContext(SSL_CTX& ctx, const TTlsFiles& files, std::string& error);

}  // namespace web
