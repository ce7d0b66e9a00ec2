/*
 * Checks how key files are read and which source of keys wins. Each test works in its own
 * temporary folder, writes small key files there and compares the loaded keys, or the full error
 * message, with what is expected. The environment variable is shared by the whole process, so the
 * fixture clears it before and after each test.
 */
#include "core/crypto/secret_keys.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace kavet {
namespace {

namespace fs = std::filesystem;

class SecretKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv(kSecretKeyFileEnvironmentVariable);
    // The process id and the test name keep test runs that happen at the same time out of each
    // other's folders.
    folder_ = fs::temp_directory_path() /
              ("kavet-keys-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    unsetenv(kSecretKeyFileEnvironmentVariable);
    fs::remove_all(folder_);
  }

  std::string Write(const std::string& name, const std::string& content) {
    const fs::path path = folder_ / name;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is loaded. Binary mode keeps the line ends as given.
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }

  fs::path folder_;
};

TEST_F(SecretKeysTest, KeyFileReplacesTheValuesItNames) {
  const std::string pass_phrase(55, 'p');
  // One file covers the tolerated variations: a byte order mark, a comment, an empty line, both
  // kinds of line end, a name in lower case and spaces around the equals sign. The space inside
  // the salt belongs to the value and counts towards its 12 characters.
  const std::string file = Write("k.key",
                                 "\xEF\xBB\xBF# site keys\r\n"
                                 "\n"
                                 "salt1 = ABCDEFGHIJ K\r\n"
                                 "Key2=123456789\n"
                                 "LegacyPassPhrase=" +
                                     pass_phrase + "\n");
  const TSecretKeys keys = TSecretKeys::LoadFromFile(file);
  EXPECT_EQ(keys.Salt1, "ABCDEFGHIJ K");
  EXPECT_EQ(keys.Salt2, TSecretKeys::BuiltIn().Salt2);
  EXPECT_EQ(keys.Key1, TSecretKeys::BuiltIn().Key1);
  EXPECT_EQ(keys.Key2, 123456789);
  EXPECT_EQ(keys.LegacyPassPhrase, pass_phrase);
  // The crypt key is the decimal text of Key1 followed directly by that of Key2, nine digits each.
  EXPECT_EQ(keys.SettingsCryptKey(), std::to_string(TSecretKeys::BuiltIn().Key1) + "123456789");
}

TEST_F(SecretKeysTest, BadLinesAreRefusedWithTheirLineNumber) {
  struct Case {
    std::string content;
    std::string message;
  } cases[] = {
      {"# c\nSalt1\n", "line 2: expected Name=Value"},
      {"Salt2=short\n", "line 1: Salt2 must be 12 printable ASCII characters"},
      {"Salt1=twelve\x01chars\n", "line 1: Salt1 must be 12 printable ASCII characters"},
      {"Key1=12345678\n", "line 1: Key1 must be a nine-digit positive 32-bit integer"},
      {"Key1=2147483648\n", "line 1: Key1 must be a nine-digit positive 32-bit integer"},
      {"Key2=0123456789\n", "line 1: Key2 must be a nine-digit positive 32-bit integer"},
      {"Key2=12345678x\n", "line 1: Key2 must be a nine-digit positive 32-bit integer"},
      {"LegacyPassPhrase=short\n",
       "line 1: LegacyPassPhrase must be 55 characters of code page 1251"},
      {"Pepper=1\n", "line 1: unknown name \"Pepper\""},
      {"Key1=123456789\nKEY1=987654321\n", "line 2: \"KEY1\" is given twice"},
  };
  for (const Case& c : cases) {
    const std::string file = Write("bad.key", c.content);
    try {
      TSecretKeys::LoadFromFile(file);
      ADD_FAILURE() << "accepted: " << c.content;
    } catch (const ESecretKeyFileError& e) {
      EXPECT_EQ(e.Message(), "Key file \"" + file + "\", " + c.message);
    }
  }
}

TEST_F(SecretKeysTest, UnreadableKeyFileIsNamed) {
  const std::string missing = (folder_ / "none.key").string();
  EXPECT_THROW(
      {
        try {
          TSecretKeys::LoadFromFile(missing);
        } catch (const ESecretKeyFileError& e) {
          EXPECT_EQ(e.Message(),
                    "Cannot read key file \"" + missing + "\": No such file or directory");
          // The inner handler checks the message; throwing again lets EXPECT_THROW see the
          // exception and its type.
          throw;
        }
      },
      ESecretKeyFileError);
}

TEST_F(SecretKeysTest, EnvironmentFirstThenFileBesideTheConfigurationThenBuiltIn) {
  const std::string config = (folder_ / "RestServerConfig.xml").string();
  // The configuration file itself is never written: only its folder matters for finding the key
  // file.
  EXPECT_EQ(TSecretKeys::ForConfigFile(config).Key1, TSecretKeys::BuiltIn().Key1);

  Write(kSecretKeyFileName, "Key1=111111111\n");
  EXPECT_EQ(TSecretKeys::ForConfigFile(config).Key1, 111111111);

  const std::string named = Write("other.key", "Key1=222222222\n");
  // The file beside the configuration is still there with 111111111, so reading 222222222 proves
  // that the variable goes first.
  setenv(kSecretKeyFileEnvironmentVariable, named.c_str(), 1);
  EXPECT_EQ(TSecretKeys::ForConfigFile(config).Key1, 222222222);

  const std::string missing = (folder_ / "missing.key").string();
  setenv(kSecretKeyFileEnvironmentVariable, missing.c_str(), 1);
  try {
    // The key file beside the configuration still exists too, and must not be used in place of the
    // missing one either.
    TSecretKeys::ForConfigFile(config);
    FAIL() << "a named key file that is missing must not fall back to the built-in keys";
  } catch (const ESecretKeyFileError& e) {
    EXPECT_EQ(e.Message(), "Key file \"" + missing + "\" named by KAVET_SECRET_KEY_FILE not found");
  }
}

}  // namespace
}  // namespace kavet
