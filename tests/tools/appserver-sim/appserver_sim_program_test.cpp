// The real appserver-sim program: started on a free port, called through the
// gateway's layer, stopped with SIGTERM.

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <string>
#include <vector>

#include "appserver_client/connection/client_connection_manager_web.h"
#include "tests/tools/appserver-sim/sim_process.h"

namespace {

using kavet::testing_support::SimulatorPath;
using kavet::testing_support::TChild;

TEST(AppServerSimProgramTest, AnswersEchoStringAndStopsOnSigterm) {
  TChild simulator({SimulatorPath(), "--port", "0", "--command-channel-port", "0"});
  std::string line = simulator.ReadLine(std::chrono::seconds(10));
  ASSERT_EQ(line.rfind("listening on ", 0), 0u) << line;
  const int port = std::stoi(line.substr(13));
  ASSERT_GT(port, 0);
  EXPECT_EQ(simulator.ReadLine(std::chrono::milliseconds(100)), "") << "exactly one line";

  {
    kavet::TClientConnectionManagerWeb manager([](bool) {});
    manager.SetHost("127.0.0.1");
    manager.SetPortNo(port);
    ASSERT_TRUE(manager.Connect()) << manager.ConnectionError();
    EXPECT_EQ(manager.ServerMethodsClient()->EchoString("Здравей"), "Здравей");
    manager.Disconnect();
  }
  EXPECT_EQ(simulator.Stop(SIGTERM), 0);
}

TEST(AppServerSimProgramTest, RequiredFilterAndSigint) {
  TChild simulator({SimulatorPath(), "--port", "0", "--require-filter", "--call-log-size", "0"});
  std::string line = simulator.ReadLine(std::chrono::seconds(10));
  ASSERT_EQ(line.rfind("listening on ", 0), 0u) << line;
  kavet::TClientConnectionManagerWeb manager([](bool) {});
  manager.SetHost("127.0.0.1");
  manager.SetPortNo(std::stoi(line.substr(13)));
  ASSERT_TRUE(manager.Connect()) << manager.ConnectionError();
  EXPECT_EQ(manager.ServerMethodsClient()->EchoString("filtered"), "filtered");
  EXPECT_EQ(simulator.Stop(SIGINT), 0);
}

TEST(AppServerSimProgramTest, WrongCommandLinesEndWithExitCode2) {
  for (std::vector<std::string> args :
       {std::vector<std::string>{SimulatorPath()},
        {SimulatorPath(), "--port", "70000"},
        {SimulatorPath(), "--port"},
        {SimulatorPath(), "--port", "0", "--bogus"},
        {SimulatorPath(), "--port", "0", "--call-log-size", "-1"},
        {SimulatorPath(), "--port", "0", "--call-log-size", "2k"},
        {SimulatorPath(), "--port", "0", "--call-log-size", "10000001"}}) {
    TChild simulator(args);
    EXPECT_EQ(simulator.Wait(), 2) << args.size();
  }
}

}  // namespace
