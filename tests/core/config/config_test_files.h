#pragma once
// A temporary folder per test and builders for configuration files.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace kavet::testing {

class ConfigFolderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the bytes to a file of the folder; returns its path.
  std::string WriteFile(const std::string& name, std::string_view bytes) const;
  std::string ReadFile(const std::string& path) const;
  std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }

  std::filesystem::path folder_;
};

// A configuration file (UTF-8): the root with the given attribute text (for
// example R"(Version="3")"), then the given children.
std::string ConfigXml(std::string_view root_attributes, std::string_view children);

// <ConnectionSettings>...</ConnectionSettings>
std::string ConnectionSettings(std::string_view elements);

// <DbConnections>...</DbConnections>
std::string DbConnections(std::string_view entries);

// One database entry; `elements` holds its children.
std::string DbEntry(std::string_view id, std::string_view name, std::string_view elements);

// The current form of a value under the built-in keys, made by the OpenSSL
// reference implementation.
std::string CurrentForm(std::string_view value);

// A legacy-form DES text of a value (UTF-8) under the built-in pass phrase.
std::string LegacyDesForm(std::string_view value);
// The same with Blowfish.
std::string LegacyBlowfishForm(std::string_view value);

}  // namespace kavet::testing
