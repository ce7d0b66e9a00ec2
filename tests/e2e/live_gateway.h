#pragma once
// The gateway as it runs in production, for end-to-end tests of its routes:
// the application-server simulator (in this process, on a loopback port,
// over a fresh copy of its demo data) and the WebGatewayService program on
// a configuration written for it, talked to over real sockets. The
// simulator's record of the server calls reads as one line per call.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/gateway_process.h"
#include "tests/platform/web/test_connection.h"
#include "tools/appserver-sim/app_server_simulator.h"
#include "tools/appserver-sim/sim_call_log.h"

namespace kavet::e2e {

// The portal's application id: the requests of the portal carry it.
inline constexpr const char* kPortalAppId = "C7BB409E-051D-46AB-A5E2-669543923E5B";

// The salary date's server method, which tests hold or slow down, and the
// portal's request for it, as a client sends it.
inline constexpr const char* kSalaryDate = "TKavetServerMethods.GetKavetSalaryDate";
inline std::string SalaryDateRequest() {
  return std::string("GET /salarydate?dbAlias=1 HTTP/1.1\r\nHost: 127.0.0.1\r\nappId: ") +
         kPortalAppId + "\r\n\r\n";
}

struct TLiveGatewayOptions {
  // Database 1 runs in the standard mode, database 2 in the portal's.
  std::vector<int> Databases = {1, 2};
  int AuthMode = 2;
  // Extra environment of the gateway ("NAME=value").
  std::vector<std::string> Env;
  // The gateway's log file; none when empty.
  std::string SysLogFile;
};

using THeaderList = std::vector<std::pair<std::string, std::string>>;

class TLiveGateway {
 public:
  // Starts both; a failure to start is a test failure (Port() is 0 then).
  explicit TLiveGateway(TLiveGatewayOptions Options = {});
  ~TLiveGateway();
  TLiveGateway(const TLiveGateway&) = delete;
  TLiveGateway& operator=(const TLiveGateway&) = delete;

  int Port() const { return port_; }
  appserver_sim::TAppServerSimulator& Simulator() { return simulator_; }

  // One request on a connection of its own. The portal's appId is sent
  // unless Headers name an appId; a body goes with Content-Type
  // application/json unless Headers name a Content-Type.
  web::test::TRawResponse Send(const std::string& Method, const std::string& Target,
                               const std::string& Body = "", const THeaderList& Headers = {});

  // The calls the simulator takes from now on...
  void MarkCalls();
  // ...one line each: "Class.Method(int32 1, string \"text\", null)".
  std::vector<std::string> CallsSinceMark();

  // SIGTERM to the gateway; its exit status.
  int Stop();
  // What the gateway wrote on standard error so far.
  const std::string& GatewayStderr();
  // The gateway's process, to read its descriptors and memory in /proc.
  pid_t GatewayPid() const { return gateway_->Pid(); }

 private:
  appserver_sim::TAppServerSimulator simulator_;
  TTempFolder folder_;
  std::unique_ptr<TGatewayProcess> gateway_;
  int port_ = 0;
  size_t mark_ = 0;
};

// A call as one line: the command text and each parameter as its type name
// and value (strings and JSON quoted as they came, a stream as its length).
std::string CallLine(const appserver_sim::TSimCallRecord& Call);

}  // namespace kavet::e2e
