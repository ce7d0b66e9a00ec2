/*
 * Runs an application-server simulator inside the test process and hands out connection managers
 * aimed at its loopback port. Connected starts the simulator on demand, then takes a manager from
 * NewManager and connects it; NewManager alone starts nothing and sets port 0 while no simulator
 * exists. The managers' wait callback captures the fixture to count calls, so a manager must not
 * wait after the fixture is gone.
 */
#include "tests/appserver_client/connection/sim_connection_fixture.h"

#include <thread>

#include "platform/rtl/exceptions.h"

namespace kavet {

void SimConnectionTest::TearDown() {
  if (simulator_) {
    simulator_->Stop();
  }
}

appserver_sim::TAppServerSimulator& SimConnectionTest::StartSimulator(
    appserver_sim::TSimOptions Options) {
  simulator_ = std::make_unique<appserver_sim::TAppServerSimulator>(std::move(Options));
  simulator_->Start();
  return *simulator_;
}

std::unique_ptr<TClientConnectionManagerWeb> SimConnectionTest::NewManager() {
  auto manager = std::make_unique<TClientConnectionManagerWeb>([this](bool) { ++wait_calls_; });
  manager->SetHost("127.0.0.1");
  manager->SetPortNo(simulator_ ? simulator_->Port() : 0);
  return manager;
}

std::unique_ptr<TClientConnectionManagerWeb> SimConnectionTest::Connected() {
  if (!simulator_) {
    StartSimulator();
  }
  auto manager = NewManager();
  EXPECT_TRUE(manager->Connect()) << manager->ConnectionError();
  return manager;
}

bool SimConnectionTest::Eventually(const std::function<bool()>& Condition,
                                   std::chrono::milliseconds Timeout) {
  auto end = std::chrono::steady_clock::now() + Timeout;
  // The condition is tested before the clock, so it runs at least once even with a zero timeout.
  while (!Condition()) {
    if (std::chrono::steady_clock::now() > end) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

std::string RaisedMessage(const std::function<void()>& Action) {
  try {
    Action();
  } catch (const rtl::Exception& e) {
    return e.Message();
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

}  // namespace kavet
