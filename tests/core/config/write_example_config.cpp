// Writes the demo configuration (examples/RestServerConfig.xml) with this
// program's own writer, so that its secrets are stored as the gateway reads them:
//   write_example_config examples/RestServerConfig.xml
// The built-in keys are used; the demo must not depend on a key file.

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "core/config/rest_server_configuration.h"
#include "core/crypto/secret_keys.h"
#include "tests/core/config/example_config.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: write_example_config <file>\n";
    return 2;
  }
  const std::filesystem::path file(argv[1]);
  unsetenv(kavet::kSecretKeyFileEnvironmentVariable);
  if (std::filesystem::exists(file.parent_path() / kavet::kSecretKeyFileName)) {
    std::cerr << "a key file lies beside " << file << "; the demo uses the built-in keys\n";
    return 1;
  }
  try {
    kavet::TRestServerConfiguration configuration;
    kavet::testing::FillExampleConfiguration(configuration);
    configuration.SaveConfig(file.string());
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}
