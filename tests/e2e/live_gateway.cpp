/*
 * Runs the gateway program against a simulator in the test's own process and turns recorded server
 * calls into text that tests compare. The constructor links the two through a configuration file
 * in a temporary folder. Each request then goes over a fresh socket to the port found at start,
 * and a stored mark in the simulator's log separates a step's calls from earlier ones.
 */
#include "tests/e2e/live_gateway.h"

#include <signal.h>
#include <strings.h>

#include <gtest/gtest.h>

#include "platform/dbx/dbx_value.h"

namespace kavet::e2e {

namespace {

// Header names are compared without regard to case, as HTTP does, so a caller's "appid" also
// suppresses the default one.
bool Names(const THeaderList& Headers, const char* Name) {
  for (const auto& [name, value] : Headers) {
    if (strcasecmp(name.c_str(), Name) == 0) return true;
  }
  return false;
}

}  // namespace

TLiveGateway::TLiveGateway(TLiveGatewayOptions Options) {
  // The simulator starts first because its port goes into the configuration the gateway is
  // launched with.
  simulator_.Start();
  const auto config = folder_.Path / "RestServerConfig.xml";
  WriteConfiguration(config, {.CommandPort = simulator_.Port(),
                              .AuthMode = Options.AuthMode,
                              .Databases = Options.Databases,
                              .SysLogFile = Options.SysLogFile});
  gateway_ = std::make_unique<TGatewayProcess>(
      std::vector<std::string>{"run", "--config", config.string()}, std::move(Options.Env));
  port_ = StartedPort(*gateway_, "HTTP");
  EXPECT_GT(port_, 0) << gateway_->Stderr();
}

TLiveGateway::~TLiveGateway() {
  // The gateway goes before the simulator, so it never outlives the server it calls.
  gateway_.reset();
  simulator_.Stop();
}

web::test::TRawResponse TLiveGateway::Send(const std::string& Method, const std::string& Target,
                                           const std::string& Body, const THeaderList& Headers) {
  std::string request = Method + " " + Target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  if (!Names(Headers, "appId")) request += std::string("appId: ") + kPortalAppId + "\r\n";
  if (!Body.empty() && !Names(Headers, "Content-Type")) {
    request += "Content-Type: application/json\r\n";
  }
  for (const auto& [name, value] : Headers) request += name + ": " + value + "\r\n";
  // The length counts bytes, not characters, and is sent as 0 for an empty body.
  request += "Content-Length: " + std::to_string(Body.size()) + "\r\n\r\n" + Body;
  auto connection = web::test::TTestConnection::Plain(port_);
  connection->Send(request);
  // An answer to HEAD has no body even when its headers give a length, so the reader must be told.
  web::test::TRawResponse response = connection->ReadResponse(Method == "HEAD");
  gateway_->ReadAvailable();
  return response;
}

// The mark is a count of calls; until it is first set it is 0, and the login calls are included.
void TLiveGateway::MarkCalls() { mark_ = simulator_.CallLog().Count(); }

std::vector<std::string> TLiveGateway::CallsSinceMark() {
  std::vector<std::string> lines;
  for (const appserver_sim::TSimCallRecord& call : simulator_.CallLog().CallsSince(mark_)) {
    lines.push_back(CallLine(call));
  }
  return lines;
}

int TLiveGateway::Stop() {
  gateway_->Signal(SIGTERM);
  return gateway_->Wait();
}

const std::string& TLiveGateway::GatewayStderr() {
  gateway_->ReadAvailable();
  return gateway_->Stderr();
}

std::string CallLine(const appserver_sim::TSimCallRecord& Call) {
  std::string line = Call.CommandText + "(";
  for (size_t i = 0; i < Call.Params.size(); ++i) {
    if (i > 0) line += ", ";
    const std::string type = Call.TypeName(i);
    line += type;
    switch (Call.Params[i].GetDataType()) {
      case dbx::TDBXDataType::Null:
        // The type name already reads "null", so no value follows.
        break;
      case dbx::TDBXDataType::String:
      case dbx::TDBXDataType::JSONValue:
        line += " \"" + Call.Text(i) + "\"";
        break;
      case dbx::TDBXDataType::Stream:
        line += " " + std::to_string(Call.Text(i).size()) + " bytes";
        break;
      default:
        line += " " + Call.Text(i);
    }
  }
  return line + ")";
}

}  // namespace kavet::e2e
