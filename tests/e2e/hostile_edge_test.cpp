// The WebGatewayService program against a hostile client, over real sockets
// with the simulator behind it: request smuggling through the body's
// framing, passwords in every form a body or query can carry them, bodies
// too large to log, a crowd of connections that never send, and a burst of
// large bodies whose memory must go back.

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/rtl/codepage.h"
#include "tests/e2e/gateway_process.h"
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
       "/salarydate?dbAlias=2&pwd=Zaqvka-1&userPassword=Zaqvka-2",
       "",
       {},
       {"Zaqvka-1", "Zaqvka-2"}},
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

using test_support::kSanitized;

// Raises this process's descriptor limit to what `count` sockets need.
void AllowDescriptors(size_t count) {
  rlimit files{};
  getrlimit(RLIMIT_NOFILE, &files);
  if (files.rlim_cur < count && files.rlim_cur < files.rlim_max) {
    files.rlim_cur = std::min<rlim_t>(files.rlim_max, count);
    setrlimit(RLIMIT_NOFILE, &files);
  }
}

// More connections than the gateway takes (4,096), none sending a byte: a
// client that comes to ask is still answered at once, and the silent ones
// are closed after a short first-byte deadline. Under the sanitizers, with
// other tests beside it, accepting and closing the silent connections ahead
// of the client takes seconds: there the time is not held, only the answer.
TEST(HostileEdgeCrowdTest, SilentConnectionsGiveWayToAClientThatAsks) {
  constexpr size_t kSilent = 4200;
  AllowDescriptors(kSilent + 512);
  TLiveGateway gateway;
  ASSERT_GT(gateway.Port(), 0);
  std::vector<std::unique_ptr<web::test::TTestConnection>> silent;
  for (size_t i = 0; i < kSilent; ++i) {
    silent.push_back(web::test::TTestConnection::Plain(gateway.Port()));
  }
  const auto start = Clock::now();
  const auto answer = gateway.Send("GET", "/salarydate?dbAlias=1");
  const auto took = Clock::now() - start;
  EXPECT_EQ(answer.Status, 200);
  if (!kSanitized) {
    EXPECT_LT(took, 1s);
  }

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
