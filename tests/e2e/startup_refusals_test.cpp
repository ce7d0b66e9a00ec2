// The WebGatewayService program at start, on configuration files written by
// the editor's writer and then edited by hand: a value the gateway would
// misread ends the start with exit status 1 and a line naming the element
// and the value, on standard error and in the log; a setting of the
// environment out of range ends it with exit status 2, told the same way; a
// log file that cannot be written gives a warning and the service runs on;
// the editor's own files start.

#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "platform/rtl/codepage.h"
#include "tests/e2e/gateway_process.h"

namespace kavet::e2e {
namespace {

namespace fs = std::filesystem;

// The file with the text of every element of that name replaced, or with
// the elements removed (no text).
void SetElementText(const fs::path& File, const std::string& Element,
                    const std::optional<std::string>& Text) {
  const std::string replacement = Text ? "<" + Element + ">" + *Text + "</" + Element + ">" : "";
  const std::string edited = std::regex_replace(
      ReadFile(File), std::regex("<" + Element + ">[^<]*</" + Element + ">"), replacement);
  std::ofstream(File, std::ios::binary | std::ios::trunc) << edited;
}

TEST(StartupRefusalsTest, AValueTheGatewayWouldMisreadStopsTheStart) {
  struct TCase {
    const char* Element;
    std::string Value;
    const char* Expected;
  };
  const char* port = "a port number from 1 to 65535";
  const TCase cases[] = {
      {"PortNo", "70000", port},
      {"PortNo", "-1", port},
      {"PortNo", "0", port},
      {"PortNo", "abc", port},
      {"PortNo", "", port},
      {"PortNo", "99999999999999999999", port},
      {"UseSSL", "yes", "0, 1, true or false"},
      {"UseSSL", "on", "0, 1, true or false"},
      {"UseSSL", "2", "0, 1, true or false"},
      {"UseSSL", "", "0, 1, true or false"},
      {"EventLogLevel", "3", "0, 1 or 2"},
      {"EventLogLevel", "-1", "0, 1 or 2"},
      {"EventLogLevel", "info", "0, 1 or 2"},
      {"AuthMode", "4", "0, 1, 2 or 3"},
      {"AuthMode", "-1", "0, 1, 2 or 3"},
      {"commandPort", "0", port},
      {"commandPort", "65536", port},
      {"commandPort", "211x", port},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Element) + " \"" + c.Value + "\"");
    TTempFolder folder;
    const fs::path config = folder.Path / "RestServerConfig.xml";
    WriteConfiguration(config, {.SysLogFile = "gateway.log"});
    SetElementText(config, c.Element, c.Value);

    TGatewayProcess gateway({"run", "--config", config.string()});
    EXPECT_EQ(gateway.Wait(), 1);
    const std::string expected = "Error loading config file \"" + config.string() +
                                 "\": Invalid value \"" + c.Value + "\" for element \"" +
                                 c.Element + "\" (" + c.Expected + ")";
    const std::vector<std::string> err = Lines(gateway.Stderr());
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(err.front(), expected);
    EXPECT_EQ(err.back(), "*** Service stopped");
    EXPECT_EQ(gateway.Stderr().find("Service started"), std::string::npos);
    // The configured log has the line too, after its time stamp.
    const std::string log = rtl::Cp1251ToUtf8(ReadFile(folder.Path / "gateway.log"));
    EXPECT_NE(log.find(": " + expected + "\r\n"), std::string::npos) << log;
  }
}

TEST(StartupRefusalsTest, APortTheFileLacksStopsTheStart) {
  for (const std::string element : {"PortNo", "commandPort"}) {
    SCOPED_TRACE(element);
    TTempFolder folder;
    const fs::path config = folder.Path / "RestServerConfig.xml";
    WriteConfiguration(config, {});
    SetElementText(config, element, std::nullopt);

    TGatewayProcess gateway({"run", "--config", config.string()});
    EXPECT_EQ(gateway.Wait(), 1);
    const std::vector<std::string> err = Lines(gateway.Stderr());
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(err.front(), "Error loading config file \"" + config.string() +
                               "\": Missing element \"" + element +
                               "\" (a port number from 1 to 65535)");
  }
}

TEST(StartupRefusalsTest, ASettingOfTheEnvironmentOutOfRangeEndsWithStatus2) {
  struct TCase {
    const char* Name;
    const char* Value;
    const char* Range;
  };
  const TCase cases[] = {
      {"KAVET_HTTP_WORKERS", "0", "1 to 1024"},
      {"KAVET_HTTP_WORKERS", "1025", "1 to 1024"},
      {"KAVET_HTTP_WORKERS", "four", "1 to 1024"},
      {"KAVET_HTTP_IO_THREADS", "-1", "1 to 1024"},
      {"KAVET_HTTP_IO_THREADS", "2x", "1 to 1024"},
      {"KAVET_STOP_GRACE_SEC", "61", "0 to 60"},
      {"KAVET_STOP_GRACE_SEC", "-1", "0 to 60"},
      {"KAVET_STOP_GRACE_SEC", "5s", "0 to 60"},
      {"KAVET_STOP_GRACE_SEC", "99999999999999999999", "0 to 60"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Name) + "=" + c.Value);
    TTempFolder folder;
    const fs::path config = folder.Path / "RestServerConfig.xml";
    WriteConfiguration(config, {.SysLogFile = "gateway.log"});

    TGatewayProcess gateway({"run", "--config", config.string()},
                            {std::string(c.Name) + "=" + c.Value});
    EXPECT_EQ(gateway.Wait(), 2);
    const std::string expected =
        std::string(c.Name) + " must be a number from " + c.Range + ", not \"" + c.Value + "\"";
    EXPECT_EQ(Lines(gateway.Stderr()), (std::vector<std::string>{expected, "*** Service stopped"}));
    // The log the configuration names has the lines too.
    const std::string log = ReadFile(folder.Path / "gateway.log");
    EXPECT_NE(log.find(": " + expected + "\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find(": *** Service stopped\r\n"), std::string::npos) << log;
  }

  // A configuration that cannot be read names no log: the lines go to the
  // default log beside the program, as the configuration's own error would.
  {
    const std::string value =
        "soon-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
    TGatewayProcess gateway({"run", "--config", "/nonexistent/RestServerConfig.xml"},
                            {"KAVET_STOP_GRACE_SEC=" + value});
    EXPECT_EQ(gateway.Wait(), 2);
    const std::string expected =
        "KAVET_STOP_GRACE_SEC must be a number from 0 to 60, not \"" + value + "\"";
    EXPECT_EQ(Lines(gateway.Stderr()).front(), expected);
    const std::string log = ReadFile(GatewayPath() + ".log");
    EXPECT_NE(log.find(": " + expected + "\r\n"), std::string::npos);
  }

  // The ends of the grace's range start.
  TTempFolder folder;
  const fs::path config = folder.Path / "RestServerConfig.xml";
  WriteConfiguration(config, {});
  for (const std::vector<std::string>& env :
       {std::vector<std::string>{"KAVET_STOP_GRACE_SEC=0"},
        std::vector<std::string>{"KAVET_HTTP_WORKERS=1", "KAVET_HTTP_IO_THREADS=1",
                                 "KAVET_STOP_GRACE_SEC=60"}}) {
    SCOPED_TRACE(env.back());
    TGatewayProcess gateway({"run", "--config", config.string()}, env);
    ASSERT_GT(StartedPort(gateway, "HTTP"), 0) << gateway.Stderr();
    gateway.Signal(SIGTERM);
    EXPECT_EQ(gateway.Wait(), 0) << gateway.Stderr();
  }
}

TEST(StartupRefusalsTest, TheEditorsFilesAndEveryAcceptedFormStart) {
  struct TCase {
    const char* Name;
    std::vector<std::pair<std::string, std::string>> Edits;
  };
  const TCase cases[] = {
      {"as the editor wrote it, at the ends of each range", {{"EventLogLevel", "2"}}},
      {"the other words and white space", {{"UseSSL", " False "}, {"EventLogLevel", " 1 "}}},
      {"true and false in any case", {{"UseSSL", "fAlSe"}, {"AuthMode", "+0"}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTempFolder folder;
    const fs::path config = folder.Path / "RestServerConfig.xml";
    WriteConfiguration(config, {.CommandPort = 65535, .AuthMode = 3});
    for (const auto& [element, text] : c.Edits) SetElementText(config, element, text);

    TGatewayProcess gateway({"run", "--config", config.string()});
    ASSERT_GT(StartedPort(gateway, "HTTP"), 0) << gateway.Stderr();
    gateway.Signal(SIGTERM);
    EXPECT_EQ(gateway.Wait(), 0) << gateway.Stderr();
    EXPECT_EQ(gateway.Stderr().find("Error loading"), std::string::npos) << gateway.Stderr();
  }
}

TEST(StartupRefusalsTest, ALogFileThatCannotBeWrittenIsNamedAndTheServiceRunsOn) {
  TTempFolder folder;
  fs::create_directory(folder.Path / "logs");
  struct TCase {
    const char* Name;
    std::string LogFile;
    const char* Reason;
  };
  // The tests run as root, which may write to any file: folders and /proc
  // refuse even root.
  const TCase cases[] = {
      {"a missing folder", (folder.Path / "missing" / "gateway.log").string(),
       "No such file or directory"},
      {"a folder", (folder.Path / "logs").string(), "Is a directory"},
      {"a file under /proc", "/proc/kavet-gateway.log", "No such file or directory"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const fs::path config = folder.Path / "RestServerConfig.xml";
    WriteConfiguration(config, {.SysLogFile = c.LogFile});

    TGatewayProcess gateway({"run", "--config", config.string()});
    const int port = StartedPort(gateway, "HTTP");
    ASSERT_GT(port, 0) << gateway.Stderr();
    const std::vector<std::string> err = Lines(gateway.Stderr());
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(err.front(), "Warning: cannot write the log file \"" + c.LogFile + "\": " + c.Reason +
                               "; the service runs without its log");
    gateway.Signal(SIGTERM);
    EXPECT_EQ(gateway.Wait(), 0) << gateway.Stderr();
  }
  EXPECT_TRUE(fs::is_empty(folder.Path / "logs"));
}

}  // namespace
}  // namespace kavet::e2e
