/*
 * Runs the gateway's web module inside the test process behind a real HTTP server on loopback. The
 * constructor starts the server, so a test can connect as soon as the object exists. Send opens a
 * connection, writes the bytes FormatRequest builds and reads one answer.
 */
#include "tests/e2e/gateway_under_test.h"

#include <filesystem>

#include "gateway/counters/rest_service_perf_data.h"
#include "gateway/route_table/web_module_main.h"
#include "platform/json/json_parser.h"
#include "tests/gateway/request_handler/log_capture.h"
#include "tests/gateway/request_handler/test_processors.h"
#include "tests/platform/web/test_pki.h"

namespace kavet::e2e {

namespace {

// Made once for the test program and removed when it ends.
const web::test::TTestPki& Pki() {
  struct TPkiHolder {
    // The password holds a space and non-ASCII bytes, so opening the key exercises more than plain
    // ASCII.
    web::test::TTestPki Pki = web::test::MakeTestPki("key pass \xD0\x96 1");
    ~TPkiHolder() {
      std::error_code error;
      std::filesystem::remove_all(Pki.Dir, error);
    }
  };
  // Built at the first call, which only a TLS server or client makes; plain tests create no
  // certificates.
  static const TPkiHolder holder;
  return holder.Pki;
}

}  // namespace

TGatewayUnderTest::TGatewayUnderTest(bool Tls, size_t WorkerCount) : FTls(Tls) {
  testing_support::TLogCapture::Instance();  // no test writes a log file
  web::THttpServerSettings settings;
  settings.BindAddress = "127.0.0.1";
  // Port 0 lets the system choose; clients ask the started server for the actual number.
  settings.Port = 0;
  settings.WorkerCount = WorkerCount;
  settings.UseSSL = Tls;
  if (Tls) {
    settings.Tls = {Pki().CertFile, Pki().KeyFile, Pki().CaFile, Pki().Password};
  }
  FServer = std::make_unique<web::THttpServer>(
      std::make_shared<TWebModuleMain>(testing_support::SharedTestProcessorFactory()), settings);
  FServer->Start();
}

TGatewayUnderTest::~TGatewayUnderTest() { FServer->Stop(); }

std::unique_ptr<web::test::TTestConnection> TGatewayUnderTest::Connect() const {
  return FTls ? web::test::TTestConnection::Tls(Port(), Pki().CaFile)
              : web::test::TTestConnection::Plain(Port());
}

web::test::TRawResponse TGatewayUnderTest::Send(const TRequest& Request) const {
  auto connection = Connect();
  connection->Send(FormatRequest(Request));
  // An answer to HEAD has no body even if its headers give a length, so the reader must be told.
  return connection->ReadResponse(Request.Method == "HEAD");
}

std::string FormatRequest(const TRequest& Request) {
  std::string bytes = Request.Method + " " + Request.Target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  for (const auto& header : Request.Headers) {
    bytes += header.Name + ": " + header.Value + "\r\n";
  }
  // An empty POST sends "Content-Length: 0", a GET without a body no length at all. The caller's
  // headers go out unchanged, so a Content-Length among them would appear in addition to this one.
  if (!Request.Body.empty() || Request.Method == "POST" || Request.Method == "PUT") {
    bytes += "Content-Length: " + std::to_string(Request.Body.size()) + "\r\n";
  }
  return bytes + "\r\n" + Request.Body;
}

json::Value EnvelopeData(const web::test::TRawResponse& Response) {
  return json::Parse(Response.Body).At("data");
}

int CounterCount(TRestServicePerformanceCounters Counter) {
  // The count is not tied to one TGatewayUnderTest, so compare values taken before and after a
  // request.
  return GetRestServicePerfData().GetPerfDataAccumulator(Counter).Count();
}

}  // namespace kavet::e2e
