// Every request that `make run` prints (scripts/demo-requests.txt, the list
// scripts/run-demo.sh prints from), sent in order to the real gateway
// program on the demo's own configuration (examples/RestServerConfig.xml,
// with ports of the test's) in front of the simulator: each answer's status
// and the texts its line says the body holds.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/gateway_process.h"
#include "tests/e2e/golden_envelopes.h"
#include "tests/platform/web/test_connection.h"
#include "tools/appserver-sim/app_server_simulator.h"

namespace kavet::e2e {
namespace {

namespace fs = std::filesystem;

// Replays a tab-separated list of requests against a gateway process and checks each answer. The
// list is parsed into records first, then the simulator starts, because its ports are written into
// a copy of the configuration that the gateway reads at its start. The requests then go out one by
// one in file order, each on a connection of its own. Input files are found under
// KAVET_SOURCE_DIR, or under the current directory when that is not set.
fs::path SourceDir() {
  const char* dir = std::getenv("KAVET_SOURCE_DIR");
  return dir != nullptr ? fs::path(dir) : fs::path(".");
}

// The parser fills this by position, so the order of the fields matters. Line serves only to point
// a failure at its place in the list.
struct TDemoRequest {
  int Line = 0;
  std::string Method;
  std::string Target;
  std::string AppId;
  std::string Body;
  int Status = 0;
  std::vector<std::string> Texts;
};

// Returns at least one part, and keeps empty ones: "a\t\tb" split at tabs gives "a", "" and "b".
// The separator must not be empty, or the search would never move forward.
std::vector<std::string> Split(const std::string& Text, const std::string& Separator) {
  std::vector<std::string> parts;
  size_t from = 0;
  for (size_t at; (at = Text.find(Separator, from)) != std::string::npos;
       from = at + Separator.size()) {
    parts.push_back(Text.substr(from, at - from));
  }
  parts.push_back(Text.substr(from));
  return parts;
}

// The request lines of the list; a malformed one fails the test.
std::vector<TDemoRequest> DemoRequests() {
  std::ifstream in(SourceDir() / "scripts" / "demo-requests.txt");
  EXPECT_TRUE(in.good()) << "scripts/demo-requests.txt";
  std::vector<TDemoRequest> requests;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    // Counted before the skip below, so blank and comment lines keep the numbers equal to those in
    // the file.
    ++number;
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    const std::vector<std::string> fields = Split(line, "\t");
    // Method, target, appId, body, status and texts. After a line with another count the reading
    // goes on, so one run reports every such line.
    if (fields.size() != 6) {
      ADD_FAILURE() << "line " << number << " has " << fields.size() << " fields: " << line;
      continue;
    }
    // A lone "-" stands for no body. The status must be a number, or std::stoi throws; "a | b" in
    // the last field becomes two texts to look for.
    requests.push_back({number, fields[0], fields[1], fields[2],
                        fields[3] == "-" ? std::string() : fields[3], std::stoi(fields[4]),
                        Split(fields[5], " | ")});
  }
  return requests;
}

// A loopback port nobody listens on now.
int FreePort() {
  const int socket_fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  // The port is left at zero, which makes bind pick a free one; getsockname then tells which. If
  // either call fails, the result stays 0, which the test asserts against.
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  int port = 0;
  if (bind(socket_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
      getsockname(socket_fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  // Closed before returning so that the gateway can bind the port itself.
  close(socket_fd);
  return port;
}

// The demo configuration with the element's text replaced.
void SetElement(std::string& Xml, const std::string& Name, const std::string& Value) {
  // Matches only an element that holds plain text, without children. The name goes into the
  // pattern as it is, and each match in the document is replaced.
  const std::regex element("<" + Name + ">[^<]*</" + Name + ">");
  // A missing element would otherwise leave the demo's own value in place unnoticed. The assertion
  // returns from this helper only, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
  ASSERT_TRUE(std::regex_search(Xml, element)) << Name;
  Xml = std::regex_replace(Xml, element, "<" + Name + ">" + Value + "</" + Name + ">");
}

TEST(DemoRequestsTest, EveryPrintedRequestIsAnsweredAsItsLineSays) {
  const std::vector<TDemoRequest> requests = DemoRequests();
  ASSERT_FALSE(requests.empty());

  appserver_sim::TSimOptions options;
  // The port really used is read back after Start, when the configuration is filled in.
  options.CommandChannelPort = 0;
  appserver_sim::TAppServerSimulator simulator(options);
  simulator.Start();
  TTempFolder folder;
  const int port = FreePort();
  ASSERT_GT(port, 0);
  std::string xml = ReadFile(SourceDir() / "examples" / "RestServerConfig.xml");
  ASSERT_NO_FATAL_FAILURE(SetElement(xml, "PortNo", std::to_string(port)));
  ASSERT_NO_FATAL_FAILURE(SetElement(xml, "commandPort", std::to_string(simulator.Port())));
  ASSERT_NO_FATAL_FAILURE(
      SetElement(xml, "filePort", std::to_string(simulator.CommandChannelPort())));
  ASSERT_NO_FATAL_FAILURE(SetElement(xml, "SysLogFile", (folder.Path / "gateway.log").string()));
  const fs::path config = folder.Path / "RestServerConfig.xml";
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the gateway opens it.
  std::ofstream(config, std::ios::binary) << xml;

  TGatewayProcess gateway({"run", "--config", config.string()});
  // Checks that the gateway took the port from the edited configuration, and holds the requests
  // back until it has reported one.
  ASSERT_EQ(StartedPort(gateway, "HTTP"), port) << gateway.Stderr();

  for (const TDemoRequest& request : requests) {
    SCOPED_TRACE("scripts/demo-requests.txt:" + std::to_string(request.Line) + ": " +
                 request.Method + " " + request.Target);
    std::string text = request.Method + " " + request.Target +
                       " HTTP/1.1\r\nHost: 127.0.0.1\r\nappId: " + request.AppId + "\r\n";
    if (!request.Body.empty()) text += "Content-Type: application/json\r\n";
    // The length is in bytes, as HTTP requires, and is sent as 0 when there is no body.
    text += "Content-Length: " + std::to_string(request.Body.size()) + "\r\n\r\n" + request.Body;
    auto connection = web::test::TTestConnection::Plain(port);
    connection->Send(text);
    const web::test::TRawResponse response = connection->ReadResponse(false);
    gateway.ReadAvailable();
    EXPECT_EQ(response.Status, request.Status) << response.Body;
    const std::string body = Readable(response.Body);
    // Each text may stand anywhere in the body; their order and what surrounds them are not
    // checked.
    for (const std::string& expected : request.Texts) {
      EXPECT_NE(body.find(expected), std::string::npos) << "the body holds " << expected << "\n"
                                                        << body;
    }
  }
  simulator.Stop();
}

}  // namespace
}  // namespace kavet::e2e
