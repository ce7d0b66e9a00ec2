#pragma once
// The server-methods client of one connection (wire class
// "TKavetServerMethods"): it takes and releases the commands of every typed
// payroll and personnel client of the connection, carries the connection's
// lost flag and pending-call record, and calls a few server methods itself.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>

#include "appserver_client/call_layer/command_execution_guard.h"
#include "appserver_client/call_layer/dbx_command_manager.h"
#include "appserver_client/call_layer/server_methods_client_common.h"
#include "appserver_client/io_objects/login_data.h"
#include "platform/dbx/dbx_command.h"
#include "platform/rtl/datetime.h"

namespace kavet {

inline constexpr const char* kServerMethodsClassName = "TKavetServerMethods";

class IServerMethodsClient : public IServerMethodsClientCommon {
 public:
  // True between CheckCommand and ReleaseCommand of a call.
  virtual bool IsCommandPending() = 0;
  virtual rtl::TDateTime GetLastCmdInvokeTime() = 0;
  virtual bool GetDisconnected() = 0;
  virtual void SetDisconnected(bool Value) = 0;
  // The connection's channel number on the server.
  virtual int32_t GetChannelId() = 0;
  virtual std::string EchoString(const std::string& Value) = 0;
  // LoginData is sent and replaced by the server's login object.
  virtual bool Login(std::unique_ptr<TLoginData>& LoginData, std::string& ErrorMessage) = 0;
  // Caller-owned copies of the server's streams.
  virtual std::unique_ptr<std::stringstream> GetAddFields(const dbx::TMarshalObject* Input) = 0;
  virtual std::unique_ptr<std::stringstream> GetAddFieldItems(const dbx::TMarshalObject* Input) = 0;
};

// The holder of the connection's DBX connection object.
class TKavetDataSnapClient {
 public:
  explicit TKavetDataSnapClient(std::shared_ptr<dbx::TDBXConnection> ADBXConnection)
      : FDBXConnection(std::move(ADBXConnection)) {}
  const std::shared_ptr<dbx::TDBXConnection>& DBXConnection() const noexcept {
    return FDBXConnection;
  }
  // The DBX layer owns the values it returns.
  bool InstanceOwner() const noexcept { return true; }

 private:
  std::shared_ptr<dbx::TDBXConnection> FDBXConnection;
};

class TKavetServerMethodsClient : public IServerMethodsClient {
 public:
  // A missing connection or command manager raises rtl::EArgumentNilException
  // naming "ADBXConnection" or "DbxCommandManager"; without a guard calls are
  // not serialised.
  TKavetServerMethodsClient(std::shared_ptr<dbx::TDBXConnection> ADBXConnection,
                            std::shared_ptr<IDbxCommandManager> DbxCommandManager,
                            std::shared_ptr<ICommandExecutionGuard> CommandExecutionGuard);

  std::shared_ptr<IDbxCommandEx> CheckCommand(const std::string& MethodName, bool Background,
                                              const std::string& LogName) override;
  void ReleaseCommand(const std::shared_ptr<IDbxCommandEx>& Command) override;
  bool GetInstanceOwner() override { return FDataSnapClient->InstanceOwner(); }

  bool IsCommandPending() override;
  rtl::TDateTime GetLastCmdInvokeTime() override;
  // The name of the pending call ("" when none).
  std::string CurrentCommandName();
  bool GetDisconnected() override { return FDisconnected.load(std::memory_order_acquire); }
  void SetDisconnected(bool Value) override {
    FDisconnected.store(Value, std::memory_order_release);
  }

  int32_t GetChannelId() override;
  std::string EchoString(const std::string& Value) override;
  bool Login(std::unique_ptr<TLoginData>& LoginData, std::string& ErrorMessage) override;
  std::unique_ptr<std::stringstream> GetAddFields(const dbx::TMarshalObject* Input) override;
  std::unique_ptr<std::stringstream> GetAddFieldItems(const dbx::TMarshalObject* Input) override;

  const std::shared_ptr<IDbxCommandManager>& DbxCommandManager() const noexcept {
    return FDbxCommandManager;
  }

 private:
  std::unique_ptr<TKavetDataSnapClient> FDataSnapClient;
  std::mutex FPendingLock;  // the pending-call record is read by other threads
  std::string FCurrentCommandName;
  rtl::TDateTime FLastCmdInvokeTime = 0;
  std::shared_ptr<IDbxCommandManager> FDbxCommandManager;
  std::shared_ptr<ICommandExecutionGuard> FCommandExecutionGuard;
  std::atomic<bool> FDisconnected{false};
};

}  // namespace kavet
