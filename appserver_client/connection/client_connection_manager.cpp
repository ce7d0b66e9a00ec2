/*
 * Opens, watches and closes one application server connection together with its callback channel
 * and command channel. Connect discards the previous objects, builds a new set and opens it; the
 * set-up in AfterConnect then runs inside that open. FStateLock guards the shared members, but
 * calls into the connection objects are made on copied pointers after it is released, because
 * their handlers take the same lock. Each set of objects belongs to a generation number, which
 * lets events of a replaced set be recognised and dropped.
 */
#include "appserver_client/connection/client_connection_manager.h"

#include <charconv>
#include <cstdlib>
#include <exception>
#include <string_view>

#include "appserver_client/call_layer/dbx_command_manager.h"
#include "appserver_client/call_layer/kavet_client_exceptions.h"
#include "appserver_client/call_layer/kavet_ds_common_methods.h"
#include "appserver_client/command_channel/transport_cypher_filter.h"
#include "platform/dbx/dbx_connection.h"
#include "platform/rtl/format.h"

namespace kavet {

namespace {

constexpr const char* kConnectTimeoutMs = "5000";

// The whole text must be a positive number that fits an int. "60000" gives 60000, while "60s"
// (text left over), "0", "-5" and an overflowing number all give the default of 900000.
int CallTimeoutSetting() {
  const char* text = std::getenv(TClientConnectionManagerBase::kCallTimeoutVariable);
  int value = 0;
  if (text != nullptr) {
    std::string_view view(text);
    auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    if (error == std::errc() && end == view.data() + view.size() && value > 0) {
      return value;
    }
  }
  return TClientConnectionManagerBase::kDefaultCallTimeoutMs;
}

}  // namespace

json::Value TClientConnectionManagerBase::TKavetServerCallback::Execute(const json::Value& Arg) {
  if (!FHandler) {
    return json::Value(false);
  }
  // A string argument is passed on as its bare text, without JSON quotes; other kinds are passed
  // as their JSON text. An exception from the handler goes to the caller, and no answer is made.
  FHandler(Arg.IsString() ? Arg.AsString() : Arg.ToJSON());
  return json::Value(true);
}

TClientConnectionManagerBase::TClientConnectionManagerBase(
    TProcessMessagesDelegate OnCommandExecutingProc)
    : TClientConnectionManagerBase(std::move(OnCommandExecutingProc),
                                   "TClientConnectionManagerBase") {}

// A concrete manager passes its own class name here, so that the error text names the class being
// created.
TClientConnectionManagerBase::TClientConnectionManagerBase(
    TProcessMessagesDelegate OnCommandExecutingProc, const char* ClassName)
    : FCallTimeoutMs(CallTimeoutSetting()),
      FOnCommandExecutingProc(std::move(OnCommandExecutingProc)) {
  // Tests the member, because the parameter has already been moved from.
  if (!FOnCommandExecutingProc) {
    throw rtl::EArgumentNilException(
        rtl::Format("%s.Create: %s must be assigned!", ClassName, "OnCommandExecutingProc"));
  }
  // A server that asks for the dynamic-key filter must find it.
  RegisterTransportCypherFilter();
}

TClientConnectionManagerBase::~TClientConnectionManagerBase() {
  // Taking the objects raises the generation before anything is closed, so an event arriving
  // during the close is outdated and changes no state.
  DisposeConnectionObjects(TakeConnectionObjects());
  std::lock_guard lock(FStateLock);
  FServerMethodsClient.reset();
}

// Each call starts from new objects, even if the old connection is still up. A failure leaves the
// new, unopened set in place until the next Connect or Disconnect takes it out.
bool TClientConnectionManagerBase::Connect() {
  std::shared_ptr<dbx::TSQLConnection> connection;
  try {
    RecreateConnectionObjects();
    std::string host;
    int port = 0;
    {
      std::lock_guard lock(FStateLock);
      // Cleared after the old objects' handlers were cut off, so that a late
      // one cannot mark the new connection lost.
      FConnectionError.clear();
      FDisconnected.store(false, std::memory_order_release);
      connection = FConnection;
      host = FHost;
      port = FPortNo;
      dbx::TParamList& params = connection->Params();
      params.Clear();
      params.SetValue("DatasnapContext", "datasnap/");
      params.SetValue("ConnectTimeout", kConnectTimeoutMs);
      params.SetValue("HostName", host);
      params.SetValue("CommunicationProtocol", "tcp/ip");
      params.SetValue("Port", std::to_string(port));
      params.SetValue("CommunicationTimeout", std::to_string(FCallTimeoutMs));
      FCallbackChannelManager->CommunicationProtocol = "tcp/ip";
      FCallbackChannelManager->DSPort = std::to_string(port);
      FCallbackChannelManager->DSHostname = host;
      FCallbackChannelManager->ChannelName = kChannelName;
    }
    // Must run without FStateLock: the open calls AfterConnect on this thread, which takes that
    // non-recursive lock itself.
    connection->Open();
    return true;
  } catch (const std::exception& e) {
    // Errors of the set-up in AfterConnect end up here as well as those of the open. FInitialized
    // is then still false, since setting it is the last step of the set-up.
    std::lock_guard lock(FStateLock);
    FConnectionError = rtl::ExceptionMessage(e);
    return false;
  }
}

void TClientConnectionManagerBase::WithinOpenLimit(const std::function<void()>& Steps) {
  std::shared_ptr<dbx::TSQLConnection> connection;
  {
    std::lock_guard lock(FStateLock);
    connection = FConnection;
  }
  std::shared_ptr<dbx::TDBXConnection> calls = connection ? connection->DBXConnection() : nullptr;
  if (!calls) {
    Steps();  // their calls fail with the lost-connection error
    return;
  }
  // The deadline is a point in time fixed by the open, so the steps share what remains of it and
  // do not each get a full limit.
  calls->SetCallDeadline(connection->OpenDeadline());
  try {
    Steps();
  } catch (...) {
    // The deadline has to be cleared on this path too, or later calls would be measured against
    // one that has long passed.
    calls->SetCallDeadline(std::nullopt);
    throw;
  }
  calls->SetCallDeadline(std::nullopt);
}

void TClientConnectionManagerBase::RecreateConnectionObjects() {
  DisposeConnectionObjects(TakeConnectionObjects());
  std::uint64_t generation = 0;
  std::string host;
  {
    std::lock_guard lock(FStateLock);
    // Read after TakeConnectionObjects has raised it. On a new manager the first Connect goes from
    // 0 to 1 and its handlers carry 1; the second makes it 2, so a late event carrying 1 no longer
    // matches.
    generation = FGeneration;
    host = FHost;
  }
  // Made outside the state lock: their own locks are taken before it when
  // their handlers run.
  auto connection = std::make_shared<dbx::TSQLConnection>();
  connection->Name = "KavetServerDSConnection";
  connection->DriverName = "DataSnap";
  connection->ConnectionName = "DataSnapCONNECTION";
  connection->KeepConnection = true;
  connection->LoadParamsOnConnect = false;
  connection->LoginPrompt = false;
  // The handlers hold a plain pointer to this manager, so they must be detached before it goes
  // away; DisposeConnectionObjects does that.
  connection->SetAfterConnect(
      [this, generation](dbx::TSQLConnection&) { AfterConnect(generation); });
  connection->SetAfterDisconnect(
      [this, generation](dbx::TSQLConnection&) { AfterDisconnect(generation); });
  auto channel = std::make_shared<dbx::TDSClientCallbackChannelManager>();
  channel->Name = "KavetDSClientCallbackChannelManager";
  channel->SetOnChannelStateChange([this, generation](const dbx::TCallbackChannelEvent& event) {
    ChannelStateChange(generation, event);
  });
  auto command_channel = std::make_shared<TCommandChannelClient>(host, FCmdPort2No);
  // The three objects are published under one lock, so another thread sees either none of them or
  // the complete set.
  std::lock_guard lock(FStateLock);
  FConnection = std::move(connection);
  FCallbackChannelManager = std::move(channel);
  FCommandChannel2Client = std::move(command_channel);
}

TClientConnectionManagerBase::TConnectionObjects
TClientConnectionManagerBase::TakeConnectionObjects() {
  std::lock_guard lock(FStateLock);
  ++FGeneration;  // handlers of the objects taken out do nothing from now on
  FCallbackId.clear();
  FInitialized.store(false, std::memory_order_release);
  // Moving leaves the members null, so from here on other threads find no connection while the old
  // one is still being closed.
  return {std::move(FConnection), std::move(FCallbackChannelManager),
          std::move(FCommandChannel2Client)};
}

// Detaches the handlers before closing, so that this close does not report back to the manager.
// Threads that copied a pointer earlier keep their object alive until they let go of it.
void TClientConnectionManagerBase::DisposeConnectionObjects(TConnectionObjects Objects) {
  // Outside the state lock: closing runs handlers that take it.
  if (Objects.CallbackChannelManager) {
    Objects.CallbackChannelManager->SetOnChannelStateChange(nullptr);
    Objects.CallbackChannelManager.reset();
  }
  Objects.CommandChannel2Client.reset();
  if (Objects.Connection) {
    Objects.Connection->SetAfterConnect(nullptr);
    Objects.Connection->SetAfterDisconnect(nullptr);
    try {
      Objects.Connection->Close();
    } catch (const std::exception&) {
      // Closing anyway.
    }
    Objects.Connection.reset();
  }
}

// Runs on the connecting thread inside Open. The lock is held only to copy or store pointers,
// never across a server call, so the connection may be replaced between any two steps.
void TClientConnectionManagerBase::AfterConnect(std::uint64_t Generation) {
  std::shared_ptr<dbx::TSQLConnection> connection;
  std::shared_ptr<dbx::TDSClientCallbackChannelManager> channel;
  std::shared_ptr<ICommandChannelClient> command_channel;
  {
    std::lock_guard lock(FStateLock);
    if (Generation != FGeneration) {
      // Raises instead of returning, because a plain return would let the open of a replaced
      // connection pass as a success.
      throw TKavetClientConnectionException("The connection was replaced while it opened");
    }
    connection = FConnection;
    channel = FCallbackChannelManager;
    command_channel = FCommandChannel2Client;
  }
  channel->UnregisterAllCallbacks();
  // One guard is shared by the server-methods client and the hub.
  auto guard = std::make_shared<TCommandExecutionGuard>();
  auto command_manager =
      std::make_shared<TDbxCommandManager>(kServerMethodsClassName, FOnCommandExecutingProc);
  auto client = std::make_shared<TKavetServerMethodsClient>(connection->DBXConnection(),
                                                            command_manager, guard);
  {
    std::lock_guard lock(FStateLock);
    FServerMethodsClient = client;
  }
  // Called without the lock, since the concrete manager guards its own objects with the same
  // StateLock and would block on it.
  CreateServerMethodsHub(guard);
  const int32_t channel_no = client->GetChannelId();
  const std::string callback_id = TKavetDSCommonMethods::GenerateCallbackId(channel_no);
  {
    std::lock_guard lock(FStateLock);
    FCallbackId = callback_id;
  }
  // The identity is set before RegisterCallback, because registering opens the tunnel.
  channel->ManagerId = callback_id;
  channel->UserName = std::to_string(channel_no);
  // The tunnel opens within what is left of the open's limit.
  channel->RegisterCallback(callback_id, std::make_shared<TKavetServerCallback>(*this),
                            connection->OpenDeadline());
  // This client was made for the current Connect, so it has no id header yet and gets exactly one.
  command_channel->SetCallbackId(callback_id);
  std::lock_guard lock(FStateLock);
  // Checked again because the lock was free during the server calls. If Disconnect took the
  // objects out meanwhile, it has cleared the flag, and setting it would mark a closed connection
  // as ready.
  if (Generation == FGeneration) {
    FInitialized.store(true, std::memory_order_release);
  }
}

// The generation is compared under the same lock that guards its change, so a replacement cannot
// slip in between the test and the marking. Marking twice is harmless, as it sets the same values
// again.
void TClientConnectionManagerBase::MarkLost(std::uint64_t Generation) {
  std::lock_guard lock(FStateLock);
  if (Generation != FGeneration) {
    return;
  }
  FDisconnected.store(true, std::memory_order_release);
  FInitialized.store(false, std::memory_order_release);
  if (FServerMethodsClient) {
    // Reaches callers that obtained the client earlier and still hold it.
    FServerMethodsClient->SetDisconnected(true);
  }
}

void TClientConnectionManagerBase::AfterDisconnect(std::uint64_t Generation) {
  MarkLost(Generation);
}

void TClientConnectionManagerBase::ChannelStateChange(std::uint64_t Generation,
                                                      const dbx::TCallbackChannelEvent& Event) {
  if (Event.EventType != dbx::TCallbackChannelEventType::TunnelClosedByServer) {
    return;
  }
  std::shared_ptr<dbx::TSQLConnection> connection;
  std::shared_ptr<dbx::TDSClientCallbackChannelManager> channel;
  {
    std::lock_guard lock(FStateLock);
    if (Generation != FGeneration) {
      return;
    }
    connection = FConnection;
    channel = FCallbackChannelManager;
  }
  try {
    if (channel) {
      channel->CloseClientChannel();
    }
  } catch (const std::exception&) {
    // The connection is marked lost all the same.
  }
  // Marked before the close, so that Connected already answers false while Close is still running.
  // If the close triggers AfterDisconnect, that only repeats the marking.
  MarkLost(Generation);
  try {
    if (connection) {
      connection->Close();
    }
  } catch (const std::exception&) {
  }
}

// May be called without a connection: each step tests its pointer, and disposing an empty set does
// nothing.
void TClientConnectionManagerBase::Disconnect() {
  std::shared_ptr<dbx::TSQLConnection> connection;
  {
    std::lock_guard lock(FStateLock);
    connection = FConnection;
    // Clients still held elsewhere (by the hub) refuse calls from now on.
    if (FServerMethodsClient) {
      FServerMethodsClient->SetDisconnected(true);
    }
    FServerMethodsClient.reset();
  }
  try {
    if (connection) {
      // Closes while the handlers are still attached and the generation still matches, so
      // AfterDisconnect can mark the connection lost. DisposeConnectionObjects closes once more
      // after detaching them.
      connection->Close();
    }
  } catch (const std::exception&) {
  }
  connection.reset();
  DisposeConnectionObjects(TakeConnectionObjects());
}

bool TClientConnectionManagerBase::Connected() const {
  std::shared_ptr<dbx::TSQLConnection> connection;
  {
    std::lock_guard lock(FStateLock);
    connection = FConnection;
  }
  // Asked outside FStateLock: the connection's own locks are taken before it when handlers run,
  // and the opposite order here could deadlock. FDisconnected is tested first, so a connection
  // marked lost counts as down whatever the object itself reports.
  return connection && !FDisconnected.load(std::memory_order_acquire) && connection->Connected();
}

std::string TClientConnectionManagerBase::ConnectionError() const {
  std::lock_guard lock(FStateLock);
  return FConnectionError;
}

std::string TClientConnectionManagerBase::Host() const {
  std::lock_guard lock(FStateLock);
  return FHost;
}

void TClientConnectionManagerBase::SetHost(const std::string& Value) {
  std::lock_guard lock(FStateLock);
  // Read at the next Connect; an open connection and its command channel keep the host they were
  // made with.
  FHost = Value;
}

int TClientConnectionManagerBase::PortNo() const {
  std::lock_guard lock(FStateLock);
  return FPortNo;
}

void TClientConnectionManagerBase::SetPortNo(int Value) {
  std::lock_guard lock(FStateLock);
  FPortNo = Value;
}

int TClientConnectionManagerBase::CallTimeoutMs() const {
  std::lock_guard lock(FStateLock);
  return FCallTimeoutMs;
}

void TClientConnectionManagerBase::SetCallTimeoutMs(int Value) {
  std::lock_guard lock(FStateLock);
  FCallTimeoutMs = Value;
}

std::string TClientConnectionManagerBase::CallbackId() const {
  std::lock_guard lock(FStateLock);
  return FCallbackId;
}

// A client whose connection was lost is still returned, and its calls then fail; only a missing
// one raises here, as after Disconnect.
std::shared_ptr<IServerMethodsClient> TClientConnectionManagerBase::ServerMethodsClient() const {
  std::lock_guard lock(FStateLock);
  if (!FServerMethodsClient) {
    throw TKavetClientConnectionException("FServerMethodsClient not assigned!");
  }
  return FServerMethodsClient;
}

std::shared_ptr<dbx::TDBXConnection> TClientConnectionManagerBase::DBXConnection() const {
  std::shared_ptr<dbx::TSQLConnection> connection;
  {
    std::lock_guard lock(FStateLock);
    connection = FConnection;
  }
  return connection ? connection->DBXConnection() : nullptr;
}

// The request travels on an HTTP connection of its own, not on the DBX connection. False covers
// both "not connected" and an answer below 400 other than 200, such as 204; a status of 400 or
// more raises instead.
bool TClientConnectionManagerBase::TerminateProcessing() {
  if (!Connected()) {
    return false;
  }
  std::shared_ptr<ICommandChannelClient> command_channel;
  {
    std::lock_guard lock(FStateLock);
    command_channel = FCommandChannel2Client;
  }
  if (!command_channel) {
    return false;
  }
  TCommandResponse response;
  command_channel->ExecuteCommand(response);
  return response.ResponseCode == 200;
}

}  // namespace kavet
