#pragma once
// The simulator's HTTP command channel: a POST to "/" with the body
// "TerminateProcessing:<callback id>" and the header "KavetChannelId". It
// answers 200 for a callback id that a tunnel holds, 404 for another id,
// 400 for any other body, and records such requests: the last ones only (the
// capacity), so that a channel posted to for days does not grow. Other
// methods and paths answer 404 and are not recorded; a malformed request
// answers 400.

#include <cstddef>
#include <deque>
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

  // The requests kept unless the owner says otherwise: with bodies of up to
  // 64 KiB, at most about 6 MiB.
  static constexpr std::size_t kDefaultCapacity = 100;

  // Binds at once (port 0: a free port); raises rtl::Exception when it
  // cannot. Serves on a thread of its own until destroyed. Keeps the last
  // Capacity requests (none for 0).
  TSimCommandChannel(const std::string& Host, int Port, TKnownCallback Known,
                     std::size_t Capacity = kDefaultCapacity);
  ~TSimCommandChannel();

  int Port() const noexcept { return port_; }
  // The requests kept, oldest first.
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
  const std::size_t capacity_;
  mutable std::mutex lock_;
  std::deque<TSimTerminateRequest> requests_;
};

}  // namespace appserver_sim
