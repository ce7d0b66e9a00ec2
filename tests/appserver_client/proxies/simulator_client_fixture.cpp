/*
 * Connects a client to a simulator in the same process and takes both down in reverse order. The
 * simulator starts first because the manager needs its port, and the hub goes before the manager
 * that handed it out. Raised turns an exception into text for comparison.
 */
#include "tests/appserver_client/proxies/simulator_client_fixture.h"

#include "platform/rtl/exceptions.h"

namespace kavet {

void SimulatorClientTest::SetUp() {
  simulator_.Start();
  BeforeConnect();
  manager_ = std::make_unique<TClientConnectionManagerWeb>([this](bool) { ++wait_calls_; });
  manager_->SetHost("127.0.0.1");
  manager_->SetPortNo(simulator_.Port());
  ASSERT_TRUE(manager_->Connect()) << manager_->ConnectionError();
  hub_ = manager_->DataSnapServerMethodsHub();
}

void SimulatorClientTest::TearDown() {
  hub_.reset();
  manager_.reset();
  simulator_.Stop();
}

std::string Raised(const std::function<void()>& Action, std::string* ClassName) {
  try {
    Action();
  } catch (const rtl::Exception& e) {
    if (ClassName != nullptr) *ClassName = rtl::ExceptionClassName(e);
    return e.Message();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(nothing raised)";
}

}  // namespace kavet
