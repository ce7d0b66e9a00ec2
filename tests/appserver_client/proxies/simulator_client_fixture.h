#pragma once
// A simulator started in process for each test, and a connection manager
// connected to it over loopback whose hub hands out the typed clients.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "appserver_client/connection/client_connection_manager_web.h"
#include "tools/appserver-sim/app_server_simulator.h"

namespace kavet {

class SimulatorClientTest : public ::testing::Test {
 protected:
  // A fixture that adds clients of its own takes them from hub_ after this
  // (ASSERT_NO_FATAL_FAILURE(SimulatorClientTest::SetUp())) and drops them
  // before calling TearDown.
  void SetUp() override;
  void TearDown() override;

  // Runs once the simulator listens and before the manager connects: the
  // place for settings the connect itself should already see.
  virtual void BeforeConnect() {}

  appserver_sim::TAppServerSimulator simulator_;
  std::unique_ptr<TClientConnectionManagerWeb> manager_;
  std::shared_ptr<IDataSnapServerMethodsHubWeb> hub_;
  // How often the manager's wait callback ran.
  std::atomic<int> wait_calls_{0};
};

// The message of what the action raises, "(nothing raised)" when it returns;
// the class of a raised rtl exception goes to ClassName when one is given.
std::string Raised(const std::function<void()>& Action, std::string* ClassName = nullptr);

}  // namespace kavet
