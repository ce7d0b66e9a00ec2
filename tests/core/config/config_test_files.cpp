/*
 * Gives each test an empty folder of its own and builds the configuration text to put there. The
 * XML builders nest: entries go into a connection list, which goes into the root element, and the
 * result is written to the folder. The value builders encrypt through the reference cipher, so
 * expected texts do not come from the code under test.
 */
#include "tests/core/config/config_test_files.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "core/crypto/secret_keys.h"
#include "platform/rtl/codepage.h"
#include "tests/core/crypto/reference_cipher.h"

namespace kavet::testing {

namespace fs = std::filesystem;

void ConfigFolderTest::SetUp() {
  // A value inherited from the shell must not reach the test.
  unsetenv(kSecretKeyFileEnvironmentVariable);
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // The process id separates parallel runs, and the suite and test names separate tests within one
  // run.
  folder_ = fs::temp_directory_path() / ("kavet-config-" + std::to_string(getpid()) + "-" +
                                         info->test_suite_name() + "-" + info->name());
  fs::remove_all(folder_);
  fs::create_directories(folder_);
}

void ConfigFolderTest::TearDown() {
  unsetenv(kSecretKeyFileEnvironmentVariable);
  std::error_code ignored;
  // The error_code overload keeps a failed cleanup from throwing.
  fs::remove_all(folder_, ignored);
}

std::string ConfigFolderTest::WriteFile(const std::string& name, std::string_view bytes) const {
  const fs::path path = folder_ / name;
  // The temporary stream closes at the end of this statement, so the bytes are written out before
  // the path is returned.
  std::ofstream(path, std::ios::binary) << bytes;
  return path.string();
}

std::string ConfigFolderTest::ReadFile(const std::string& path) const {
  std::ifstream file(path, std::ios::binary);
  std::stringstream content;
  // An empty or missing file gives an empty string, not an error.
  content << file.rdbuf();
  return content.str();
}

std::string ConfigXml(std::string_view root_attributes, std::string_view children) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<RestServerConfiguration";
  if (!root_attributes.empty()) xml.append(" ").append(root_attributes);
  xml.append(">").append(children).append("</RestServerConfiguration>\n");
  return xml;
}

std::string ConnectionSettings(std::string_view elements) {
  return "<ConnectionSettings>" + std::string(elements) + "</ConnectionSettings>";
}

std::string DbConnections(std::string_view entries) {
  return "<DbConnections>" + std::string(entries) + "</DbConnections>";
}

// Nothing is escaped here, so the caller must pass text already valid in XML.
std::string DbEntry(std::string_view id, std::string_view name, std::string_view elements) {
  return "<DbConnectionSettings ID=\"" + std::string(id) + "\" name=\"" + std::string(name) +
         "\">" + std::string(elements) + "</DbConnectionSettings>";
}

std::string CurrentForm(std::string_view value) {
  const TSecretKeys& keys = TSecretKeys::BuiltIn();
  // The UTF-8 value is converted to code page 1251 before encryption, as in both legacy builders.
  return ReferenceCurrentForm(rtl::Utf8ToCp1251(value), keys.SettingsCryptKey(), keys.Salt1,
                              keys.Salt2);
}

std::string LegacyDesForm(std::string_view value) {
  return ReferenceLegacyForm(0xEF, 0xDE, ReferenceCipher::DES,
                             TSecretKeys::BuiltIn().LegacyPassPhrase, rtl::Utf8ToCp1251(value));
}

std::string LegacyBlowfishForm(std::string_view value) {
  return ReferenceLegacyForm(0xFF, 0xBB, ReferenceCipher::Blowfish,
                             TSecretKeys::BuiltIn().LegacyPassPhrase, rtl::Utf8ToCp1251(value));
}

}  // namespace kavet::testing
