/*
 * Checks the web log mostly by the file it leaves behind. A test points its own TWebLogManager at
 * a file in a TTempFolder, logs through AddLog or LogRequest, then splits the file with Lines and
 * drops the time stamps with MessageOfLine. What is compared is therefore the text after masking,
 * escaping and cutting. Further tests cover failures that must stay inside the log, writing from
 * several threads, the process-wide manager and the file name taken from the configuration.
 */
#include "gateway/log/web_log_manager.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "core/config/rest_server_configuration.h"
#include "core/shared/module_paths.h"
#include "gateway/log/log_escape.h"
#include "temp_folder.h"

namespace kavet {
namespace {

using testing_support::ReadFile;
using testing_support::TTempFolder;

// Splits only at CR LF pairs. A lone CR or LF stays inside its line, where MessageOfLine refuses
// it, because a dot in its pattern matches no line break.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
    lines.push_back(text.substr(start, end - start));
    // Skips the two characters of the line end. For "a\r\nb\r\n" the ends found are 1 and 4, and
    // start finishes at 6, the size of the text.
    start = end + 2;
  }
  EXPECT_EQ(start, text.size()) << "text after the last line end";
  return lines;
}

// The message part of a time-stamped line.
std::string MessageOfLine(const std::string& line) {
  static const std::regex stamped(R"(^\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d\.\d{3}: (.*)$)");
  std::smatch match;
  // The marker makes a line with a missing or malformed stamp differ from the expected message,
  // and still shows the line in the failure.
  return std::regex_match(line, match, stamped) ? match[1].str() : "<unstamped> " + line;
}

TEST(WebLogManagerTest, AddLogWritesTimeStampedLines) {
  TTempFolder folder;
  TWebLogManager manager;
  EXPECT_EQ(manager.LogFileName(), DefaultLogFileName());
  manager.SetLogFileName(folder.File("gateway.log"));
  // The CR LF pair inside the message becomes one bar, so two calls give two lines and not three.
  manager.AddLog("a\r\nb");
  manager.AddLog("second");
  const auto lines = Lines(ReadFile(folder.File("gateway.log")));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(MessageOfLine(lines[0]), "a|b");
  EXPECT_EQ(MessageOfLine(lines[1]), "second");
}

TEST(WebLogManagerTest, RequestLinesOnlyAtLevelZeroAndMasked) {
  TTempFolder folder;
  TWebLogManager manager;
  manager.SetLogFileName(folder.File("gateway.log"));
  const TWebLogRequest request{"10.0.0.7", "Mozilla/5.0", "POST", "/login"};
  // Only the value of paswd is replaced by asterisks. The other fields and the text after the JSON
  // stay as they are.
  manager.LogRequest(request, R"({"userName":"ivan","paswd":"secret","dbAlias":"1"} 12 ms)");
  // The first request line was written without a level being set, so a new manager starts at level
  // zero. Raising the level silences LogRequest but not AddLog.
  manager.SetEventLogLevel(1);
  manager.LogRequest(request, "not written");
  manager.AddLog("still written");

  const auto lines = Lines(ReadFile(folder.File("gateway.log")));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(
      MessageOfLine(lines[0]),
      R"(10.0.0.7(Mozilla/5.0)->POST /login {"userName":"ivan","paswd":"***","dbAlias":"1"} 12 ms)");
  EXPECT_EQ(MessageOfLine(lines[1]), "still written");
}

// Whatever a request carries, its request line stays one line: the control
// characters of its path, its user agent and its text are escaped.
TEST(WebLogManagerTest, ARequestCannotWriteALineOfItsOwn) {
  TTempFolder folder;
  TWebLogManager manager;
  manager.SetLogFileName(folder.File("gateway.log"));
  const TWebLogRequest request{"10.0.0.7", "curl\x1b]0;x\x07", "GET",
                               "/employees/17/basedata\nFORGED\r\nFORGED"};
  // The two kinds of line break are written differently: a CR LF pair becomes a bar, while a lone
  // CR or LF becomes a visible backslash escape. The JSON text is escaped in the same way as the
  // path.
  manager.LogRequest(request, "{\"a\":\"\rFORGED\"} [Time=1 ms, ThreadId=2]");

  const auto lines = Lines(ReadFile(folder.File("gateway.log")));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(MessageOfLine(lines[0]),
            R"(10.0.0.7(curl\x1b]0;x\x07)->GET /employees/17/basedata\nFORGED|FORGED )"
            R"({"a":"\rFORGED"} [Time=1 ms, ThreadId=2])");
}

// Any message, not only a request line, is written as one line, whatever it
// quotes (an appId, a server's error text), and of a bounded length; so are
// a request line's header values and path.
TEST(WebLogManagerTest, EveryMessageIsOneBoundedLine) {
  TTempFolder folder;
  TWebLogManager manager;
  manager.SetLogFileName(folder.File("gateway.log"));
  manager.AddLog("Invalid AppId \"x\n18.12.2026 00:00:00.000: *** Service stopped\x1b[31m\"");
  // The bytes C2 9B are the UTF-8 form of the control character U+009B, which is escaped as one
  // character and not byte by byte.
  manager.AddLog("*Exception: line 1\r\nline 2\rline 3\xc2\x9b");
  manager.AddLog(std::string(10000, 'e'));
  // The user agent and the path are cut separately, each at 512 bytes. The path has 1000 bytes, so
  // the slash and 511 letters remain.
  manager.LogRequest({"10.0.0.7", std::string(600, 'u'), "GET", "/" + std::string(999, 'p')},
                     "{} [Time=1 ms, ThreadId=2]");

  const auto lines = Lines(ReadFile(folder.File("gateway.log")));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(MessageOfLine(lines[0]),
            R"(Invalid AppId "x\n18.12.2026 00:00:00.000: *** Service stopped\x1b[31m")");
  EXPECT_EQ(MessageOfLine(lines[1]), R"(*Exception: line 1|line 2\rline 3\u009B)");
  EXPECT_EQ(MessageOfLine(lines[2]),
            std::string(kMaxLogMessageBytes, 'e') + "...[cut, 10000 bytes in all]");
  EXPECT_EQ(MessageOfLine(lines[3]),
            "10.0.0.7(" + std::string(512, 'u') + "...[cut, 600 bytes in all])->GET /" +
                std::string(511, 'p') + "...[cut, 1000 bytes in all] {} [Time=1 ms, ThreadId=2]");
}

TEST(WebLogManagerTest, LoggingNeverRaises) {
  TTempFolder folder;
  TWebLogManager manager;
  // The folder "missing" does not exist. The line is dropped without an exception, and the last
  // check shows that logging does not create the folder either.
  manager.SetLogFileName(folder.File("missing/gateway.log"));
  EXPECT_NO_THROW(manager.AddLog("lost"));
  manager.SetLogFileName("");
  EXPECT_NO_THROW(manager.AddLog("log switched off"));

  int calls = 0;
  // The count reaches 2, so a handler that throws on one line is still called for the next, and a
  // request line reaches it as well as a plain message.
  manager.SetOnAddLog([&calls](const std::string&) {
    ++calls;
    throw std::runtime_error("handler failed");
  });
  EXPECT_NO_THROW(manager.AddLog("x"));
  EXPECT_NO_THROW(manager.LogRequest({}, "y"));
  EXPECT_EQ(calls, 2);
  manager.SetOnAddLog(nullptr);
  EXPECT_NO_THROW(manager.AddLog("no handler"));
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "missing"));
}

TEST(WebLogManagerTest, ConcurrentLinesAreNeitherMixedNorDropped) {
  TTempFolder folder;
  TWebLogManager manager;
  manager.SetLogFileName(folder.File("gateway.log"));
  constexpr int kThreads = 8;
  constexpr int kLines = 100;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&manager, t] {
      for (int i = 0; i < kLines; ++i) {
        // Each thread fills its lines with 200 copies of its own letter, 'a' for thread 0 up to
        // 'h' for thread 7, so bytes from another thread's line would show.
        manager.AddLog("thread " + std::to_string(t) + " line " + std::to_string(i) + " " +
                       std::string(200, static_cast<char>('a' + t)));
      }
    });
  }
  for (auto& thread : threads) thread.join();

  const auto lines = Lines(ReadFile(folder.File("gateway.log")));
  ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kLines));
  std::set<std::string> seen;
  for (const auto& line : lines) {
    const std::string message = MessageOfLine(line);
    std::istringstream words(message);
    std::string word, line_word, filler;
    int t = -1, i = -1;
    words >> word >> t >> line_word >> i >> filler;
    // The filler must be whole and of the letter that belongs to the thread number read from the
    // same line.
    ASSERT_EQ(filler, std::string(200, static_cast<char>('a' + t))) << message;
    seen.insert(message.substr(0, message.size() - 200));
  }
  EXPECT_EQ(seen.size(), static_cast<size_t>(kThreads * kLines));
}

TEST(WebLogManagerTest, ProcessWideManagerIsMadeOnce) {
  auto manager = GetWebLogManager();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager, GetWebLogManager());
  EXPECT_NE(dynamic_cast<TWebLogManager*>(manager.get()), nullptr);
}

TEST(WebLogManagerTest, InitForISAPITakesTheConfiguredLogFile) {
  TTempFolder folder;
  TWebLogManager manager;
  const std::string fallback = folder.File("fallback.log");
  // Set before the first InitForISAPI call, because the error about the missing configuration goes
  // to the file in use at that moment.
  manager.SetLogFileName(fallback);

  const std::string app_folder = folder.Path().string() + "/";
  manager.InitForISAPI(app_folder);
  // Only the start of the message is compared, as rfind with position 0 is a prefix test. What
  // follows is the reason for the load failure.
  const auto error_lines = Lines(ReadFile(fallback));
  ASSERT_EQ(error_lines.size(), 1u);
  EXPECT_EQ(MessageOfLine(error_lines[0])
                .rfind("Error loading config file \"" + app_folder + "RestServerConfig.xml\": ", 0),
            0u);

  TRestServerConfiguration configuration;
  configuration.ServerConnectionSettings().SysLogFile = folder.File("configured.log");
  ASSERT_TRUE(configuration.SaveConfig(app_folder + "RestServerConfig.xml"));
  // The new name is in force before the start message is written, so that message is the only line
  // of the configured file.
  manager.InitForISAPI(app_folder);
  EXPECT_EQ(manager.LogFileName(), folder.File("configured.log"));
  const auto lines = Lines(ReadFile(folder.File("configured.log")));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(MessageOfLine(lines[0]), "*** ISAPI Module started");
}

}  // namespace
}  // namespace kavet
