// The WebGatewayService program as a process: it starts on HTTP and on HTTPS
// (a certificate and a password-protected key made for the run, named
// relative to the configuration's folder), answers over real sockets, stops
// on SIGTERM and SIGINT with the performance summary and exit status 0, and
// ends with a clear line and a non-zero status when it cannot serve (no
// configuration, port in use, wrong key password). --install and
// --uninstall write and remove its systemd unit in a folder of the test's;
// --install refuses a configuration that does not exist and a unit it did
// not write.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/config/rest_server_configuration.h"
#include "platform/json/json_parser.h"
#include "tests/e2e/gateway_process.h"
#include "tests/platform/web/test_connection.h"
#include "tests/platform/web/test_pki.h"

namespace kavet::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Both the HTTP and the HTTPS test compare the answer with this text byte for byte, so a change in
// member order or spacing fails them as much as a changed message does.
const char* kBadRequest = R"({"result":"error","data":{"code":1,"message":"Bad Request!"}})";
// The empty line ends the request: a GET without a body needs no Content-Length.
const char* kHttpGetRoot = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nappId: x\r\n\r\n";

TEST(ServiceHostProcessTest, HttpStartsServesAndStopsOnSigtermWithTheSummary) {
  TTempFolder folder;
  fs::create_directory(folder.Path / "logs");
  // The log file is named relative to the configuration's folder.
  WriteConfiguration(folder.Path / "RestServerConfig.xml", {.SysLogFile = "logs/gateway.log"});

  TGatewayProcess gateway({"run", "--config", (folder.Path / "RestServerConfig.xml").string()},
                          {"KAVET_HTTP_WORKERS=2"});
  // The configuration sets no port here, so the test takes the port from the running program. It
  // stops at once without one, since nothing below could connect.
  const int port = StartedPort(gateway, "HTTP");
  ASSERT_GT(port, 0) << gateway.Stderr();

  auto connection = web::test::TTestConnection::Plain(port);
  connection->Send(kHttpGetRoot);
  web::test::TRawResponse root = connection->ReadResponse();
  EXPECT_EQ(root.Status, 400);
  EXPECT_EQ(root.Body, kBadRequest);

  // The stop line is written only while the program shuts down, so standard error and the log file
  // are read after Wait has returned, not before.
  gateway.Signal(SIGTERM);
  EXPECT_EQ(gateway.Wait(), 0) << gateway.Stderr();

  const std::vector<std::string> err = Lines(gateway.Stderr());
  // Three lines are the least the checks below can work on: dashes, start line, stop line. With
  // exactly three, the range from begin + 2 to end - 1 is empty; with two it would run backwards,
  // which is undefined behaviour.
  ASSERT_GE(err.size(), 3u) << gateway.Stderr();
  EXPECT_EQ(err[0], std::string(94, '-'));
  EXPECT_EQ(err[1], "*** Service started, listening on HTTP port " + std::to_string(port));
  EXPECT_EQ(err.back(), "*** Service stopped");
  // One summary line per counter between the start lines and the stop line,
  // the version route's among them with its one request.
  const std::vector<std::string> summary(err.begin() + 2, err.end() - 1);
  // A lower bound instead of an exact count, so a new counter does not break the test. The size is
  // all lines less three, so more than 103 lines must have been written.
  EXPECT_GT(summary.size(), 100u);
  for (const std::string& line : summary) {
    // Three bars divide a line into four columns. Anything else the program prints between its
    // start and its stop line lands in this range too and fails here.
    EXPECT_EQ(std::count(line.begin(), line.end(), '|'), 3) << line;
  }

  // The same lines reached the configured log file, each after its time stamp.
  const std::string log = ReadFile(folder.Path / "logs" / "gateway.log");
  // The leading colon and space join the message to the time stamp before it, so the stamp itself
  // need not be known. Lines in the log end with CR LF, which the search for the stop line
  // includes.
  EXPECT_NE(log.find(": *** Service started, listening on HTTP port " + std::to_string(port)),
            std::string::npos)
      << log;
  EXPECT_NE(log.find(": *** Service stopped\r\n"), std::string::npos);
}

TEST(ServiceHostProcessTest, HttpsStartsWithAnEncryptedKeyAndStopsOnSigint) {
  // The password holds Cyrillic letters, a hyphen and a space, so it must come through the
  // configuration file unchanged before it can open the key.
  const web::test::TTestPki pki = web::test::MakeTestPki("Тайна-парола 1");
  // The configuration is written into the certificates' own folder, because bare file names can
  // only be found there if they are resolved against the configuration and not against the working
  // directory.
  const fs::path folder = pki.Dir;
  // Every TLS file named relative to the configuration's folder.
  WriteConfiguration(folder / "RestServerConfig.xml",
                     {.UseSSL = true,
                      .CertFile = fs::path(pki.CertFile).filename().string(),
                      .KeyFile = fs::path(pki.KeyFile).filename().string(),
                      .RootCertFile = fs::path(pki.CaFile).filename().string(),
                      .KeyPassword = pki.Password});

  TGatewayProcess gateway({"run", "--config", (folder / "RestServerConfig.xml").string()});
  const int port = StartedPort(gateway, "HTTPS");
  ASSERT_GT(port, 0) << gateway.Stderr();

  auto connection = web::test::TTestConnection::Tls(port, pki.CaFile);
  // The TLS version constants grow with the version, so this accepts 1.2 as well as 1.3 and
  // refuses what is older.
  EXPECT_GE(connection->ProtocolVersion(), TLS1_2_VERSION);
  connection->Send(kHttpGetRoot);
  web::test::TRawResponse root = connection->ReadResponse();
  EXPECT_EQ(root.Status, 400);
  EXPECT_EQ(root.Body, kBadRequest);

  // SIGINT must be handled like SIGTERM: a process that died of the signal would not report exit
  // status 0 or write the stop line.
  gateway.Signal(SIGINT);
  EXPECT_EQ(gateway.Wait(), 0) << gateway.Stderr();
  EXPECT_EQ(Lines(gateway.Stderr()).back(), "*** Service stopped");
  // The folder is removed only after the program has ended. The error_code overload keeps a failed
  // removal from throwing and so from failing a test that has passed.
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

TEST(ServiceHostProcessTest, AnswersThroughTheSimulatorOverRealSockets) {
  TTempFolder folder;
  // The same process helper runs the simulator when given another program path. Port 0 lets the
  // system choose a free port, so the simulator has to be up before the gateway's configuration
  // can be written.
  TGatewayProcess simulator({"--port", "0"}, {}, ProgramPath("appserver-sim"));
  const std::string listening = simulator.WaitForLine("listening on ", 10s, true);
  ASSERT_FALSE(listening.empty());
  // The text "listening on " is 13 characters long, so the number starts at index 13: "listening
  // on 40123" gives 40123.
  const int sim_port = std::stoi(listening.substr(13));
  // The ids are given out of order on purpose: 5, 1, 3 must come back as 1, 3, 5 below. AuthMode 2
  // shows up there as dbAuthType 2 on each database.
  WriteConfiguration(folder.Path / "RestServerConfig.xml",
                     {.CommandPort = sim_port, .AuthMode = 2, .Databases = {5, 1, 3}});

  TGatewayProcess gateway({"run", "--config", (folder.Path / "RestServerConfig.xml").string()});
  const int port = StartedPort(gateway, "HTTP");
  ASSERT_GT(port, 0) << gateway.Stderr();
  const std::string portal_app_id = "C7BB409E-051D-46AB-A5E2-669543923E5B";
  // Every call opens a connection of its own, so no answer depends on what an earlier request left
  // on the socket.
  auto get = [&](const std::string& Target) {
    auto connection = web::test::TTestConnection::Plain(port);
    connection->Send("GET " + Target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nappId: " + portal_app_id +
                     "\r\n\r\n");
    return connection->ReadResponse();
  };

  // The databases in the order of their ids, no server call needed.
  web::test::TRawResponse aliases = get("/dbaliases");
  EXPECT_EQ(aliases.Status, 200);
  EXPECT_EQ(aliases.Header("Content-Type"), "application/json");
  // Parsing and printing again evens out white space, so this compares members, their order and
  // their values, but not the raw bytes.
  EXPECT_EQ(json::Parse(aliases.Body).ToString(),
            R"({"result":"success","data":{"dbConfigurations":[)"
            R"({"id":1,"name":"Демо","dbAuthType":2},)"
            R"({"id":3,"name":"База 3","dbAuthType":2},)"
            R"({"id":5,"name":"База 5","dbAuthType":2}]}})");

  // The version text byte for byte, the server's part from the simulator.
  web::test::TRawResponse version = get("/version?dbAlias=1");
  EXPECT_EQ(version.Status, 200);
  const std::string prefix =
      R"({"result":"success","data":{"kavetsuitever": "1.0.0","kavetRESTver": ")";
  EXPECT_EQ(version.Body.rfind(prefix, 0), 0u) << version.Body;
  // The whole remainder must match: three dotted numbers, the closing quote and both closing
  // braces, as in 3.0.12"}}. The digits are left open, so another simulator version still passes.
  EXPECT_TRUE(std::regex_match(version.Body.substr(prefix.size()),
                               std::regex(R"([0-9]+\.[0-9]+\.[0-9]+"\}\})")))
      << version.Body;

  // A database the configuration does not hold: the processor's check.
  web::test::TRawResponse refused = get("/version?dbAlias=99");
  EXPECT_EQ(refused.Status, 400);
  EXPECT_EQ(
      json::Parse(refused.Body).ToString(),
      R"({"result":"error","data":{"code":3,"message":"Невалиден идентификатор на БД \"99\"!"}})");

  gateway.Signal(SIGTERM);
  EXPECT_EQ(gateway.Wait(), 0) << gateway.Stderr();
  // The version route's counter took its two requests.
  bool counted = false;
  for (const std::string& line : Lines(gateway.Stderr())) {
    // The space after the name keeps out counters whose names merely begin the same way. The last
    // six characters are the right-aligned count: 2 for alias 1 and the refused alias 99. A count
    // of 12 would end in four spaces and "12" and fail.
    if (line.rfind("GetVersion ", 0) == 0) counted = line.substr(line.size() - 6) == "     2";
  }
  EXPECT_TRUE(counted) << gateway.Stderr();
  // The simulator goes last, so the gateway has its server until it has ended. Its exit status is
  // not part of the test.
  simulator.Signal(SIGTERM);
  simulator.Wait();
}

// POST /init and POST /login of the portal on a fresh gateway, in either
// order: whichever comes first initialises the portal database, and a later
// /init says so.
TEST(ServiceHostProcessTest, PortalInitAndLoginInEitherOrder) {
  // One simulator serves both rounds of the loop, while each round starts its own gateway.
  TTempFolder folder;
  TGatewayProcess simulator({"--port", "0"}, {}, ProgramPath("appserver-sim"));
  const std::string listening = simulator.WaitForLine("listening on ", 10s, true);
  ASSERT_FALSE(listening.empty());
  WriteConfiguration(folder.Path / "RestServerConfig.xml",
                     {.CommandPort = std::stoi(listening.substr(13)), .Databases = {1, 2}});
  // The headers stop short of the empty line that ends them, because the login adds two more; each
  // request below supplies that line itself.
  const std::string headers = "Host: 127.0.0.1\r\nappId: C7BB409E-051D-46AB-A5E2-669543923E5B\r\n";
  const std::string login_body =
      R"({"dbAlias":2,"userName":"ivan.petrov","paswd":"portal-demo-1"})";
  const std::string init = "POST /init?dbAlias=2 HTTP/1.1\r\n" + headers + "\r\n";
  const std::string login =
      "POST /login HTTP/1.1\r\n" + headers +
      "Content-Type: application/json\r\nContent-Length: " + std::to_string(login_body.size()) +
      "\r\n\r\n" + login_body;
  // Any warning text without a quote is accepted, even none, and any day, but the time must be
  // midnight. The four connection fields must be present and empty.
  const std::regex first_init(
      R"(\{"result":"success","data":\{"dbServer":"","dbName":"","dbUser":"","dbPassword":"",)"
      R"("warnings":"[^"]*","curDate":"\d{4}-\d\d-\d\dT00:00:00\.000Z"\}\})");
  // Here the warning is fixed and names the database from the request, 2. The fields before it are
  // left open.
  const std::regex repeated_init(
      R"(\{"result":"success","data":\{.*"warnings":"Init method has already been called for )"
      R"(DB #2","curDate":"\d{4}-\d\d-\d\dT00:00:00\.000Z"\}\})");

  // With a new gateway in each round, the second round's "already been called" cannot stem from
  // the first round's process; the login before it must have done the initialising.
  for (const bool init_first : {true, false}) {
    SCOPED_TRACE(init_first ? "/init first" : "/login first");
    TGatewayProcess gateway({"run", "--config", (folder.Path / "RestServerConfig.xml").string()});
    const int port = StartedPort(gateway, "HTTP");
    ASSERT_GT(port, 0) << gateway.Stderr();
    auto send = [port](const std::string& Request) {
      auto connection = web::test::TTestConnection::Plain(port);
      connection->Send(Request);
      return connection->ReadResponse();
    };
    if (init_first) {
      const web::test::TRawResponse answer = send(init);
      EXPECT_EQ(answer.Status, 200);
      EXPECT_TRUE(std::regex_match(answer.Body, first_init)) << answer.Body;
    }
    const web::test::TRawResponse logged_in = send(login);
    EXPECT_EQ(logged_in.Status, 200) << logged_in.Body;
    // GetValue returns a pointer into the parsed document, which is a temporary and gone after
    // this statement. The dereference copies the value out while it still exists.
    const json::Value data = *json::Parse(logged_in.Body).GetValue("data");
    EXPECT_EQ(data.GetValue("empId")->AsInt(), 17);
    EXPECT_EQ(data.GetValue("portalUserId")->AsInt(), 501);
    const web::test::TRawResponse again = send(init);
    EXPECT_EQ(again.Status, 200);
    EXPECT_TRUE(std::regex_match(again.Body, repeated_init)) << again.Body;

    gateway.Signal(SIGTERM);
    EXPECT_EQ(gateway.Wait(), 0) << gateway.Stderr();
  }
  simulator.Signal(SIGTERM);
  simulator.Wait();
}

// A loopback port held by the test for as long as it lives.
class THeldPort {
 public:
  // The address is zeroed, so bind asks for port 0 and the system picks a free one, which
  // getsockname then reads back. Binding every local address and listening makes a second listener
  // on that port fail.
  THeldPort() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    listen(fd_, 1);
    socklen_t length = sizeof(address);
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    // The port is stored in network byte order and must be converted before it goes into a
    // configuration.
    port_ = ntohs(address.sin_port);
  }
  ~THeldPort() { close(fd_); }
  int Port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// No case sends a signal: each program must end by itself. The cases differ in how far the start
// gets, either failing on the configuration file or only when the server is started.
TEST(ServiceHostProcessTest, WhatCannotServeEndsWithAClearLineAndAFailureStatus) {
  TTempFolder folder;
  // Declared before the loop, so the port stays taken while the gateway tries to use it.
  THeldPort held;
  const web::test::TTestPki pki = web::test::MakeTestPki("richtig");
  WriteConfiguration(folder.Path / "port-in-use.xml", {.Port = held.Port()});
  // The key is encrypted with "richtig" and the configuration says "falsch". The configuration
  // lies in another folder than the certificates, so the paths are not cut down to file names
  // here.
  WriteConfiguration(
      folder.Path / "wrong-password.xml",
      {.UseSSL = true, .CertFile = pki.CertFile, .KeyFile = pki.KeyFile, .KeyPassword = "falsch"});
  { std::ofstream(folder.Path / "broken.xml") << "<RestServerConfiguration Version=\"3\">"; }

  struct TCase {
    const char* Name;
    std::string ConfigFile;
    std::string ExpectedPrefix;
  };
  const std::string missing = (folder.Path / "missing.xml").string();
  const std::string broken = (folder.Path / "broken.xml").string();
  const TCase cases[] = {
      {"no configuration file", missing, "Error loading config file \"" + missing + "\": "},
      {"malformed configuration", broken, "Error loading config file \"" + broken + "\": "},
      {"port in use", (folder.Path / "port-in-use.xml").string(), "Unable to start server: "},
      {"wrong key password", (folder.Path / "wrong-password.xml").string(),
       "Unable to start server: "},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TGatewayProcess gateway({"run", "--config", c.ConfigFile});
    EXPECT_EQ(gateway.Wait(), 1);
    const std::vector<std::string> err = Lines(gateway.Stderr());
    ASSERT_FALSE(err.empty());
    // Only the beginning is fixed, because the reason after it comes from the failure itself; the
    // size check makes sure there is one.
    EXPECT_EQ(err.front().rfind(c.ExpectedPrefix, 0), 0u) << gateway.Stderr();
    EXPECT_GT(err.front().size(), c.ExpectedPrefix.size()) << "the reason follows";
    // Only server start errors close with a space and an exclamation mark; configuration errors
    // end with their reason.
    if (c.ExpectedPrefix.rfind("Unable", 0) == 0) {
      EXPECT_EQ(err.front().substr(err.front().size() - 2), " !");
    }
    EXPECT_EQ(gateway.Stderr().find("Service started"), std::string::npos);
    EXPECT_EQ(err.back(), "*** Service stopped");
  }
  std::error_code ignored;
  fs::remove_all(pki.Dir, ignored);
}

TEST(ServiceHostProcessTest, InstallWritesTheUnitAndUninstallRemovesOnlyItsOwn) {
  TTempFolder folder;
  // This variable points the program at the test's folder, so the system's real units are not
  // touched.
  const std::string unit_dir = "KAVET_SYSTEMD_UNIT_DIR=" + folder.Path.string();
  const fs::path unit = folder.Path / "KavetRESTService.service";
  // The folder name has a space: without the quotes expected in ExecStart, systemd would split the
  // path into two arguments.
  const std::string config = (folder.Path / "conf dir" / "RestServerConfig.xml").string();
  fs::create_directory(folder.Path / "conf dir");
  WriteConfiguration(config, {});

  TGatewayProcess install({"--install", "--config", config}, {unit_dir});
  ASSERT_EQ(install.Wait(), 0) << install.Stderr();
  EXPECT_NE(install.Stdout().find("systemctl daemon-reload"), std::string::npos);
  EXPECT_NE(install.Stdout().find("systemctl enable --now KavetRESTService"), std::string::npos);

  const std::vector<std::string> text = Lines(ReadFile(unit));
  // The program's path is expected in canonical form, absolute and with links resolved.
  const std::string exec_start =
      "ExecStart=\"" + fs::canonical(GatewayPath()).string() + "\" run --config \"" + config + "\"";
  // Exit status 2, which the program gives for misplaced options, is kept from restarting because
  // the same command line would fail again. Status 1 still restarts under on-failure.
  for (const std::string& expected :
       {exec_start, std::string("Restart=on-failure"), std::string("TimeoutStopSec=75"),
        std::string("LimitNOFILE=8192"), std::string("RestartPreventExitStatus=2"),
        std::string("After=network-online.target"), std::string("Wants=network-online.target"),
        std::string("WantedBy=multi-user.target")}) {
    // Whole lines are compared, so a setting with anything added to it does not count as found.
    EXPECT_NE(std::find(text.begin(), text.end(), expected), text.end()) << expected << "\n"
                                                                         << ReadFile(unit);
  }

  TGatewayProcess uninstall({"--uninstall"}, {unit_dir});
  EXPECT_EQ(uninstall.Wait(), 0) << uninstall.Stderr();
  EXPECT_FALSE(fs::exists(unit));
  // Uninstalling when there is no unit counts as success, so the command can be repeated.
  TGatewayProcess again({"--uninstall"}, {unit_dir});
  EXPECT_EQ(again.Wait(), 0) << again.Stderr();

  // An administrator's own unit of that name stays.
  std::ofstream(unit) << "[Service]\nExecStart=/usr/local/bin/other\n";
  // The file has the expected name and place, so the refusal has to rest on something other than
  // its path.
  TGatewayProcess foreign({"--uninstall"}, {unit_dir});
  EXPECT_EQ(foreign.Wait(), 1);
  EXPECT_NE(foreign.Stderr().find("was not written by WebGatewayService --install"),
            std::string::npos)
      << foreign.Stderr();
  EXPECT_TRUE(fs::exists(unit));
}

TEST(ServiceHostProcessTest, InstallRefusesAMissingConfigurationAndAUnitItDidNotWrite) {
  TTempFolder folder;
  const std::string unit_dir = "KAVET_SYSTEMD_UNIT_DIR=" + folder.Path.string();
  const fs::path unit = folder.Path / "KavetRESTService.service";
  const std::string config = (folder.Path / "RestServerConfig.xml").string();
  const std::string missing = (folder.Path / "missing.xml").string();
  WriteConfiguration(config, {});

  // A configuration that is not there, or not a file: no unit is written.
  for (const auto& [name, reason] :
       {std::pair{missing, std::string("does not exist")},
        std::pair{folder.Path.string(), std::string("is not a file")}}) {
    SCOPED_TRACE(name);
    // The second name is the test's own folder, which exists, so a check for existence alone would
    // let it through.
    TGatewayProcess install({"--install", "--config", name}, {unit_dir});
    EXPECT_EQ(install.Wait(), 1);
    EXPECT_EQ(Lines(install.Stderr()),
              std::vector<std::string>{"Cannot install the service: The configuration file \"" +
                                       name + "\" " + reason +
                                       "; the service would fail at every start. Write it first "
                                       "(GatewaySetupTool) or name another with --config"});
    EXPECT_FALSE(fs::exists(unit));
  }

  // An administrator's own unit of that name stays as it is, and so does a
  // masked one (a link to /dev/null).
  const std::string own_text = "[Service]\nExecStart=/usr/local/bin/other\n";
  // The stream is a temporary and closes at the end of the statement, so the text is on disk
  // before the program looks at it.
  std::ofstream(unit) << own_text;
  TGatewayProcess refused({"--install", "--config", config}, {unit_dir});
  EXPECT_EQ(refused.Wait(), 1);
  EXPECT_EQ(Lines(refused.Stderr()),
            std::vector<std::string>{"Cannot install the service: \"" + unit.string() +
                                     "\" was not written by WebGatewayService --install; it is "
                                     "left as it is (--force replaces it)"});
  EXPECT_EQ(ReadFile(unit), own_text);
  // The file has to go first, as a link cannot be created over an existing name.
  fs::remove(unit);
  fs::create_symlink("/dev/null", unit);
  TGatewayProcess masked({"--install", "--config", config}, {unit_dir});
  EXPECT_EQ(masked.Wait(), 1);
  // This looks at the link itself. Checking for existence would follow it to /dev/null and say
  // nothing about the unit.
  EXPECT_TRUE(fs::is_symlink(unit));

  // --force replaces it; a unit --install wrote is replaced without it (a
  // new configuration path), and --uninstall then removes it.
  TGatewayProcess forced({"--install", "--force", "--config", config}, {unit_dir});
  EXPECT_EQ(forced.Wait(), 0) << forced.Stderr();
  // The link must have been replaced, not written through: text sent to /dev/null would vanish and
  // the unit would stay masked.
  EXPECT_FALSE(fs::is_symlink(unit));
  const std::string other_config = (folder.Path / "Other.xml").string();
  WriteConfiguration(other_config, {});
  TGatewayProcess again({"--install", "--config", other_config}, {unit_dir});
  EXPECT_EQ(again.Wait(), 0) << again.Stderr();
  // The leading space and the closing line break pin the end of the command: the new path is its
  // last argument.
  EXPECT_NE(ReadFile(unit).find(" run --config \"" + other_config + "\"\n"), std::string::npos)
      << ReadFile(unit);
  TGatewayProcess uninstall({"--uninstall"}, {unit_dir});
  EXPECT_EQ(uninstall.Wait(), 0) << uninstall.Stderr();
  EXPECT_FALSE(fs::exists(unit));

  // --force belongs to --install only.
  TGatewayProcess misplaced({"run", "--force", "--config", config});
  // Wrong usage ends with status 2, distinct from the 1 of a refused installation.
  EXPECT_EQ(misplaced.Wait(), 2);
}

}  // namespace
}  // namespace kavet::e2e
