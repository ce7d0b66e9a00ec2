// The real appserver-sim program: started on a free port, called through the
// gateway's layer, stopped with SIGTERM.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <iterator>
#include <string>
#include <vector>

#include "appserver_client/connection/client_connection_manager_web.h"
#include "tests/tools/appserver-sim/sim_process.h"
#include "tools/appserver-sim/sim_program.h"

namespace {

using kavet::testing_support::SimulatorPath;
using kavet::testing_support::TChild;

TEST(AppServerSimProgramTest, AnswersEchoStringAndStopsOnSigterm) {
  // Port 0 lets the system choose a free port, so the number is known only from the line the
  // program prints.
  TChild simulator({SimulatorPath(), "--port", "0", "--command-channel-port", "0"});
  std::string line = simulator.ReadLine(std::chrono::seconds(10));
  ASSERT_EQ(line.rfind("listening on ", 0), 0u) << line;
  // The prefix checked above is 13 characters long, so the digits start at index 13.
  const int port = std::stoi(line.substr(13));
  ASSERT_GT(port, 0);
  EXPECT_EQ(simulator.ReadLine(std::chrono::milliseconds(100)), "") << "exactly one line";

  {
    // The inner block disconnects and destroys the client before the signal is sent, so this stop
    // happens with no client left.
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
  // Here the manager is still connected, unlike in the test above: an open client connection must
  // not keep the program from ending with 0.
  EXPECT_EQ(simulator.Stop(SIGINT), 0);
}

TEST(AppServerSimProgramTest, WrongCommandLinesEndWithExitCode2) {
  // The first row shows that the port must be given, and 70000 is above 65535, the highest TCP
  // port. The value 2k begins with a digit, so reading only the leading number would wrongly
  // accept it. Two rows end with an option whose value is absent.
  for (std::vector<std::string> args :
       {std::vector<std::string>{SimulatorPath()},
        {SimulatorPath(), "--port", "70000"},
        {SimulatorPath(), "--port"},
        {SimulatorPath(), "--port", "0", "--bogus"},
        {SimulatorPath(), "--port", "0", "--call-log-size", "-1"},
        {SimulatorPath(), "--port", "0", "--call-log-size", "2k"},
        {SimulatorPath(), "--port", "0", "--call-log-size", "10000001"},
        {SimulatorPath(), "--port", "0", "--command-log-size", "-1"},
        {SimulatorPath(), "--port", "0", "--command-log-size"}}) {
    TChild simulator(args);
    EXPECT_EQ(simulator.Wait(), 2) << args.size();
  }
}

// The program's command line as it reads it: the two log sizes bound what
// a simulator started with its options keeps of its calls and of its
// command channel's requests.
TEST(AppServerSimProgramTest, TheLogSizesOfTheCommandLineBoundWhatIsKept) {
  const char* const argv[] = {
      "appserver-sim",      "--port", "0", "--command-channel-port", "0", "--call-log-size", "3",
      "--command-log-size", "2"};
  // Parsed and run inside the test process rather than as a child, because the assertions below
  // look into the simulator's own logs.
  appserver_sim::TSimArguments args;
  ASSERT_TRUE(appserver_sim::ParseSimulatorArguments(std::size(argv), argv, args));
  appserver_sim::TAppServerSimulator simulator(args.Options);
  simulator.Start();
  {
    kavet::TClientConnectionManagerWeb manager([](bool) {});
    manager.SetHost("127.0.0.1");
    manager.SetPortNo(simulator.Port());
    ASSERT_TRUE(manager.Connect()) << manager.ConnectionError();
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(manager.ServerMethodsClient()->EchoString("call " + std::to_string(i)),
                "call " + std::to_string(i));
    }
    manager.Disconnect();
  }
  const auto calls = simulator.CallLog().Calls();
  ASSERT_EQ(calls.size(), 3u);
  // The count is not cut to the capacity of 3. It is compared with "at least" so that calls made
  // by connecting do not matter.
  EXPECT_GE(simulator.CallLog().Count(), 6u);
  for (std::size_t i = 0; i < calls.size(); ++i) {
    // Calls 0 to 5 were made and three are kept, oldest first, so index 0 holds "call 3". This
    // also requires that disconnecting adds no call after the last echo.
    EXPECT_EQ(calls[i].Text(0), "call " + std::to_string(3 + i)) << i;
  }

  for (int i = 0; i < 4; ++i) {
    // A plain socket for each request, as the command channel is separate from the port the
    // manager talks to.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(simulator.CommandChannelPort()));
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    const std::string body = "TerminateProcessing:CB" + std::to_string(i);
    const std::string request =
        "POST / HTTP/1.1\r\nHost: h\r\nConnection: close\r\n"
        "Content-Length: " +
        std::to_string(body.size()) + "\r\n\r\n" + body;
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    char buffer[256];
    // The request asks for the connection to be closed, so reading until the end waits for the
    // server to finish with it. The next request goes out only then, which fixes the order CB0 to
    // CB3.
    while (::recv(fd, buffer, sizeof(buffer), 0) > 0) {
    }
    ::close(fd);
  }
  const auto requests = simulator.TerminateRequests();
  // Four requests against a limit of 2: CB0 and CB1 are dropped, and the two left stand oldest
  // first.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].Body, "TerminateProcessing:CB2");
  EXPECT_EQ(requests[1].Body, "TerminateProcessing:CB3");
  simulator.Stop();

  // A fresh object, so the sizes 3 and 2 from above cannot carry over and the values checked are
  // the defaults.
  appserver_sim::TSimArguments defaults;
  const char* const bare[] = {"appserver-sim", "--port", "0"};
  ASSERT_TRUE(appserver_sim::ParseSimulatorArguments(std::size(bare), bare, defaults));
  EXPECT_EQ(defaults.Options.CallLogSize, 5000u);
  EXPECT_EQ(defaults.Options.CommandLogSize, 100u);
}

}  // namespace
