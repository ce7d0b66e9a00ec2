#include "tools/appserver-sim/sim_command_channel.h"

#include <httplib.h>

#include <chrono>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"

namespace appserver_sim {

namespace {

constexpr std::string_view kTerminatePrefix = "TerminateProcessing:";

}  // namespace

TSimCommandChannel::TSimCommandChannel(const std::string& Host, int Port, TKnownCallback Known)
    : server_(std::make_unique<httplib::Server>()), known_(std::move(Known)) {
  server_->Post("/", [this](const httplib::Request& request, httplib::Response& response) {
    TSimTerminateRequest record;
    record.ChannelIdHeader = request.get_header_value("KavetChannelId");
    record.Body = request.body;
    std::string_view body = request.body;
    if (body.substr(0, kTerminatePrefix.size()) != kTerminatePrefix) {
      record.Status = 400;
      response.set_content("Unknown command", "text/plain");
    } else {
      std::string id(body.substr(kTerminatePrefix.size()));
      record.Status = known_(id) ? 200 : 404;
      response.set_content(record.Status == 200 ? "OK" : "Unknown channel", "text/plain");
    }
    response.status = record.Status;
    std::lock_guard lock(lock_);
    requests_.push_back(std::move(record));
  });
  port_ =
      Port == 0 ? server_->bind_to_any_port(Host) : (server_->bind_to_port(Host, Port) ? Port : -1);
  if (port_ <= 0) {
    throw rtl::Exception(rtl::Format("The command channel cannot listen on %s:%d", Host, Port));
  }
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // A stop before the server runs would be lost and leave it serving.
  for (int i = 0; i < 5000 && !server_->is_running(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

TSimCommandChannel::~TSimCommandChannel() {
  server_->stop();
  if (thread_.joinable()) {
    thread_.join();
  }
}

std::vector<TSimTerminateRequest> TSimCommandChannel::Requests() const {
  std::lock_guard lock(lock_);
  return requests_;
}

}  // namespace appserver_sim
