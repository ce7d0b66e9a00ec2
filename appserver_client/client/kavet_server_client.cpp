#include "appserver_client/client/kavet_server_client.h"

#include <unistd.h>

#include <exception>
#include <thread>

#include "appserver_client/io_objects/login_data.h"
#include "core/shared/module_paths.h"
#include "core/shared/version_info.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"

namespace kavet {

namespace {

using TClock = std::chrono::steady_clock;

unsigned ThreadId() noexcept { return static_cast<unsigned>(::gettid()); }

// Polls in steps until the condition holds or the limit has passed.
template <class Condition>
void WaitUntil(Condition condition, std::chrono::milliseconds limit,
               std::chrono::milliseconds step) {
  const TClock::time_point start = TClock::now();
  while (!condition() && TClock::now() - start <= limit) {
    std::this_thread::sleep_for(step);
  }
}

}  // namespace

TKavetServerClient::TKavetServerClient(TKavetServerClientOptions Options)
    : FOptions(std::move(Options)) {
  if (FOptions.ClientVersion.empty()) {
    FOptions.ClientVersion = TVerInfo(ModuleFileVersion()).ShortVerStr();
  }
}

TKavetServerClient::~TKavetServerClient() { CloseConnections(); }

const TRestServerConfiguration& TKavetServerClient::Configuration() const {
  return FOptions.Configuration != nullptr ? *FOptions.Configuration : GetRestServerConfiguration();
}

TDbConnectionSettings& TKavetServerClient::DbSettings(int ConfigId) {
  const TRestServerConfiguration& configuration = Configuration();
  if (ConfigId == -1) {
    std::lock_guard lock(FCriticalSection);
    if (!FConnections.empty()) {
      ConfigId = FConnections.begin()->first;
    } else if (!configuration.ConfigList().empty()) {
      ConfigId = configuration.ConfigList().begin()->first;
    }
  }
  // Raises the configuration's own error for an id it does not hold.
  return configuration.GetDbSettings(ConfigId);
}

int TKavetServerClient::ResolveConfigId(int ConfigId) { return DbSettings(ConfigId).Id; }

std::shared_ptr<TClientConnectionManagerWeb> TKavetServerClient::ManagerOf(
    int Id, std::shared_ptr<TConnectionData>* Data) {
  std::lock_guard lock(FCriticalSection);
  auto found = FConnections.find(Id);
  if (found == FConnections.end()) {
    // Made before anything is added, so that a manager that cannot be made
    // (no wait callback) leaves nothing behind.
    auto manager = std::make_shared<TClientConnectionManagerWeb>(FOnCommandExecutingProc);
    const TRestServerConnectionSettings& server = Configuration().ServerConnectionSettings();
    manager->SetHost(server.Host);
    manager->SetPortNo(server.CommandPort);
    found = FConnections.emplace(Id, std::move(manager)).first;
    FConnectionData[Id] = std::make_shared<TConnectionData>();
  }
  if (Data != nullptr) {
    *Data = FConnectionData.at(Id);
  }
  return found->second;
}

std::shared_ptr<TClientConnectionManagerWeb> TKavetServerClient::GetConnection(int ConfigId) {
  return ManagerOf(ResolveConfigId(ConfigId), nullptr);
}

std::shared_ptr<TKavetServerClientDefs::TConnectionData> TKavetServerClient::GetConnectionData(
    int ConfigId) {
  const int id = ResolveConfigId(ConfigId);
  std::lock_guard lock(FCriticalSection);
  auto found = FConnectionData.find(id);
  if (found == FConnectionData.end()) {
    throw rtl::EListError("Item not found");
  }
  return found->second;
}

bool TKavetServerClient::CheckConnection(int ConfigId) {
  const TDbConnectionSettings& settings = DbSettings(ConfigId);
  std::shared_ptr<TConnectionData> data;
  std::shared_ptr<TClientConnectionManagerWeb> manager = ManagerOf(settings.Id, &data);

  bool wait_for_other = false;
  {
    std::lock_guard lock(FCriticalSection);
    // The connecting flag comes first: a manager that another thread has
    // opened but not yet logged in reads as connected already.
    if (data->IsConnecting()) {
      wait_for_other = true;
    } else if (manager->Connected()) {
      return true;
    } else {
      data->BeginConnecting();
    }
  }
  if (wait_for_other) {
    // The other thread owns the attempt: a wait that runs out leaves it alone.
    WaitUntil([&] { return !data->IsConnecting(); }, FOptions.ConnectingWait, FOptions.PollStep);
    return !data->IsConnecting() && manager->Connected();
  }

  bool connected = false;
  try {
    connected = InternalConnect(&settings, manager);
  } catch (...) {
    std::lock_guard lock(FCriticalSection);
    data->EndConnecting();
    throw;
  }
  if (!connected) {
    manager->Disconnect();
  }
  std::lock_guard lock(FCriticalSection);
  data->EndConnecting();
  return connected;
}

bool TKavetServerClient::InternalConnect(
    const TDbConnectionSettings* DbSettings,
    const std::shared_ptr<TClientConnectionManagerWeb>& AConn) {
  if (DbSettings == nullptr) {
    throw rtl::EArgumentNilException(
        rtl::Format("Specified argument cannot be nil: %s", "DbSettings"));
  }
  if (!AConn) {
    throw rtl::EArgumentNilException(rtl::Format("Specified argument cannot be nil: %s", "AConn"));
  }
  std::string error_message;
  bool result = false;
  try {
    // A failed connect has ended: a refused or reset connection is
    // answered at once, and only a server that does not answer has cost the
    // connect limit. Waiting for the set-up is for an open that succeeded.
    if (AConn->Connect()) {
      WaitUntil([&] { return AConn->Initialized(); }, FOptions.InitializeWait, FOptions.PollStep);
    }
    if (!AConn->Initialized()) {
      throw EKavetWebMethodException(
          rtl::Format("Не може да се направи връзка с Кавет Сървър \"%s:%d\"\r\n%s", AConn->Host(),
                      AConn->PortNo(), AConn->ConnectionError()));
    }
    std::shared_ptr<IKavetWebMethods> web_methods =
        AConn->GetDataSnapServerMethodsHub()->GetKavetWebMethods();
    // The version check and the login are part of the open: a server that
    // accepts the connection and then stops answering costs no more than
    // the connect limit.
    AConn->WithinOpenLimit([&] {
      if (web_methods->CheckVersion(FOptions.ClientVersion, error_message)) {
        result = Login(*DbSettings, *AConn, error_message);
      }
    });
  } catch (const std::exception& e) {
    error_message = rtl::Format("InternalConnect exception, thread %u: %s", ThreadId(),
                                rtl::ExceptionMessage(e));
    result = false;
  }
  if (!result) {
    std::shared_ptr<IWebLogManager> log;
    {
      std::lock_guard lock(FCriticalSection);
      FErrorMessage =
          rtl::Format("InternalConnect error, thread %u: %s", ThreadId(), error_message);
      log = FWebLogManager;
    }
    if (log) {
      log->AddLog(error_message);
    }
  }
  return result;
}

bool TKavetServerClient::Login(const TDbConnectionSettings& Settings,
                               TClientConnectionManagerWeb& Manager, std::string& ErrorMessage) {
  std::shared_ptr<TConnectionData> data;
  {
    std::lock_guard lock(FCriticalSection);
    data = FConnectionData.at(Settings.Id);
  }
  data->SetClientMode(Settings.ClientMode);
  data->SetConnectionState(TKavetServerClientDefs::ccsDefault);

  auto login = std::make_unique<TLoginData>();
  login->FUserName = Settings.UserName;
  login->FUserPwd = Settings.Password;
  if (Settings.ClientMode == TClientMode::etWebPortal) {
    login->FAppType = atWebDesk;
    login->FClientType = catKadri;
    return Manager.ServerMethodsClient()->Login(login, ErrorMessage);
  }
  login->FAppType = atWebAssets;
  login->FClientType = catUndefined;
  return Manager.GetDataSnapServerMethodsHub()->GetKavetWebMethods()->Login(login, ErrorMessage);
}

void TKavetServerClient::CloseConnections() {
  std::map<int, std::shared_ptr<TClientConnectionManagerWeb>> connections;
  std::map<int, std::shared_ptr<TConnectionData>> records;
  {
    std::lock_guard lock(FCriticalSection);
    connections.swap(FConnections);
    records.swap(FConnectionData);
  }
  // Outside the lock: closing talks to the network. A manager that another
  // thread still holds lives on until that thread lets it go.
  for (auto& [id, manager] : connections) {
    if (manager->Connected()) {
      manager->Disconnect();
    }
  }
}

std::string TKavetServerClient::GetErrorMessage() {
  std::lock_guard lock(FCriticalSection);
  return FErrorMessage;
}

TProcessMessagesDelegate TKavetServerClient::GetOnCommandExecutingProc() {
  std::lock_guard lock(FCriticalSection);
  return FOnCommandExecutingProc;
}

void TKavetServerClient::SetOnCommandExecutingProc(TProcessMessagesDelegate Value) {
  std::lock_guard lock(FCriticalSection);
  FOnCommandExecutingProc = std::move(Value);
}

void TKavetServerClient::SetWebLogManager(std::shared_ptr<IWebLogManager> Value) {
  std::lock_guard lock(FCriticalSection);
  FWebLogManager = std::move(Value);
}

std::shared_ptr<IKavetServerClient> GetKavetServerClient() {
  return ProcessWideInstance<TKavetClientFactory>();
}

}  // namespace kavet
