// The WebGatewayService program against a hostile client, over real sockets
// with the simulator behind it: request smuggling through the body's
// framing, a folded head cut anywhere, fields slipped in through a trailer,
// Host and the forms of a request target, passwords in every form a body or
// query can carry them, lines forged into the log, bodies too large to log,
// chunk lines and trailers that never end, a crowd of connections that never
// send or send a byte, and a burst of large bodies whose memory must go back.

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/rtl/codepage.h"
#include "tests/e2e/descriptors.h"
#include "tests/e2e/gateway_process.h"
#include "tests/e2e/golden_envelopes.h"
#include "tests/e2e/live_gateway.h"
#include "tests/platform/web/test_connection.h"
#include "tests/support/sanitized_build.h"

namespace kavet::e2e {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The answers' status lines in what a connection received until it closed.
std::vector<std::string> StatusLines(const std::string& received) {
  std::vector<std::string> lines;
  for (size_t at = received.find("HTTP/1.1 "); at != std::string::npos;
       at = received.find("HTTP/1.1 ", at + 1)) {
    lines.push_back(received.substr(at, 12));
  }
  return lines;
}

// A body, or a request line, that hides a second request behind a framing
// another reader could take differently: only the first may be answered,
// with the refusal, and the connection then closes; the hidden DELETE never
// reaches the server.
TEST(HostileEdgeTest, AmbiguousFramingIsRefusedAndHidesNoRequest) {
  TLiveGateway gateway;
  ASSERT_GT(gateway.Port(), 0);
  const std::string app_id = std::string("appId: ") + kPortalAppId + "\r\n";
  const std::string hidden =
      "DELETE /deletedusers/602?dbAlias=1 HTTP/1.1\r\nHost: x\r\n" + app_id + "\r\n";
  struct Case {
    const char* framing;
    const char* status;
  } cases[] = {
      {"Transfer-Encoding: identity\r\n", "HTTP/1.1 400"},
      {"Transfer-Encoding: xchunked\r\n", "HTTP/1.1 400"},
      {"Transfer-Encoding: chunked, identity\r\n", "HTTP/1.1 400"},
      {"Transfer-Encoding: chunked, chunked\r\n", "HTTP/1.1 400"},
      {"Transfer-Encoding: CHUNKED ,x\r\n", "HTTP/1.1 400"},
      {"Transfer-Encoding: identity\r\nContent-Length: 0\r\n", "HTTP/1.1 400"},
      {"Transfer-Encoding: gzip, chunked\r\n", "HTTP/1.1 501"},
      {"Content-Type: application/json\r\nX-Folded: a\r\n b\r\n", "HTTP/1.1 400"},
      {"Transfer-Encoding:\r\n chunked\r\n", "HTTP/1.1 400"},
  };
  for (const auto& c : cases) {
    gateway.MarkCalls();
    auto connection = web::test::TTestConnection::Plain(gateway.Port());
    connection->TrySend("POST /init?dbAlias=2 HTTP/1.1\r\nHost: x\r\n" + app_id + c.framing +
                        "\r\n" + hidden);
    EXPECT_EQ(StatusLines(connection->ReadToClose()), std::vector<std::string>{c.status})
        << c.framing;
    EXPECT_EQ(gateway.CallsSinceMark(), std::vector<std::string>{}) << c.framing;
  }
  // A single chunked, in any case and with white space, is read as the body.
  auto connection = web::test::TTestConnection::Plain(gateway.Port());
  connection->Send("GET /salarydate?dbAlias=1 HTTP/1.1\r\nHost: x\r\n" + app_id +
                   "Transfer-Encoding: \tChunked \r\n\r\n2\r\n{}\r\n0\r\n\r\n");
  EXPECT_EQ(connection->ReadResponse().Status, 200);
  EXPECT_FALSE(connection->ClosedByServer(100));
}

// What the gateway answers when a request is refused before it is read.
// The answer to an appId the gateway does not know (as sent: non-ASCII
// escaped).
constexpr const char* kInvalidAppIdAnswer =
    R"({"result":"error","data":{"code":2,"message":"\u041D\u0435\u0432\u0430\u043B\u0438\u0434\u043D\u043E )"
    R"(\u043F\u0440\u0438\u043B\u043E\u0436\u0435\u043D\u0438\u0435!"}})";

constexpr const char* kBare400 =
    "HTTP/1.1 400 Bad Request\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";

using test_support::kSanitized;

// A head with Transfer-Encoding folded onto the next line, sent in two pieces
// cut at every byte up to the end of the folded line: refused every time,
// and the request hidden behind it never reaches the server.
TEST(HostileEdgeTest, AFoldedHeadIsRefusedWhereverItIsCut) {
  TLiveGateway gateway;
  ASSERT_GT(gateway.Port(), 0);
  const std::string head = std::string("POST /init?dbAlias=2 HTTP/1.1\r\nHost: x\r\nappId: ") +
                           kPortalAppId + "\r\nTransfer-Encoding:\r\n chunked\r\n";
  const std::string bytes =
      head + "\r\n0\r\n\r\nDELETE /deletedusers/602?dbAlias=1 HTTP/1.1\r\nHost: x\r\nappId: " +
      kPortalAppId + "\r\n\r\n";
  gateway.MarkCalls();
  for (size_t split = 1; split <= head.size(); ++split) {
    auto connection = web::test::TTestConnection::Plain(gateway.Port());
    connection->TrySend(std::string_view(bytes).substr(0, split));
    // The server reads the first piece on its own.
    std::this_thread::sleep_for(kSanitized ? 20ms : 5ms);
    connection->TrySend(std::string_view(bytes).substr(split));
    EXPECT_EQ(connection->ReadToClose(), kBare400) << "cut at " << split;
  }
  EXPECT_EQ(gateway.CallsSinceMark(), std::vector<std::string>{});
}

// The head is checked as it stands: an appId (or dbAlias, or Content-Type)
// sent in a chunked body's trailer does not count.
TEST(HostileEdgeTest, ATrailerCannotStandInForTheHead) {
  TLiveGateway gateway;
  ASSERT_GT(gateway.Port(), 0);
  const std::string app_id = std::string("appId: ") + kPortalAppId + "\r\n";
  const std::string chunked = "Transfer-Encoding: chunked\r\n\r\n0\r\n";
  auto connection = web::test::TTestConnection::Plain(gateway.Port());
  connection->Send("GET /salarydate?dbAlias=2 HTTP/1.1\r\nHost: x\r\n" + chunked + app_id + "\r\n");
  const auto refused = connection->ReadResponse();
  EXPECT_EQ(refused.Status, 400);
  EXPECT_EQ(refused.Body, Error(1, "Invalid request content!"));
  // The same appId in the head is taken.
  connection->Send("GET /salarydate?dbAlias=2 HTTP/1.1\r\nHost: x\r\n" + app_id + chunked + "\r\n");
  EXPECT_EQ(connection->ReadResponse().Status, 200);
}

// No trailer field acts: Connection: close does not close, Content-Length
// and Transfer-Encoding do not change the framing. A folded trailer line is
// refused as a folded header line is.
TEST(HostileEdgeTest, TrailerFieldsHaveNoEffect) {
  TLiveGateway gateway;
  ASSERT_GT(gateway.Port(), 0);
  const std::string head = std::string("GET /salarydate?dbAlias=2 HTTP/1.1\r\nHost: x\r\nappId: ") +
                           kPortalAppId + "\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n";
  auto connection = web::test::TTestConnection::Plain(gateway.Port());
  for (const char* trailer :
       {"Connection: close\r\n", "Content-Length: 3\r\n", "Transfer-Encoding: gzip\r\n"}) {
    connection->Send(head + trailer + "\r\n");
    EXPECT_EQ(connection->ReadResponse().Status, 200) << trailer;
    EXPECT_FALSE(connection->ClosedByServer(100)) << trailer;
  }
  gateway.MarkCalls();
  connection->TrySend(head + "X-A: 1\r\n folded\r\n\r\n");
  EXPECT_EQ(connection->ReadToClose(), kBare400);
  EXPECT_EQ(gateway.CallsSinceMark(), std::vector<std::string>{});
}

// A client may send a CR LF after a POST body: one empty line (or two)
// before a request line is skipped on a kept connection; more are refused.
TEST(HostileEdgeTest, AnEmptyLineBeforeARequestLineIsSkipped) {
  TLiveGateway gateway;
  ASSERT_GT(gateway.Port(), 0);
  const std::string request =
      std::string("GET /salarydate?dbAlias=2 HTTP/1.1\r\nHost: x\r\nappId: ") + kPortalAppId +
      "\r\n\r\n";
  auto connection = web::test::TTestConnection::Plain(gateway.Port());
  connection->Send(std::string("POST /login HTTP/1.1\r\nHost: x\r\nappId: ") + kPortalAppId +
                   "\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}\r\n");
  EXPECT_GT(connection->ReadResponse().Status, 0);
  connection->Send(request);
  EXPECT_EQ(connection->ReadResponse().Status, 200);
  connection->Send("\n" + request);
  EXPECT_EQ(connection->ReadResponse().Status, 200);
  EXPECT_FALSE(connection->ClosedByServer(100));
  connection->TrySend("\r\n\r\n\r\n" + request);
  EXPECT_EQ(connection->ReadToClose(), kBare400);
}

// RFC 9112 3.2: an HTTP/1.1 request without exactly one Host is refused; an
// absolute-form target is served as its path and query.
TEST(HostileEdgeTest, HostOnceAndTheAbsoluteFormOfATarget) {
  TLiveGateway gateway;
  ASSERT_GT(gateway.Port(), 0);
  const std::string app_id = std::string("appId: ") + kPortalAppId + "\r\n";
  for (const std::string& hosts : {std::string(), std::string("Host: a\r\nHost: a\r\n")}) {
    auto connection = web::test::TTestConnection::Plain(gateway.Port());
    connection->TrySend("GET /salarydate?dbAlias=2 HTTP/1.1\r\n" + hosts + app_id + "\r\n");
    EXPECT_EQ(connection->ReadToClose(), kBare400) << hosts;
  }
  const auto origin_form = gateway.Send("GET", "/salarydate?dbAlias=2");
  ASSERT_EQ(origin_form.Status, 200);
  auto connection = web::test::TTestConnection::Plain(gateway.Port());
  connection->Send("GET http://127.0.0.1:" + std::to_string(gateway.Port()) +
                   "/salarydate?dbAlias=2 HTTP/1.1\r\nHost: other\r\n" + app_id + "\r\n");
  const auto absolute_form = connection->ReadResponse();
  EXPECT_EQ(absolute_form.Status, 200);
  EXPECT_EQ(absolute_form.Body, origin_form.Body);
  // Another scheme is no absolute form the gateway serves: no route takes it.
  connection->Send("GET ftp://127.0.0.1/salarydate?dbAlias=2 HTTP/1.1\r\nHost: x\r\n" + app_id +
                   "\r\n");
  const auto other_scheme = connection->ReadResponse();
  EXPECT_EQ(other_scheme.Status, 400);
  EXPECT_EQ(other_scheme.Body, Error(1, "Bad Request!"));
}

class HostileEdgeLogTest : public ::testing::Test {
 protected:
  void Start(std::vector<std::string> env = {}) {
    TLiveGatewayOptions options;
    options.SysLogFile = log_file_.string();
    options.Env = std::move(env);
    gateway_ = std::make_unique<TLiveGateway>(options);
    ASSERT_GT(gateway_->Port(), 0);
  }

  // The log's lines written since the last call, once one names `path`.
  std::string NewLogText(const std::string& path) {
    std::string text;
    const auto give_up = Clock::now() + 5s;
    do {
      text = rtl::Cp1251ToUtf8(ReadFile(log_file_).substr(seen_));
      if (text.find(path) != std::string::npos) break;
      std::this_thread::sleep_for(20ms);
    } while (Clock::now() < give_up);
    seen_ += rtl::Utf8ToCp1251(text).size();
    return text;
  }

  TTempFolder folder_;
  std::filesystem::path log_file_ = folder_.Path / "gateway.log";
  std::unique_ptr<TLiveGateway> gateway_;
  size_t seen_ = 0;
};

TEST_F(HostileEdgeLogTest, PasswordsOfEveryFormStayOutOfTheLog) {
  Start();
  const THeaderList form = {{"Content-Type", "application/x-www-form-urlencoded"},
                            {"dbAlias", "2"}};
  struct Case {
    const char* name;
    const char* method;
    std::string target;
    std::string body;
    THeaderList headers;
    std::vector<std::string> secrets;
  } cases[] = {
      {"a form body",
       "POST",
       "/passwordchange",
       "userId=502&empId=18&currentPassword=Forma-Stara-1&newPassword=Forma-Nova-1",
       form,
       {"Forma-Stara-1", "Forma-Nova-1"}},
      {"a form body with encoded names",
       "POST",
       "/passwordchange",
       "userId=502&current%50assword=Forma-Stara-2&new%70wd=Forma-Nova-2",
       form,
       {"Forma-Stara-2", "Forma-Nova-2"}},
      {"single quotes",
       "POST",
       "/login",
       "{'userName':'ivan.petrov','paswd':'Kavichki-1'}",
       {{"dbAlias", "2"}},
       {"Kavichki-1"}},
      {"bare names",
       "POST",
       "/login",
       "{userName: 'ivan.petrov', paswd: Bez-Kavichki-1}",
       {{"dbAlias", "2"}},
       {"Bez-Kavichki-1"}},
      {"cut-off JSON",
       "POST",
       "/login",
       R"({"userName":"ivan.petrov","paswd":"Otrqzan-1)",
       {{"dbAlias", "2"}},
       {"Otrqzan-1"}},
      {"JSON",
       "POST",
       "/login",
       R"({"userName":"ivan.petrov","paswd" : "Json-1","dbAlias":2})",
       {},
       {"Json-1"}},
      {"a query string",
       "GET",
       "/salarydate?dbAlias=2&pwd=Zaqvka-1&userPassword=Zaqvka-2&Passwd=Zaqvka-3",
       "",
       {},
       {"Zaqvka-1", "Zaqvka-2", "Zaqvka-3"}},
      {"a form value with a space",
       "POST",
       "/passwordchange",
       "currentPassword=open Prostranstvo-1&newPassword=Nova+Prostranstvo-2&userId=502",
       form,
       {"Prostranstvo-1", "Prostranstvo-2"}},
      {"multipart, by part name",
       "POST",
       "/login",
       "--b\r\nContent-Disposition: form-data; name=\"userName\"\r\n\r\nivan.petrov\r\n"
       "--b\r\nContent-Disposition: form-data; name=\"paswd\"\r\n\r\nChasti-1\r\n--b--\r\n",
       {{"Content-Type", "multipart/form-data; boundary=b"}, {"dbAlias", "2"}},
       {"Chasti-1"}},
      {"XML, by element name",
       "POST",
       "/login",
       "<login><userName>ivan.petrov</userName><paswd>Elementi-1</paswd></login>",
       {{"Content-Type", "application/xml"}, {"dbAlias", "2"}},
       {"Elementi-1"}},
      {"JSON named passwd, in any case, nested and escaped",
       "POST",
       "/login",
       R"({"userName":"ivan.petrov","passwd":"Json-2","x":{"PassWD":"Json-3"},)"
       R"("pass\u0077d":"Json-4","dbAlias":2})",
       {},
       {"Json-2", "Json-3", "Json-4"}},
  };
  for (const auto& c : cases) {
    const auto answer = gateway_->Send(c.method, c.target, c.body, c.headers);
    EXPECT_GT(answer.Status, 0) << c.name;
    const std::string path = c.target.substr(0, c.target.find('?'));
    const std::string logged = NewLogText("->" + std::string(c.method) + " " + path);
    EXPECT_NE(logged.find("->" + std::string(c.method) + " " + path), std::string::npos)
        << c.name << ": " << logged;
    for (const std::string& secret : c.secrets) {
      EXPECT_EQ(logged.find(secret), std::string::npos) << c.name << ": " << logged;
    }
  }
}

// A body the gateway did not read as a JSON object shows in the log by its
// content type and length only.
TEST_F(HostileEdgeLogTest, AnUnreadBodyIsLoggedByItsTypeAndLength) {
  Start();
  const std::string xml = "<login><paswd>Elementi-2</paswd></login>";
  EXPECT_EQ(gateway_->Send("POST", "/login", xml, {{"Content-Type", "application/xml"}}).Body,
            Error(1, "Invalid request content!"));
  EXPECT_NE(NewLogText("->POST /login")
                .find("->POST /login [body not logged: application/xml, 40 bytes] [Time="),
            std::string::npos);
  EXPECT_GT(gateway_->Send("POST", "/login", "{'paswd':'Kavichki-2'}").Status, 0);
  EXPECT_NE(NewLogText("->POST /login")
                .find("->POST /login [body not logged: application/json, 22 bytes] [Time="),
            std::string::npos);
}

// The log file as written holds no byte 0x80 to 0x9F, which a terminal may
// take for a C1 control (NEL, CSI, OSC).
void ExpectNoC1Byte(const std::string& bytes) {
  for (size_t at = 0; at < bytes.size(); ++at) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    ASSERT_FALSE(byte >= 0x80 && byte <= 0x9F)
        << "byte " << static_cast<int>(byte) << " in "
        << rtl::Cp1251ToUtf8(bytes.substr(bytes.rfind('\n', at) + 1, 120));
  }
}

std::string Repeated(std::string_view text, size_t times) {
  std::string repeated;
  for (size_t i = 0; i < times; ++i) repeated += text;
  return repeated;
}

// No request writes a line of its own into the log, nor control sequences:
// a CR, LF, CR LF or ESC encoded in the path or the query, or a C1 control
// or tab in a header, is written escaped (a CR LF pair as "|", as the log
// writes line ends inside any message), and so is a character whose
// Windows-1251 byte is 0x80 to 0x9F ("\u2026" for "…"), cut as any other
// value when it is long. Raw control characters in a header are refused
// before the request is read.
TEST_F(HostileEdgeLogTest, NoRequestForgesALine) {
  Start();
  struct Case {
    const char* name;
    std::string target;
    THeaderList headers;
    std::string logged;
  } cases[] = {
      {"LF in the path",
       "/employees/17%0AFORGED/basedata?dbAlias=2",
       {},
       R"(->GET /employees/17\nFORGED/basedata )"},
      {"CR in the path",
       "/employees/17%0DFORGED/basedata?dbAlias=2",
       {},
       R"(->GET /employees/17\rFORGED/basedata )"},
      {"CR LF in the path",
       "/employees/17%0D%0AFORGED/basedata?dbAlias=2",
       {},
       "->GET /employees/17|FORGED/basedata "},
      {"ESC in the path",
       "/employees/17%1B%5B2J/basedata?dbAlias=2",
       {},
       R"(->GET /employees/17\x1b[2J/basedata )"},
      {"LF, CR LF and ESC in the query",
       "/salarydate?dbAlias=2&a=%0AFORGED&b=%0D%0AFORGED%1B",
       {},
       R"("a":"\nFORGED","b":"\r\nFORGED\u001B")"},
      {"a C1 control and a tab in a header",
       "/salarydate?dbAlias=2&c=1",
       {{"User-Agent",
         "x\xc2\x9b"
         "2J\tFORGED"}},
       R"((x\u009B2J\tFORGED)->GET /salarydate)"},
      {"characters written as bytes 0x80-0x9F, in a header",
       "/salarydate?dbAlias=2&c=2",
       {{"User-Agent", "Ђорђе “Шефа” – 5€… ›2J ™"}},
       R"((\u0402ор\u0452е \u201CШефа\u201D \u2013 5\u20AC\u2026 \u203A2J \u2122)->GET )"},
      {"a long run of them, cut at a character's start",
       "/salarydate?dbAlias=2&c=3",
       {{"User-Agent", Repeated("…", 300)}},
       "(" + Repeated(R"(\u2026)", 170) + "...[cut, 900 bytes in all])->GET "},
      {"in the query",
       "/salarydate?dbAlias=2&d=%E2%80%9Cx%E2%80%9D%D0%96",
       {},
       R"("d":"\u201Cx\u201DЖ")"},
  };
  for (const auto& c : cases) {
    EXPECT_GT(gateway_->Send("GET", c.target, "", c.headers).Status, 0) << c.name;
    const std::string logged = NewLogText(c.logged);
    EXPECT_NE(logged.find(c.logged), std::string::npos) << c.name << ": " << logged;
  }
  // And in a body.
  EXPECT_GT(
      gateway_->Send("POST", "/login", R"({"dbAlias":2,"userName":"„Ђ“…","paswd":"a"})").Status, 0);
  const std::string body = NewLogText("->POST /login");
  EXPECT_NE(body.find(R"("userName":"\u201E\u0402\u201C\u2026","paswd":"***")"), std::string::npos)
      << body;

  auto raw = web::test::TTestConnection::Plain(gateway_->Port());
  raw->TrySend(
      std::string("GET /salarydate?dbAlias=2&marker=RawEscape HTTP/1.1\r\nHost: x\r\nappId: ") +
      kPortalAppId + "\r\nUser-Agent: \x1b]0;FORGED\x07\r\n\r\n");
  EXPECT_EQ(raw->ReadToClose(), kBare400);

  const std::string log = rtl::Cp1251ToUtf8(ReadFile(log_file_));
  for (size_t line = 0; line != std::string::npos; line = log.find('\n', line + 1)) {
    const size_t start = line == 0 ? 0 : line + 1;
    EXPECT_NE(log.compare(start, 6, "FORGED"), 0) << log.substr(start, 80);
  }
  EXPECT_EQ(log.find('\x1b'), std::string::npos);
  EXPECT_EQ(log.find("RawEscape"), std::string::npos);
  // Every line ends with CR LF: no lone CR or LF.
  size_t line_ends = 0;
  for (size_t at = log.find('\n'); at != std::string::npos; at = log.find('\n', at + 1)) {
    EXPECT_TRUE(at > 0 && log[at - 1] == '\r') << at;
    ++line_ends;
  }
  EXPECT_EQ(static_cast<size_t>(std::count(log.begin(), log.end(), '\r')), line_ends);
  ExpectNoC1Byte(ReadFile(log_file_));
}

// Checks the whole log file: no line begins with `forged`, no raw control
// byte but the CR LF that ends each line.
void ExpectNoForgedLine(const std::string& log, const std::vector<std::string>& forged) {
  size_t line_ends = 0;
  for (size_t start = 0; start < log.size();) {
    size_t end = log.find("\r\n", start);
    if (end == std::string::npos) end = log.size();
    const std::string line = log.substr(start, end - start);
    for (const std::string& text : forged) {
      EXPECT_FALSE(line.starts_with(text)) << line;
    }
    for (const char c : line) {
      const auto u = static_cast<unsigned char>(c);
      EXPECT_FALSE(u < 0x20 || u == 0x7F) << "byte " << static_cast<int>(u) << " in " << line;
    }
    start = end + 2;
    ++line_ends;
  }
  EXPECT_TRUE(log.ends_with("\r\n"));
  EXPECT_EQ(static_cast<size_t>(std::count(log.begin(), log.end(), '\n')), line_ends);
}

// Lines other than request lines quote outside text too: an appId from the
// body or the query (read before the header's), an error text from the
// server. Each is written escaped, as the request line is, and the file
// holds no byte 0x80 to 0x9F.
TEST_F(HostileEdgeLogTest, NoMessageForgesALine) {
  Start();
  // The body's JSON escapes make a raw LF and ESC in the appId.
  const std::string forged_body =
      R"({"appId":"x\n18.12.2026 00:00:00.000: *** Service stopped\u001b[31m",)"
      R"("dbAlias":2,"userName":"a","paswd":"b"})";
  EXPECT_EQ(gateway_->Send("POST", "/login", forged_body).Body, kInvalidAppIdAnswer);
  EXPECT_NE(NewLogText("Invalid AppId")
                .find(R"(Invalid AppId "x\n18.12.2026 00:00:00.000: *** Service stopped\x1b[31m")"
                      "\r\n"),
            std::string::npos);
  EXPECT_EQ(gateway_->Send("GET", "/companyinfo?dbAlias=2&appId=y%0AFORGED").Body,
            kInvalidAppIdAnswer);
  EXPECT_NE(NewLogText("Invalid AppId").find(R"(Invalid AppId "y\nFORGED")"), std::string::npos);
  // "…" and "›" would be written as bytes 0x85 (NEL) and 0x9B (CSI).
  EXPECT_EQ(gateway_->Send("GET", "/companyinfo?dbAlias=2&appId=z%E2%80%A6%E2%80%BA31m").Body,
            kInvalidAppIdAnswer);
  EXPECT_NE(NewLogText("Invalid AppId").find(R"(Invalid AppId "z\u2026\u203A31m")"),
            std::string::npos);

  // The server's error text, with line breaks and a colour sequence in it.
  gateway_->Simulator().Faults().Set(
      "TKavetServerMethods.GetKavetSalaryDate",
      {.ErrorText = "Периодът е заключен\r\nFORGED by CR LF\nFORGED by LF\x1b[31m „до 31.12“ …",
       .Times = 1});
  EXPECT_EQ(gateway_->Send("GET", "/salarydate?dbAlias=1").Status, 400);
  const std::string error_line = NewLogText("Периодът");
  EXPECT_NE(error_line.find(R"(Периодът е заключен|FORGED by CR LF\nFORGED by LF\x1b[31m )"
                            R"(\u201Eдо 31.12\u201C \u2026)"),
            std::string::npos)
      << error_line;

  ExpectNoForgedLine(rtl::Cp1251ToUtf8(ReadFile(log_file_)),
                     {"FORGED", "18.12.2026 00:00:00.000: *** Service stopped"});
  ExpectNoC1Byte(ReadFile(log_file_));
}

// A quoted outside value is cut to a few hundred bytes, with a mark that says
// how long it was: a 200,000-character appId makes a short line.
TEST_F(HostileEdgeLogTest, AHugeAppIdMakesABoundedLine) {
  Start();
  const std::string app_id(200000, 'A');
  EXPECT_EQ(gateway_
                ->Send("POST", "/login",
                       R"({"appId":")" + app_id + R"(","dbAlias":2,"userName":"a","paswd":"b"})")
                .Body,
            kInvalidAppIdAnswer);
  const std::string logged = NewLogText("Invalid AppId");
  const size_t start = logged.find("Invalid AppId");
  ASSERT_NE(start, std::string::npos);
  const std::string line = logged.substr(start, logged.find("\r\n", start) - start);
  EXPECT_EQ(line, "Invalid AppId \"" + std::string(512, 'A') + "...[cut, 200000 bytes in all]\"");
  // The request line keeps its excerpt (4 KiB by default): the log grows by
  // a few KiB for the request, not by the appId.
  EXPECT_LT(std::filesystem::file_size(log_file_), 8000u);
}

// The log receives the gateway's own JSON of the input: a "=" inside a string
// is text, so the user name and everything after stay, and only the password
// is masked. A query value (quoted or not) is masked whole, to its "&".
TEST_F(HostileEdgeLogTest, TheMaskReadsJsonAsJson) {
  Start();
  const std::string login =
      R"({"dbAlias":2,"n":"pwd=x","userName":"ivan.petrov","paswd":"portal-demo-1"})";
  EXPECT_EQ(gateway_->Send("POST", "/login", login).Status, 200);
  const std::string logged = NewLogText("->POST /login");
  EXPECT_NE(
      logged.find(
          R"(->POST /login {"dbAlias":2,"n":"pwd=x","userName":"ivan.petrov","paswd":"***","appId":")" +
          std::string(kPortalAppId) + R"("} [Time=)"),
      std::string::npos)
      << logged;
  EXPECT_EQ(logged.find("portal-demo-1"), std::string::npos);

  EXPECT_GT(gateway_
                ->Send("GET",
                       "/salarydate?dbAlias=2&password=%22Kavichki-3%22opashka&x=1&"
                       "pwd='Kavichki-4'opashka&y=2")
                .Status,
            0);
  const std::string query = NewLogText("->GET /salarydate");
  EXPECT_NE(query.find(R"({"dbAlias":"2","password":"***","x":"1","pwd":"***","y":"2","appId":")" +
                       std::string(kPortalAppId) + R"("} [Time=)"),
            std::string::npos)
      << query;
  EXPECT_EQ(query.find("Kavichki"), std::string::npos);
  EXPECT_EQ(query.find("opashka"), std::string::npos);
}

TEST_F(HostileEdgeLogTest, ARequestLineCarriesABoundedExcerpt) {
  Start({"KAVET_LOG_REQUEST_EXCERPT_BYTES=64"});
  // The cut falls inside the password: it is masked before the cut.
  const std::string body =
      R"({"userName":"ivan.petrov","dbAlias":2,"note":"x","paswd":"Prerqzana-)" +
      std::string(4 * 1024 * 1024, 'p') + R"("})";
  const auto before = std::filesystem::file_size(log_file_);
  EXPECT_GT(gateway_->Send("POST", "/login", body).Status, 0);
  const std::string logged = NewLogText("->POST /login");
  EXPECT_EQ(logged.find("Prerqz"), std::string::npos) << logged;
  // Raw, the first 64 bytes would end 6 bytes into the password.
  EXPECT_NE(logged.find(R"({"userName":"ivan.petrov","dbAlias":2,"note":"x","paswd":"***",")"),
            std::string::npos)
      << logged;
  EXPECT_NE(logged.find(" bytes in all] [Time="), std::string::npos) << logged;
  EXPECT_LT(std::filesystem::file_size(log_file_) - before, 1024u);

  struct stat st {};
  ASSERT_EQ(::stat(log_file_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(HostileEdgeLogTest, TheDefaultExcerptIsAFewKibibytes) {
  Start();
  const std::string body = R"({"userName":"ivan.petrov","paswd":"p","note":")" +
                           std::string(8 * 1024 * 1024, 'n') + R"("})";
  const auto before = std::filesystem::file_size(log_file_);
  EXPECT_GT(gateway_->Send("POST", "/login", body, {{"dbAlias", "2"}}).Status, 0);
  const std::string logged = NewLogText("->POST /login");
  EXPECT_NE(logged.find("...[cut, "), std::string::npos);
  const auto grown = std::filesystem::file_size(log_file_) - before;
  EXPECT_GT(grown, 4000u);
  EXPECT_LT(grown, 6000u);
}

// More connections than the gateway takes (4,096), each having sent
// `first_bytes` (maybe none), then a client that comes to ask: it is answered
// at once. Under the sanitizers, with other tests beside it, accepting and
// closing the crowd's connections ahead of the client takes seconds: there
// the time is not held, only the answer. Returns the crowd, oldest first.
std::vector<std::unique_ptr<web::test::TTestConnection>> ACrowdThenAClient(
    TLiveGateway& gateway, std::string_view first_bytes) {
  constexpr size_t kCrowd = 4200;
  AllowDescriptors(kCrowd + 512);
  std::vector<std::unique_ptr<web::test::TTestConnection>> crowd;
  for (size_t i = 0; i < kCrowd; ++i) {
    crowd.push_back(web::test::TTestConnection::Plain(gateway.Port()));
    if (!first_bytes.empty()) crowd.back()->Send(first_bytes);
  }
  const auto start = Clock::now();
  const auto answer = gateway.Send("GET", "/salarydate?dbAlias=1");
  const auto took = Clock::now() - start;
  EXPECT_EQ(answer.Status, 200);
  if (!kSanitized) {
    EXPECT_LT(took, 1s);
  }
  return crowd;
}

// Connections that never send give way to a client that asks, and are
// closed after a short first-byte deadline.
TEST(HostileEdgeCrowdTest, SilentConnectionsGiveWayToAClientThatAsks) {
  TLiveGateway gateway;
  ASSERT_GT(gateway.Port(), 0);
  auto silent = ACrowdThenAClient(gateway, "");

  // The first-byte deadline (3 s) closes every silent connection.
  const auto give_up = Clock::now() + 8s;
  size_t open = silent.size();
  while (open > 0 && Clock::now() < give_up) {
    std::this_thread::sleep_for(200ms);
    open = 0;
    for (auto& connection : silent) {
      if (connection && connection->ClosedByServer(0)) connection.reset();
      if (connection) ++open;
    }
  }
  EXPECT_EQ(open, 0u);
  silent.clear();
  EXPECT_EQ(gateway.Send("GET", "/salarydate?dbAlias=1").Status, 200);
}

// Connections that each sent one byte of a head and no more give way too,
// oldest first.
TEST(HostileEdgeCrowdTest, ConnectionsThatSentAByteGiveWayToAClientThatAsks) {
  TLiveGateway gateway;
  ASSERT_GT(gateway.Port(), 0);
  auto started = ACrowdThenAClient(gateway, "G");
  // The first ones went to make room; the last ones still wait.
  EXPECT_TRUE(started.front()->ClosedByServer(2000));
  EXPECT_FALSE(started.back()->ClosedByServer(0));
}

// The gateway's process id: the child of this process that runs it.
pid_t GatewayPid() {
  DIR* proc = ::opendir("/proc");
  pid_t found = -1;
  while (dirent* entry = proc ? ::readdir(proc) : nullptr) {
    const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
    if (pid <= 0) continue;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t name_end = text.rfind(')');
    if (name_end == std::string::npos || text.find("(WebGatewayServ") == std::string::npos) {
      continue;
    }
    char state = 0;
    int parent = 0;
    if (std::sscanf(text.c_str() + name_end + 1, " %c %d", &state, &parent) == 2 &&
        parent == ::getpid()) {
      found = pid;
      break;
    }
  }
  if (proc) ::closedir(proc);
  return found;
}

// Resident memory of a process, in MiB.
double ResidentMiB(pid_t pid) {
  std::ifstream statm("/proc/" + std::to_string(pid) + "/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) /
         (1024.0 * 1024.0);
}

// A chunk's size line whose extension never ends, and a trailer that never
// ends, are refused once past their limit (a few KiB) and the connection
// closed: the gateway holds no more of them however much is sent.
TEST(HostileEdgeMemoryTest, EndlessChunkLinesAndTrailersAreRefusedEarly) {
  TLiveGateway gateway;
  ASSERT_GT(gateway.Port(), 0);
  const pid_t pid = GatewayPid();
  ASSERT_GT(pid, 0);
  const std::string head =
      std::string("POST /login HTTP/1.1\r\nHost: x\r\nappId: ") + kPortalAppId +
      "\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n";
  struct Case {
    const char* name;
    std::string start;
    char filler;
  } cases[] = {
      {"a chunk extension", "1;", 'a'},
      {"a trailer", "0\r\nX-T: ", 't'},
  };
  for (const auto& c : cases) {
    // A few KiB past the limit: answered 400.
    auto connection = web::test::TTestConnection::Plain(gateway.Port());
    connection->TrySend(head + c.start + std::string(24 * 1024, c.filler));
    EXPECT_EQ(connection->ReadToClose(), kBare400) << c.name;

    // 48 MiB: the connection is closed long before it is all sent.
    for (int i = 0; i < 5; ++i) gateway.Send("GET", "/salarydate?dbAlias=1");
    const double before = ResidentMiB(pid);
    auto flood = web::test::TTestConnection::Plain(gateway.Port());
    const std::string piece(64 * 1024, c.filler);
    size_t sent = 0;
    if (flood->TrySend(head + c.start)) {
      while (sent < 48 * 1024 * 1024 && flood->TrySend(piece)) sent += piece.size();
    }
    const double after = ResidentMiB(pid);
    std::printf("%s: %zu bytes sent; resident MiB before %.1f, after %.1f\n", c.name, sent, before,
                after);
    EXPECT_LT(sent, 48u * 1024 * 1024) << c.name;
    if (!kSanitized) {
      EXPECT_LT(after - before, 4.0) << c.name;
    }
  }
  EXPECT_EQ(gateway.Send("GET", "/salarydate?dbAlias=1").Status, 200);
}

// A burst of large bodies from clients in parallel, each read, parsed,
// served and logged: once they are answered, the gateway's resident memory
// falls back near where it was before.
TEST_F(HostileEdgeLogTest, MemoryGoesBackAfterABurstOfLargeBodies) {
  if (kSanitized) {
    GTEST_SKIP() << "the sanitizers keep freed memory resident, and their instrumentation takes "
                    "the large bodies past the client's time limit";
  }
  Start();
  const pid_t pid = GatewayPid();
  ASSERT_GT(pid, 0);
  for (int i = 0; i < 20; ++i) gateway_->Send("GET", "/salarydate?dbAlias=1");
  std::this_thread::sleep_for(500ms);
  const double idle = ResidentMiB(pid);

  // One long string, and many small members.
  const std::string one_string = R"({"userName":"ivan.petrov","paswd":"p","note":")" +
                                 std::string(8 * 1024 * 1024, 'n') + R"("})";
  std::string many_members = R"({"userName":"ivan.petrov","paswd":"p")";
  for (int i = 0; many_members.size() < 4 * 1024 * 1024; ++i) {
    many_members += ",\"m" + std::to_string(i) + "\":[" + std::to_string(i) + ",\"v\"]";
  }
  many_members += "}";
  double peak = idle;
  std::vector<std::thread> clients;
  std::atomic<int> finished{0};
  std::atomic<int> answered{0};
  for (int c = 0; c < 3; ++c) {
    clients.emplace_back([&, c] {
      for (int i = 0; i < 2; ++i) {
        const std::string& body = (c + i) % 2 == 0 ? one_string : many_members;
        try {
          if (gateway_->Send("POST", "/login", body, {{"dbAlias", "2"}}).Status > 0) ++answered;
        } catch (const std::exception&) {
        }
        ++finished;
      }
    });
  }
  while (finished < 6) {
    peak = std::max(peak, ResidentMiB(pid));
    std::this_thread::sleep_for(20ms);
  }
  for (auto& client : clients) client.join();
  EXPECT_EQ(answered, 6);
  peak = std::max(peak, ResidentMiB(pid));

  double after = ResidentMiB(pid);
  const auto give_up = Clock::now() + 5s;
  while (after > idle + 24 && Clock::now() < give_up) {
    std::this_thread::sleep_for(100ms);
    after = ResidentMiB(pid);
  }
  std::printf("resident MiB: idle %.1f, peak %.1f, after %.1f\n", idle, peak, after);
  EXPECT_LT(after, idle + 24) << "peak " << peak;
}

}  // namespace
}  // namespace kavet::e2e
