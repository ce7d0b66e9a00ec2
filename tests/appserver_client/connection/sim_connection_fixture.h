#pragma once
// A simulator in process and connection managers to it over loopback.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "appserver_client/connection/client_connection_manager_web.h"
#include "tools/appserver-sim/app_server_simulator.h"

namespace kavet {

class SimConnectionTest : public ::testing::Test {
 protected:
  void TearDown() override;

  // Starts the simulator (once per test).
  appserver_sim::TAppServerSimulator& StartSimulator(appserver_sim::TSimOptions Options = {});
  // A manager for the simulator, not yet connected; it counts the calls of
  // its wait callback.
  std::unique_ptr<TClientConnectionManagerWeb> NewManager();
  // A manager that has connected (the test fails when it did not).
  std::unique_ptr<TClientConnectionManagerWeb> Connected();

  appserver_sim::TAppServerSimulator& Simulator() { return *simulator_; }
  int WaitCalls() const { return wait_calls_.load(); }

  // Polls until the condition holds or the time is up.
  static bool Eventually(const std::function<bool()>& Condition,
                         std::chrono::milliseconds Timeout = std::chrono::seconds(5));

 private:
  std::unique_ptr<appserver_sim::TAppServerSimulator> simulator_;
  std::atomic<int> wait_calls_{0};
};

// The message of what the action raises ("" when nothing).
std::string RaisedMessage(const std::function<void()>& Action);

}  // namespace kavet
