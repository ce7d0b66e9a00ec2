#include "appserver_client/command_channel/command_channel_client.h"

#include <httplib.h>

#include "platform/rtl/format.h"

namespace kavet {

namespace {

constexpr time_t kConnectTimeoutSeconds = 5;
constexpr time_t kReadTimeoutSeconds = 30;

}  // namespace

struct TCommandChannelClient::THttpClient {
  THttpClient(const std::string& host, int port) : client(host, port) {
    client.set_connection_timeout(kConnectTimeoutSeconds, 0);
    client.set_read_timeout(kReadTimeoutSeconds, 0);
    client.set_write_timeout(kReadTimeoutSeconds, 0);
  }
  httplib::Client client;
};

TCommandChannelClient::TCommandChannelClient(std::string AHostName, int APortNo)
    : FHostName(std::move(AHostName)),
      FPortNo(APortNo),
      FHttpClient(std::make_unique<THttpClient>(FHostName, FPortNo)) {}

TCommandChannelClient::~TCommandChannelClient() = default;

void TCommandChannelClient::SetCallbackId(const std::string& Value) {
  FCallbackId = Value;
  FCustomHeaders.emplace_back(kChannelIdHeader, Value);
}

void TCommandChannelClient::ExecuteCommand(TCommandResponse& Response) {
  std::string body = rtl::Format("%s:%s", "TerminateProcessing", FCallbackId);
  httplib::Headers headers;
  for (const auto& [name, value] : FCustomHeaders) {
    headers.emplace(name, value);
  }
  httplib::Result result = FHttpClient->client.Post("/", headers, body, kContentType);
  if (!result) {
    throw ECommandChannelException(rtl::Format("Command channel http://%s:%d: %s", FHostName,
                                               FPortNo, httplib::to_string(result.error())));
  }
  if (result->status >= 400) {
    throw ECommandChannelException(rtl::Format("Command channel http://%s:%d: HTTP/1.1 %d %s",
                                               FHostName, FPortNo, result->status, result->reason));
  }
  Response.ResponseContent = result->body;
  Response.ResponseCode = result->status;
  Response.ResponseText = result->reason;
}

}  // namespace kavet
