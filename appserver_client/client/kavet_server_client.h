#pragma once
// TKavetServerClient keeps one connection manager per configured database,
// connects it when a request needs it, checks the gateway's version against
// the server and logs in with the database's credentials in the way its
// client mode requires. At most one thread connects a database at a time;
// the others wait for that attempt in 50 ms steps.

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "appserver_client/client/kavet_server_client_intf.h"
#include "core/config/rest_server_configuration.h"
#include "core/helpers/class_factory.h"

namespace kavet {

struct TKavetServerClientOptions {
  // The configuration the databases come from; nullptr: the process-wide one.
  const TRestServerConfiguration* Configuration = nullptr;
  // The version sent to the server's check ("major.minor.release"); empty:
  // the short form of the running program's file version.
  std::string ClientVersion;
  // How long a connect may take to finish its set-up, and how long a thread
  // waits for another thread's connect.
  std::chrono::milliseconds InitializeWait{5000};
  std::chrono::milliseconds ConnectingWait{5000};
  std::chrono::milliseconds PollStep{50};
};

class TKavetServerClient : public IKavetServerClient {
 public:
  explicit TKavetServerClient(TKavetServerClientOptions Options = {});
  ~TKavetServerClient() override;
  TKavetServerClient(const TKavetServerClient&) = delete;
  TKavetServerClient& operator=(const TKavetServerClient&) = delete;

  bool CheckConnection(int ConfigId) override;
  std::shared_ptr<TKavetServerClientDefs::TConnectionData> GetConnectionData(int ConfigId) override;
  std::shared_ptr<TClientConnectionManagerWeb> GetConnection(int ConfigId) override;
  void CloseConnections() override;
  std::string GetErrorMessage() override;
  TProcessMessagesDelegate GetOnCommandExecutingProc() override;
  void SetOnCommandExecutingProc(TProcessMessagesDelegate Value) override;
  void SetWebLogManager(std::shared_ptr<IWebLogManager> Value) override;

  // The configuration id a request's id stands for: -1 is the first database
  // (of those connected so far, else of the configuration), 0 what the
  // configuration's lookup gives for 0. Raises the lookup's error for an id
  // that is not configured.
  int ResolveConfigId(int ConfigId);

 private:
  using TConnectionData = TKavetServerClientDefs::TConnectionData;

  const TRestServerConfiguration& Configuration() const;
  TDbConnectionSettings& DbSettings(int ConfigId);
  // The manager and record of a resolved id, made when missing.
  std::shared_ptr<TClientConnectionManagerWeb> ManagerOf(int Id,
                                                         std::shared_ptr<TConnectionData>* Data);
  bool InternalConnect(const TDbConnectionSettings* DbSettings,
                       const std::shared_ptr<TClientConnectionManagerWeb>& AConn);
  bool Login(const TDbConnectionSettings& Settings, TClientConnectionManagerWeb& Manager,
             std::string& ErrorMessage);

  TKavetServerClientOptions FOptions;
  std::mutex FCriticalSection;
  std::map<int, std::shared_ptr<TClientConnectionManagerWeb>> FConnections;
  std::map<int, std::shared_ptr<TConnectionData>> FConnectionData;
  std::string FErrorMessage;
  TProcessMessagesDelegate FOnCommandExecutingProc;
  std::shared_ptr<IWebLogManager> FWebLogManager;
};

struct TKavetClientFactory : TClassFactory<IKavetServerClient> {
  static std::shared_ptr<IKavetServerClient> CreateInstance() {
    return std::make_shared<TKavetServerClient>();
  }
};

// The process's one client, made on first use.
std::shared_ptr<IKavetServerClient> GetKavetServerClient();

}  // namespace kavet
