#pragma once
// The gateway's web module served by the HTTP(S) bridge on an ephemeral
// loopback port, with the test processors behind the processor factory, and
// a client that sends exactly the bytes of one request and reads the answer
// as it arrives on the wire.

#include <memory>
#include <string>

#include "gateway/counters/rest_service_performance_counters.h"
#include "platform/json/json_value.h"
#include "platform/web/http_server.h"
#include "platform/web/name_value.h"
#include "tests/platform/web/test_connection.h"

namespace kavet::e2e {

// What the routing tests send and expect most often.
inline const std::string kBadRequest =
    R"({"result":"error","data":{"code":1,"message":"Bad Request!"}})";
inline const web::TNameValue kAppId{"appId", "7"};
inline const web::TNameValue kJson{"Content-Type", "application/json"};

struct TRequest {
  std::string Method;
  std::string Target;
  web::TNameValueList Headers;
  std::string Body = {};
};

class TGatewayUnderTest {
 public:
  // HTTPS with a certificate and a password-protected key made for the run.
  explicit TGatewayUnderTest(bool Tls, size_t WorkerCount = 8);
  ~TGatewayUnderTest();

  int Port() const { return FServer->Port(); }
  std::unique_ptr<web::test::TTestConnection> Connect() const;
  // One request on a connection of its own.
  web::test::TRawResponse Send(const TRequest& Request) const;

 private:
  bool FTls;
  std::unique_ptr<web::THttpServer> FServer;
};

// The request's bytes, with Host and Content-Length.
std::string FormatRequest(const TRequest& Request);

// The "data" of an answer's envelope.
json::Value EnvelopeData(const web::test::TRawResponse& Response);

// How many requests the route counter has taken so far.
int CounterCount(TRestServicePerformanceCounters Counter);

}  // namespace kavet::e2e
