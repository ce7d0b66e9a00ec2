// The demo configuration in examples/ is what the writer makes of the demo
// settings, and the gateway reads it back to those settings.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/config/rest_server_configuration.h"
#include "tests/core/config/config_test_files.h"
#include "tests/core/config/example_config.h"

namespace kavet::testing {
namespace {

using ExampleConfigTest = ConfigFolderTest;

TEST_F(ExampleConfigTest, ExampleFileIsTheWritersOutputOfTheDemoSettings) {
  // CTest names the source folder; a direct run falls back to the one built from.
  const char* source_dir = std::getenv("KAVET_SOURCE_DIR");
  if (source_dir == nullptr) source_dir = KAVET_TEST_SOURCE_DIR;
  const std::string example = std::string(source_dir) + "/examples/RestServerConfig.xml";

  TRestServerConfiguration demo;
  FillExampleConfiguration(demo);
  const std::string written = PathOf("RestServerConfig.xml");
  demo.SaveConfig(written);
  EXPECT_EQ(ReadFile(example), ReadFile(written))
      << "regenerate with: write_example_config examples/RestServerConfig.xml";

  TRestServerConfiguration loaded;
  EXPECT_FALSE(loaded.LoadConfiguration(example));
  const TRestServerConnectionSettings& server = loaded.ServerConnectionSettings();
  EXPECT_EQ(server.Host, "127.0.0.1");
  EXPECT_EQ(server.CommandPort, 8921);
  EXPECT_EQ(server.Port, 8080);
  EXPECT_FALSE(server.UseSSL);
  EXPECT_EQ(server.SysLogFile, "/tmp/KavetRESTService.log");
  EXPECT_EQ(server.EventLogLevel, 0);
  EXPECT_EQ(loaded.GetDbSettings(1).ClientMode, TClientMode::etWebModule);
  EXPECT_EQ(loaded.GetDbSettings(1).UserName, "webgateway");
  EXPECT_EQ(loaded.GetDbSettings(2).ClientMode, TClientMode::etWebPortal);
  EXPECT_EQ(loaded.GetDbSettings(2).Password, "webportal-demo");
}

}  // namespace
}  // namespace kavet::testing
