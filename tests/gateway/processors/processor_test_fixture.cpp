/*
 * Gives each test its own simulator and client and takes them down afterwards. The configuration
 * is shared by the whole process, so its database list is emptied before and after a test. The
 * simulator must run before its port is read, and AddDatabase must follow SetUp, which would wipe
 * earlier entries.
 */
#include "tests/gateway/processors/processor_test_fixture.h"

#include <string>
#include <utility>

namespace kavet {

void ProcessorTest::SetUp() {
  simulator_.Start();
  auto& configuration = GetRestServerConfiguration();
  configuration.ConfigList().clear();
  configuration.ServerConnectionSettings().Host = "127.0.0.1";
  configuration.ServerConnectionSettings().CommandPort = simulator_.Port();
  configuration.ServerConnectionSettings().AuthMode = 3;
  TKavetServerClientOptions options;
  options.ClientVersion = "1.0.0";
  client_ = std::make_shared<TKavetServerClient>(options);
  client_->SetOnCommandExecutingProc([](bool) {});
}

void ProcessorTest::TearDown() {
  // Before the simulator stops, while the connections still have their other end.
  client_->CloseConnections();
  simulator_.Stop();
  GetRestServerConfiguration().ConfigList().clear();
}

void ProcessorTest::AddDatabase(int Id, TClientMode Mode, int DatabaseID) {
  auto settings = std::make_unique<TDbConnectionSettings>(Id, "db" + std::to_string(Id));
  const bool portal = Mode == TClientMode::etWebPortal;
  settings->ClientMode = Mode;
  settings->UserName = portal ? "webportal" : "webgateway";
  settings->Password = portal ? "webportal-demo" : "webgateway-demo";
  settings->DatabaseID = DatabaseID;
  GetRestServerConfiguration().AddDbSettings(std::move(settings));
}

}  // namespace kavet
