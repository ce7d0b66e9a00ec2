// The WebGatewayService program at start, on configuration files written by
// the editor's writer and then edited by hand: a value the gateway would
// misread ends the start with exit status 1 and a line naming the element
// and the value, on standard error and in the log; a log file that cannot
// be written gives a warning and the service runs on; the editor's own
// files start.

#include <signal.h>

#include <gtest/gtest.h>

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
