/*
 * Runs the server with TLS switched on and talks to it through a client that verifies the
 * certificate chain. One set of certificate files is made for the whole suite and removed after
 * it, while each test builds its own server from settings that point at those files. One test
 * covers serving, including a plain client on the TLS port; the other goes through file and
 * password combinations that must make Start throw.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/web/http_server.h"
#include "tests/platform/web/test_connection.h"
#include "tests/platform/web/test_pki.h"
#include "tests/platform/web/test_site.h"

namespace web::test {
namespace {

class HttpsServerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { pki_ = MakeTestPki("s3cret pass"); }
  static void TearDownTestSuite() { std::filesystem::remove_all(pki_.Dir); }

  static THttpServerSettings TlsSettings() {
    THttpServerSettings settings = TTestSite::LoopbackSettings();
    settings.UseSSL = true;
    settings.Tls = {pki_.CertFile, pki_.KeyFile, pki_.CaFile, pki_.Password};
    return settings;
  }

  // Static because the suite's setup runs before a fixture object exists. Tests only read it, so
  // they can share it in whatever order they run.
  static TTestPki pki_;
  TTestSite site_;
};

TTestPki HttpsServerTest::pki_;

TEST_F(HttpsServerTest, ServesOverTlsWithTheRootCertificateInTheChain) {
  THttpServer server(site_.Module(), TlsSettings());
  server.Start();

  auto connection = TTestConnection::Tls(server.Port(), pki_.CaFile);
  // On the client side OpenSSL counts the peer's own certificate as part of this chain.
  EXPECT_EQ(connection->PeerChainLength(), 2);  // the server's certificate and the root
  EXPECT_GE(connection->ProtocolVersion(), TLS1_2_VERSION);
  for (int i = 0; i < 2; ++i) {  // keep-alive over TLS
    connection->Send("GET /echo?a=1 HTTP/1.1\r\nHost: x\r\n\r\n");
    TRawResponse response = connection->ReadResponse();
    EXPECT_EQ(response.Status, 200);
    EXPECT_EQ(response.Header("Content-Type"), "application/json");
  }
  EXPECT_EQ(site_.Requests().back().QueryFields(), (TNameValueList{{"a", "1"}}));

  // Plain HTTP on the TLS port is dropped without harm.
  auto plain = TTestConnection::Plain(server.Port());
  plain->Send("GET /echo HTTP/1.1\r\nHost: x\r\n\r\n");
  // The result is ignored, since only the end of this connection matters here. The TLS handshake
  // that follows shows that the server still serves.
  plain->ReadToClose();
  connection = TTestConnection::Tls(server.Port(), pki_.CaFile);
  connection->Send("GET /throws HTTP/1.1\r\nHost: x\r\n\r\n");
  EXPECT_EQ(connection->ReadResponse().Status, 500);
}

TEST_F(HttpsServerTest, StartFailsClearlyWhenTheFilesOrThePasswordDoNotWork) {
  struct Case {
    const char* name;
    TTlsFiles files;
    // Text that the error message must contain: the file at fault, or the TLS library's own words
    // for a mismatched pair. The last case gets its mismatch by offering the root certificate
    // together with the server's key.
    const char* reason;
  } cases[] = {
      {"wrong password", {pki_.CertFile, pki_.KeyFile, pki_.CaFile, "wrong"}, pki_.KeyFile.c_str()},
      {"no password", {pki_.CertFile, pki_.KeyFile, pki_.CaFile, ""}, pki_.KeyFile.c_str()},
      {"missing certificate",
       {pki_.Dir + "/none.pem", pki_.KeyFile, pki_.CaFile, pki_.Password},
       "none.pem"},
      {"missing root certificate",
       {pki_.CertFile, pki_.KeyFile, pki_.Dir + "/no-root.pem", pki_.Password},
       "no-root.pem"},
      {"key of another certificate",
       {pki_.CaFile, pki_.KeyFile, "", pki_.Password},
       "key values mismatch"},
  };
  for (const auto& c : cases) {
    THttpServerSettings settings = TlsSettings();
    settings.Tls = c.files;
    THttpServer server(site_.Module(), settings);
    try {
      server.Start();
      // Does not leave the test, so the Active check below and the remaining cases still run.
      ADD_FAILURE() << c.name << ": started";
    } catch (const EWebServerError& e) {
      EXPECT_NE(e.Message().find(c.reason), std::string::npos) << c.name << ": " << e.Message();
    }
    EXPECT_FALSE(server.Active()) << c.name;
  }
}

}  // namespace
}  // namespace web::test
