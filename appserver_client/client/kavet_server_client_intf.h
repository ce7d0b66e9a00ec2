#pragma once
// The gateway's one entry to the application server, as processors see it:
// one connection per configured database, connected on demand.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "appserver_client/connection/client_connection_manager_web.h"
#include "core/config/connection_settings.h"
#include "core/log/web_log_manager_intf.h"
#include "core/shared/shared_types.h"

namespace kavet {

namespace TKavetServerClientDefs {

enum TClientConnectionState : uint8_t { ccsDefault = 0, ccsInitialized = 1 };

// What the client knows of one database's connection. Processors read and
// set it while other threads connect, so each field is a whole atomic value.
class TConnectionData {
 public:
  TClientMode ClientMode() const noexcept { return FClientMode.load(std::memory_order_acquire); }
  void SetClientMode(TClientMode Value) noexcept {
    FClientMode.store(Value, std::memory_order_release);
  }
  TClientConnectionState ConnectionState() const noexcept {
    return FConnectionState.load(std::memory_order_acquire);
  }
  void SetConnectionState(TClientConnectionState Value) noexcept {
    FConnectionState.store(Value, std::memory_order_release);
  }
  // A thread is connecting the database; written under the client's lock.
  bool IsConnecting() const noexcept { return FIsConnecting.load(std::memory_order_acquire); }
  void BeginConnecting() noexcept { FIsConnecting.store(true, std::memory_order_release); }
  void EndConnecting() noexcept { FIsConnecting.store(false, std::memory_order_release); }

 private:
  std::atomic<TClientMode> FClientMode{TClientMode::etWebModule};
  std::atomic<TClientConnectionState> FConnectionState{ccsDefault};
  std::atomic<bool> FIsConnecting{false};
};

}  // namespace TKavetServerClientDefs

class IKavetServerClient {
 public:
  virtual ~IKavetServerClient() = default;

  // Makes sure the database's connection is up and logged in. False when it
  // cannot be (ErrorMessage says why); an id that is not configured raises
  // the configuration's lookup error.
  virtual bool CheckConnection(int ConfigId) = 0;
  // The record of the database (-1: the first database, 0: as the
  // configuration resolves it). An id without a record raises rtl::EListError.
  virtual std::shared_ptr<TKavetServerClientDefs::TConnectionData> GetConnectionData(
      int ConfigId) = 0;
  // The database's manager, made and set up on first use without connecting.
  virtual std::shared_ptr<TClientConnectionManagerWeb> GetConnection(int ConfigId) = 0;
  // Disconnects every connected manager and forgets all of them; a manager
  // that a thread still holds stays valid for it.
  virtual void CloseConnections() = 0;
  // The text of the last failed connect (any database).
  virtual std::string GetErrorMessage() = 0;
  std::string ErrorMessage() { return GetErrorMessage(); }
  // The wait callback handed to every manager; set it before the first check.
  virtual TProcessMessagesDelegate GetOnCommandExecutingProc() = 0;
  virtual void SetOnCommandExecutingProc(TProcessMessagesDelegate Value) = 0;
  // Where failed connects are logged; the service host hands it in (nullptr:
  // nowhere).
  virtual void SetWebLogManager(std::shared_ptr<IWebLogManager> Value) = 0;
};

}  // namespace kavet
