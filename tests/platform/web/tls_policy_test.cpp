// What a TLS client may agree with the server: TLS 1.2 only with forward
// secrecy and authenticated encryption (ECDHE with AES-GCM or
// ChaCha20-Poly1305), TLS 1.3 with its own suites, and the server's order of
// preference. Each case is a real handshake of an OpenSSL client limited to
// the versions and suites it names.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/web/http_server.h"
#include "tests/platform/web/test_pki.h"
#include "tests/platform/web/test_site.h"

namespace web::test {
namespace {

struct TOffer {
  int max_version = TLS1_3_VERSION;
  // TLS 1.2 suites offered, in the client's order of preference.
  const char* tls12_ciphers = "DEFAULT";
};

// The suite the server agreed to, or "" when the handshake failed.
std::string Handshake(int port, const TOffer& offer) {
  std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> ctx(SSL_CTX_new(TLS_client_method()),
                                                        &SSL_CTX_free);
  SSL_CTX_set_min_proto_version(ctx.get(), TLS1_2_VERSION);
  SSL_CTX_set_max_proto_version(ctx.get(), offer.max_version);
  // Level 0: the client itself would offer anything, so that only the
  // server's policy decides.
  SSL_CTX_set_security_level(ctx.get(), 0);
  if (SSL_CTX_set_cipher_list(ctx.get(), offer.tls12_ciphers) != 1) return "bad offer";
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  timeval timeout{5, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return "no connection";
  }
  std::unique_ptr<SSL, decltype(&SSL_free)> ssl(SSL_new(ctx.get()), &SSL_free);
  SSL_set_fd(ssl.get(), fd);
  std::string agreed;
  if (SSL_connect(ssl.get()) == 1) agreed = SSL_get_cipher_name(ssl.get());
  ERR_clear_error();
  ::close(fd);
  return agreed;
}

class TlsPolicyTest : public ::testing::TestWithParam<TTestKeyType> {
 protected:
  void SetUp() override {
    pki_ = MakeTestPki("pass", GetParam());
    THttpServerSettings settings = TTestSite::LoopbackSettings();
    settings.UseSSL = true;
    settings.Tls = {pki_.CertFile, pki_.KeyFile, pki_.CaFile, pki_.Password};
    server_ = std::make_unique<THttpServer>(site_.Module(), settings);
    server_->Start();
  }
  void TearDown() override {
    server_.reset();
    std::filesystem::remove_all(pki_.Dir);
  }

  // The key's name in the suite names.
  static std::string Auth() { return GetParam() == TTestKeyType::Rsa ? "RSA" : "ECDSA"; }

  TTestPki pki_;
  TTestSite site_;
  std::unique_ptr<THttpServer> server_;
};

TEST_P(TlsPolicyTest, OnlyForwardSecretAuthenticatedSuitesAreAgreed) {
  const std::string gcm128 = "ECDHE-" + Auth() + "-AES128-GCM-SHA256";
  const std::string gcm256 = "ECDHE-" + Auth() + "-AES256-GCM-SHA384";
  const std::string chacha = "ECDHE-" + Auth() + "-CHACHA20-POLY1305";
  struct Case {
    const char* name;
    std::string ciphers;
    std::string agreed;  // "" when refused
  } cases[] = {
      // RSA key exchange (no forward secrecy), with CBC and with GCM.
      {"RSA key exchange",
       "AES128-SHA:AES256-SHA:AES128-SHA256:AES128-GCM-SHA256:AES256-GCM-SHA384", ""},
      {"ECDHE with CBC and SHA-1",
       "ECDHE-" + Auth() + "-AES128-SHA:ECDHE-" + Auth() + "-AES256-SHA", ""},
      {"ECDHE with CBC and SHA-2", "ECDHE-" + Auth() + "-AES128-SHA256", ""},
      {"finite-field DHE", "DHE-RSA-AES128-GCM-SHA256", ""},
      {"ECDHE with AES-128-GCM", gcm128, gcm128},
      {"ECDHE with ChaCha20-Poly1305", chacha, chacha},
      // The client prefers the weaker suite; the server's order wins.
      {"the server's order", gcm128 + ":" + gcm256, gcm256},
      {"RSA key exchange offered first", "AES256-GCM-SHA384:" + gcm128, gcm128},
  };
  for (const auto& c : cases) {
    TOffer offer;
    offer.max_version = TLS1_2_VERSION;
    offer.tls12_ciphers = c.ciphers.c_str();
    EXPECT_EQ(Handshake(server_->Port(), offer), c.agreed) << c.name;
  }
  // TLS 1.3 with the client's defaults.
  EXPECT_EQ(Handshake(server_->Port(), {}).rfind("TLS_", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(KeyTypes, TlsPolicyTest,
                         ::testing::Values(TTestKeyType::Rsa, TTestKeyType::Ec),
                         [](const auto& info) {
                           return info.param == TTestKeyType::Rsa ? "Rsa" : "Ec";
                         });

}  // namespace
}  // namespace web::test
