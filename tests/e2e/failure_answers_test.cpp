// How the WebGatewayService program answers what fails, against the
// simulator over real sockets: each kind of error with its status, error
// code, message and the line it writes to its log; a server error; a check
// that refuses the request; and a server that goes down and comes back on
// its port, after which the gateway answers again without a restart.

#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>

#include "platform/json/json_parser.h"
#include "platform/rtl/codepage.h"
#include "tests/e2e/gateway_process.h"
#include "tests/e2e/live_gateway.h"
#include "tests/e2e/waiting_client.h"
#include "tests/platform/web/test_connection.h"
#include "tools/appserver-sim/app_server_simulator.h"

namespace kavet::e2e {
namespace {

using namespace std::chrono_literals;

// The gateway over a simulator on a fixed port, logging to a file of the
// test's.
class FailureAnswersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    simulator_.Start();
    simulator_.Store().SetSetting("server_date", "46373");
    WriteConfiguration(folder_.Path / "RestServerConfig.xml", {.CommandPort = simulator_.Port(),
                                                               .AuthMode = 2,
                                                               .Databases = {1, 2},
                                                               .SysLogFile = "gateway.log"});
    gateway_ = std::make_unique<TGatewayProcess>(std::vector<std::string>{
        "run", "--config", (folder_.Path / "RestServerConfig.xml").string()});
    port_ = StartedPort(*gateway_, "HTTP");
    ASSERT_GT(port_, 0) << gateway_->Stderr();
  }
  void TearDown() override {
    gateway_->Signal(SIGTERM);
    EXPECT_EQ(gateway_->Wait(), 0) << gateway_->Stderr();
    simulator_.Stop();
  }

  // A GET, or a POST when there is a body or the method says so.
  web::test::TRawResponse Send(const std::string& Target, const std::string& Body = "",
                               const std::string& AppId = kPortalAppId, bool Post = false) {
    const std::string method = Body.empty() && !Post ? "GET" : "POST";
    auto connection = web::test::TTestConnection::Plain(port_);
    connection->Send(method + " " + Target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nappId: " + AppId +
                     "\r\nContent-Type: application/json\r\nContent-Length: " +
                     std::to_string(Body.size()) + "\r\n\r\n" + Body);
    web::test::TRawResponse answer = connection->ReadResponse();
    gateway_->ReadAvailable();
    return answer;
  }

  // The log's lines written since the last call (each after its time
  // stamp, the file in Windows-1251), waiting a moment for the line that
  // should come.
  std::string NewLogText(const std::string& Expected) {
    std::string text;
    for (int i = 0; i < 100; ++i) {
      text = ReadFile(folder_.Path / "gateway.log").substr(log_seen_);
      if (Expected.empty() || rtl::Cp1251ToUtf8(text).find(Expected) != std::string::npos) break;
      std::this_thread::sleep_for(20ms);
    }
    log_seen_ += text.size();
    return rtl::Cp1251ToUtf8(text);
  }

  TTempFolder folder_;
  appserver_sim::TAppServerSimulator simulator_{{.Port = FreePort(), .DbFile = ""}};
  std::unique_ptr<TGatewayProcess> gateway_;
  int port_ = 0;
  size_t log_seen_ = 0;
};

std::string WithoutThreadIds(const std::string& Text) {
  return std::regex_replace(Text, std::regex("(ThreadId=|thread )[0-9]+"), "$1{tid}");
}

TEST_F(FailureAnswersTest, EachErrorTypeWithItsStatusMessageAndLogLine) {
  ASSERT_EQ(Send("/salarydate?dbAlias=1").Status, 200);  // connected
  simulator_.Faults().Set(
      "TKavetServerMethods.GetKavetSalaryDate",
      {.ErrorText = "EDatabaseError: ###VALIDATE###Периодът е заключен###VALIDATE### (ред 12)",
       .Times = 1});
  // The server's data list arrives as something that is no dataset.
  simulator_.SetMethod("TKavetServerWebModuleMethods.GetData", [](dbx::TServerCall& Call) {
    Call.Out(1).SetStream(std::string_view("no dataset"));
  });
  struct TCase {
    const char* Name;
    std::string Target;
    std::string Body;
    std::string AppId;
    int Status;
    std::string Answer;
    std::string LogLine;  // "" when the case writes none; ending in ": " the start of one
  };
  const TCase cases[] = {
      {"an application the gateway does not know", "/salarydate?dbAlias=1", "", "bogus", 400,
       R"({"result":"error","data":{"code":2,"message":"Невалидно приложение!"}})",
       R"(Invalid AppId "bogus")"},
      {"a database the configuration does not hold", "/salarydate?dbAlias=99", "", kPortalAppId,
       400,
       R"({"result":"error","data":{"code":3,"message":"Невалиден идентификатор на БД \"99\"!"}})",
       R"(Invalid DB Id "99")"},
      {"the server's error, its message cut out of the markers", "/salarydate?dbAlias=1", "",
       kPortalAppId, 400,
       R"({"result":"error","data":{"code":1,"message":"*Exception in TGetSalaryDateProcessor, )"
       R"(ThreadId={tid}: Периодът е заключен"}})",
       "*Exception in TGetSalaryDateProcessor, ThreadId={tid}: Периодът е заключен"},
      {"a login without a user name", "/login", R"({"dbAlias":2,"userName":"","paswd":"x"})",
       kPortalAppId, 401,
       R"({"result":"error","data":{"code":7,"message":"*Exception in TWebLoginProcessor, )"
       R"(ThreadId={tid}: Грешно потребителско име или парола!"}})",
       "*Exception in TWebLoginProcessor, ThreadId={tid}: Грешно потребителско име или парола!"},
      {"a data list the gateway cannot read", "/absitems?dbAlias=1", "", kPortalAppId, 400,
       R"({"result":"error","data":{"code":5,"message":""}})",
       "TAbsItemsProcessor.DoProcessGetDataRequest exception: "},
      {"the portal's initialisation of a standard-mode database", "POST /init?dbAlias=1", "",
       kPortalAppId, 400,
       R"({"result":"error","data":{"code":6,"message":"WebInitProcessor exception: The current )"
       R"(connection to DB #1 does not allow ClientMode \"1\""}})",
       R"(WebInitProcessor exception: The current connection to DB #1 does not allow ClientMode "1")"},
      {"a template the server does not have", "/templates/42?dbAlias=1", "", kPortalAppId, 400,
       R"({"result":"error","data":{"code":8,"message":"GetTemplateFileProcessor exception: )"
       R"(Шаблон с номер 42 не е намерен"}})",
       "GetTemplateFileProcessor exception: Шаблон с номер 42 не е намерен"},
      {"a template id that names no template", "/templates/0?dbAlias=1", "", kPortalAppId, 400,
       R"({"result":"error","data":{"code":1,"message":"Невалиден идентификатор на шаблон \"0\"!"}})",
       ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const bool post = c.Target.rfind("POST ", 0) == 0;
    const web::test::TRawResponse answer =
        Send(post ? c.Target.substr(5) : c.Target, c.Body, c.AppId, post);
    EXPECT_EQ(answer.Status, c.Status);
    EXPECT_EQ(answer.Header("Content-Type"), "application/json");
    EXPECT_EQ(WithoutThreadIds(json::Parse(answer.Body).ToString()), c.Answer) << answer.Body;
    const std::string log = WithoutThreadIds(NewLogText(c.LogLine));
    if (!c.LogLine.empty()) {
      const bool start_only = c.LogLine.back() == ' ';
      EXPECT_NE(log.find(": " + c.LogLine + (start_only ? "" : "\r\n")), std::string::npos) << log;
    }
  }
}

TEST_F(FailureAnswersTest, AServerThatIsDownAndComesBack) {
  ASSERT_EQ(Send("/salarydate?dbAlias=1").Status, 200);
  NewLogText("");
  const std::string address = "127.0.0.1:" + std::to_string(simulator_.Port());
  simulator_.Stop();

  // The gateway finds no server to connect to: the client object's text
  // with the server's address and the reason, and the same in the log.
  const std::string reason =
      "InternalConnect exception, thread {tid}: Не може да се направи "
      "връзка с Кавет Сървър ";
  const std::string refused = "Unable to connect to " + address + ": Connection refused";
  web::test::TRawResponse down = GetAndWait(port_, "/salarydate?dbAlias=1").Answer;
  // That request may come before the gateway has seen its open connection
  // close (its callback channel's reader notices that on its own thread):
  // it then fails on the lost connection, and the next one opens anew.
  if (down.Body.find("CheckCommand: ") != std::string::npos) {
    EXPECT_EQ(WithoutThreadIds(json::Parse(down.Body).ToString()),
              R"({"result":"error","data":{"code":1,"message":"*TKavetClientConnectionException )"
              R"(in TGetSalaryDateProcessor, ThreadId={tid}: CheckCommand: връзката е )"
              R"(прекъсната!"}})");
    down = GetAndWait(port_, "/salarydate?dbAlias=1").Answer;
  }
  gateway_->ReadAvailable();
  EXPECT_EQ(down.Status, 400);
  EXPECT_EQ(
      WithoutThreadIds(json::Parse(down.Body).ToString()),
      R"({"result":"error","data":{"code":4,"message":"InternalConnect error, thread {tid}: )" +
          reason + R"(\")" + address + R"(\"\r\n)" + refused + R"("}})")
      << down.Body;
  const std::string log = WithoutThreadIds(NewLogText(refused));
  EXPECT_NE(log.find(": " + reason + "\"" + address + "\"|" + refused + "\r\n"), std::string::npos)
      << log;

  // Back on its port: the gateway connects again by itself.
  simulator_.Start();
  simulator_.Store().SetSetting("server_date", "46373");
  const web::test::TRawResponse back = Send("/salarydate?dbAlias=1");
  EXPECT_EQ(back.Status, 200);
  EXPECT_EQ(back.Body, R"({"result":"success","data":"2026-11-30"})");
}

}  // namespace
}  // namespace kavet::e2e
