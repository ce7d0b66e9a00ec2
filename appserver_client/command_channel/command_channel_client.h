#pragma once
// The HTTP command channel beside a DBX connection: a plain POST to the
// server's root on which a client asks the server to stop processing the
// commands of its callback channel. The request carries the callback id in
// the header "KavetChannelId" and the body "TerminateProcessing:<id>".
// Each command is one HTTP/1.1 exchange on a connection of its own, with 5 s
// to connect and 30 s for each of sending and answering.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/exceptions.h"

namespace kavet {

// The request failed (unreachable host, refused connection, or an answer
// with an error status).
RTL_DECLARE_EXCEPTION(ECommandChannelException, rtl::Exception);

struct TCommandResponse {
  std::string ResponseContent;  // the body of the answer
  int ResponseCode = 0;         // the HTTP status code
  std::string ResponseText;     // the HTTP status text
};

class ICommandChannelClient {
 public:
  virtual ~ICommandChannelClient() = default;
  // Raises ECommandChannelException when the request fails.
  virtual void ExecuteCommand(TCommandResponse& Response) = 0;
  virtual std::string GetCallbackId() const = 0;
  virtual void SetCallbackId(const std::string& Value) = 0;
};

class TCommandChannelClient : public ICommandChannelClient {
 public:
  static constexpr const char* kChannelIdHeader = "KavetChannelId";
  static constexpr const char* kContentType = "text/plain";

  TCommandChannelClient(std::string AHostName, int APortNo);
  ~TCommandChannelClient() override;

  void ExecuteCommand(TCommandResponse& Response) override;
  std::string GetCallbackId() const override { return FCallbackId; }
  // Stores the id and adds one "KavetChannelId" header line with it.
  void SetCallbackId(const std::string& Value) override;

  const std::string& HostName() const noexcept { return FHostName; }
  int PortNo() const noexcept { return FPortNo; }
  // The custom header lines, in the order they were added.
  const std::vector<std::pair<std::string, std::string>>& CustomHeaders() const noexcept {
    return FCustomHeaders;
  }

 private:
  std::string FHostName;
  int FPortNo;
  std::string FCallbackId;
  std::vector<std::pair<std::string, std::string>> FCustomHeaders;
};

}  // namespace kavet
