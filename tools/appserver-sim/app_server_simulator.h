#pragma once
// The application-server simulator: the server end of the wire protocol
// (handshake with an optional "PC1DynamicKey" filter, calls, the callback
// tunnel) over the dispatch table of server methods, its SQLite store, the
// HTTP command channel, a record of every call, and failures on demand.
//
// Tests run it in process; apps/appserver-sim runs it as a program.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/dbx/dbx_server.h"
#include "tools/appserver-sim/sim_call_log.h"
#include "tools/appserver-sim/sim_command_channel.h"
#include "tools/appserver-sim/sim_faults.h"
#include "tools/appserver-sim/sim_method_table.h"
#include "tools/appserver-sim/sim_store.h"

namespace appserver_sim {

struct TSimOptions {
  std::string Host = "127.0.0.1";
  std::uint16_t Port = 0;       // 0: a free port
  std::string DbFile;           // empty: a fresh in-memory store with the demo data
  int CommandChannelPort = -1;  // -1: no command channel; 0: a free port
  bool RequireFilter = false;   // every connection must take "PC1DynamicKey"
  // The calls the call log keeps: the last ones, this many.
  std::size_t CallLogSize = TSimCallLog::kDefaultCapacity;
  // The command channel's requests it keeps: the last ones, this many.
  std::size_t CommandLogSize = TSimCommandChannel::kDefaultCapacity;
};

class TAppServerSimulator {
 public:
  using THandler = std::function<void(dbx::TServerCall& Call)>;

  explicit TAppServerSimulator(TSimOptions Options = {});
  ~TAppServerSimulator();
  TAppServerSimulator(const TAppServerSimulator&) = delete;
  TAppServerSimulator& operator=(const TAppServerSimulator&) = delete;

  // Opens the store and starts listening. Raises when a port cannot be
  // bound or the store cannot be opened.
  void Start();
  // Ends every session (a waiting delay is cut short) and stops listening.
  void Stop();

  std::uint16_t Port() const;
  // 0 when there is no command channel.
  int CommandChannelPort() const;

  TSimStore& Store();
  TSimFaults& Faults() noexcept { return faults_; }
  TSimCallLog& CallLog() noexcept { return call_log_; }

  // Answers a command text ("Class.Method") with this handler from now on,
  // in place of the table's entry (an empty handler restores it).
  void SetMethod(const std::string& CommandText, THandler Handler);

  // The callback tunnels.
  std::vector<std::string> CallbackIds() const;
  bool WaitForCallback(const std::string& CallbackId, std::chrono::milliseconds Timeout);
  // The server closes the tunnel that holds the id; false when none does.
  bool DropCallbackTunnel(const std::string& CallbackId,
                          const std::string& Reason = "closed by the simulator");
  // The client's answer to a notification.
  json::Value Notify(const std::string& CallbackId, const json::Value& Arg);
  // Live connections, command and tunnel alike.
  std::size_t SessionCount() const;

  std::vector<TSimTerminateRequest> TerminateRequests() const;

 private:
  void Dispatch(dbx::TServerCall& Call);
  THandler FindHandler(const std::string& CommandText);
  // Sleeps, unless Stop comes first.
  void Delay(std::chrono::milliseconds Time);

  TSimOptions options_;
  std::unique_ptr<TSimStore> store_;
  TSimFaults faults_;
  TSimCallLog call_log_;
  std::map<std::string, TSimHandler> table_;
  std::unique_ptr<dbx::TDBXServer> server_;
  std::unique_ptr<TSimCommandChannel> command_channel_;

  mutable std::mutex lock_;
  std::condition_variable stopping_changed_;
  bool stopping_ = false;
  std::map<std::string, THandler> overrides_;
};

}  // namespace appserver_sim
