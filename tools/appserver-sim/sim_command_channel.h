#pragma once
// The simulator's HTTP command channel: a POST to "/" with the body
// "TerminateProcessing:<callback id>" and the header "KavetChannelId". It
// answers 200 for a callback id that a tunnel holds, 404 for another id,
// 400 for any other body, and records every such request. Other methods and
// paths answer 404 and are not recorded; a malformed request answers 400.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace appserver_sim {

// One request that arrived on the command channel.
struct TSimTerminateRequest {
  std::string ChannelIdHeader;  // "KavetChannelId" ("" when missing)
  std::string Body;
  int Status = 0;  // what the simulator answered
};

class TSimCommandChannel {
 public:
  using TKnownCallback = std::function<bool(const std::string& CallbackId)>;

  // Binds at once (port 0: a free port); raises rtl::Exception when it
  // cannot. Serves on a thread of its own until destroyed.
  TSimCommandChannel(const std::string& Host, int Port, TKnownCallback Known);
  ~TSimCommandChannel();

  int Port() const noexcept { return port_; }
  std::vector<TSimTerminateRequest> Requests() const;

 private:
  struct TServer;
  class TSession;
  // The answer to one request, recorded when it is a command.
  int Answer(const std::string& Method, const std::string& Target,
             const std::string& ChannelIdHeader, const std::string& Body, std::string& Text);

  std::unique_ptr<TServer> server_;
  std::thread thread_;
  int port_ = 0;
  TKnownCallback known_;
  mutable std::mutex lock_;
  std::vector<TSimTerminateRequest> requests_;
};

}  // namespace appserver_sim
