/*
 * Serves remote calls from a handler map, with a call record and faults on demand ahead of each
 * handler. Start opens the store, then the server, then the optional command channel; Stop ends
 * the channel first and the server after it. A call passes through Dispatch, which logs it,
 * applies a pending fault and runs the handler FindHandler picks, an override before the table's
 * entry. lock_ guards stopping_ and overrides_, while table_ is filled in the constructor and only
 * read later.
 */
#include "tools/appserver-sim/app_server_simulator.h"

#include <algorithm>

#include "platform/dbx/pc1_filter.h"
#include "platform/dbx/transport_filter.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"

namespace appserver_sim {

TAppServerSimulator::TAppServerSimulator(TSimOptions Options)
    : options_(std::move(Options)), call_log_(options_.CallLogSize) {
  for (const TSimMethod& method : SimMethodTable()) {
    table_[method.CommandText] = method.Handler;
  }
}

TAppServerSimulator::~TAppServerSimulator() { Stop(); }

void TAppServerSimulator::Start() {
  if (server_) {
    return;
  }
  {
    std::lock_guard lock(lock_);
    // Without this reset a Start after a Stop would leave the flag set, and each later Delay would
    // return at once.
    stopping_ = false;
  }
  // Opened before the server listens, since table handlers dereference store_. A restart replaces
  // the store, so a reference taken from Store() earlier no longer holds.
  store_ = std::make_unique<TSimStore>(options_.DbFile);
  dbx::TServerOptions server_options;
  server_options.Host = options_.Host;
  server_options.Port = options_.Port;
  if (options_.RequireFilter) {
    // The gateway registers its own filter of this id; a process without one
    // (the simulator program) uses the platform's.
    dbx::TTransportFilterFactory::RegisterFilter<dbx::TPC1DynamicKeyFilter>(
        dbx::kPC1DynamicKeyFilterId);
    server_options.Filters = {dbx::kPC1DynamicKeyFilterId};
  }
  // Held in a local until it listens: if Start throws, server_ stays null and a later Start tries
  // again.
  auto server = std::make_unique<dbx::TDBXServer>(server_options);
  server->SetDefaultHandler([this](dbx::TServerCall& call) { Dispatch(call); });
  server->Start();
  server_ = std::move(server);
  if (options_.CommandChannelPort >= 0) {
    command_channel_ = std::make_unique<TSimCommandChannel>(
        options_.Host, options_.CommandChannelPort,
        [this](const std::string& id) {
          // Asks for the ids at each request, so a tunnel opened after Start is found too.
          std::vector<std::string> ids = CallbackIds();
          return std::find(ids.begin(), ids.end(), id) != ids.end();
        },
        options_.CommandLogSize);
  }
}

void TAppServerSimulator::Stop() {
  {
    // Set under the lock, so that a Delay between its test of the flag and its sleep cannot miss
    // the wake-up.
    std::lock_guard lock(lock_);
    stopping_ = true;
  }
  stopping_changed_.notify_all();
  // The channel's lookup reads server_ through CallbackIds, so the channel has to go before
  // server_ is reset.
  command_channel_.reset();
  if (server_) {
    server_->Stop();
    server_.reset();
  }
}

std::uint16_t TAppServerSimulator::Port() const { return server_ ? server_->Port() : 0; }

int TAppServerSimulator::CommandChannelPort() const {
  return command_channel_ ? command_channel_->Port() : 0;
}

TSimStore& TAppServerSimulator::Store() {
  if (!store_) {
    throw rtl::EInvalidOperation("The simulator has not been started");
  }
  return *store_;
}

void TAppServerSimulator::SetMethod(const std::string& CommandText, THandler Handler) {
  std::lock_guard lock(lock_);
  if (Handler) {
    overrides_[CommandText] = std::move(Handler);
  } else {
    overrides_.erase(CommandText);
  }
}

TAppServerSimulator::THandler TAppServerSimulator::FindHandler(const std::string& CommandText) {
  {
    std::lock_guard lock(lock_);
    auto found = overrides_.find(CommandText);
    if (found != overrides_.end()) {
      // Returns a copy, so the handler runs outside the lock and may itself call SetMethod, even
      // for its own command text.
      return found->second;
    }
  }
  auto entry = table_.find(CommandText);
  if (entry == table_.end()) {
    return nullptr;
  }
  TSimHandler handler = entry->second;
  return [this, handler](dbx::TServerCall& call) {
    TSimContext context{*store_, faults_};
    handler(context, call);
  };
}

void TAppServerSimulator::Delay(std::chrono::milliseconds Time) {
  std::unique_lock lock(lock_);
  stopping_changed_.wait_for(lock, Time, [this] { return stopping_; });
}

void TAppServerSimulator::Dispatch(dbx::TServerCall& Call) {
  TSimCallRecord record;
  record.SessionId = Call.Session().Id();
  record.CommandText = Call.CommandText();
  for (std::size_t i = 0; i < Call.ParameterCount(); ++i) {
    record.Params.push_back(Call.In(i));
  }
  // Logged before faults and lookup, so calls that fail or name an unknown method are in the log
  // as well.
  call_log_.Add(std::move(record));

  // A fault with a delay alone goes on to the handler afterwards. With more set, the delay comes
  // first, and closing the connection wins over the error text.
  if (std::optional<TSimFault> fault = faults_.Take(Call.CommandText())) {
    if (fault->Delay.count() > 0) {
      Delay(fault->Delay);
    }
    if (fault->CloseConnection) {
      // No answer will come: the client sees the connection end mid-call.
      Call.Session().Shutdown();
      throw rtl::Exception("The simulator closed the connection during the call");
    }
    if (!fault->ErrorText.empty()) {
      throw rtl::Exception(fault->ErrorText);
    }
  }
  THandler handler = FindHandler(Call.CommandText());
  if (!handler) {
    throw rtl::Exception(rtl::Format("Server method \"%s\" not found", Call.CommandText()));
  }
  handler(Call);
}

std::vector<std::string> TAppServerSimulator::CallbackIds() const {
  return server_ ? server_->CallbackIds() : std::vector<std::string>();
}

bool TAppServerSimulator::WaitForCallback(const std::string& CallbackId,
                                          std::chrono::milliseconds Timeout) {
  // Without a server the answer is false at once; the timeout is not waited out.
  return server_ && server_->WaitForCallback(CallbackId, Timeout);
}

bool TAppServerSimulator::DropCallbackTunnel(const std::string& CallbackId,
                                             const std::string& Reason) {
  return server_ && server_->CloseTunnel(CallbackId, Reason);
}

json::Value TAppServerSimulator::Notify(const std::string& CallbackId, const json::Value& Arg) {
  if (!server_) {
    throw rtl::EInvalidOperation("The simulator has not been started");
  }
  return server_->Notify(CallbackId, Arg);
}

std::size_t TAppServerSimulator::SessionCount() const {
  return server_ ? server_->SessionCount() : 0;
}

std::vector<TSimTerminateRequest> TAppServerSimulator::TerminateRequests() const {
  return command_channel_ ? command_channel_->Requests() : std::vector<TSimTerminateRequest>();
}

}  // namespace appserver_sim
