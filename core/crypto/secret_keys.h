#pragma once
// The fixed values the stored secrets depend on: the two salts, the two
// integers of the configuration key and the legacy pass phrase. The built-in
// values are the defaults; a key file replaces any of them, so that an
// installation can use values of its own. The gateway and the configuration
// editor find the key file the same way (ForConfigFile), so they always agree.
//
// Key file: UTF-8 text, one "Name=Value" a line; blank lines and lines
// starting with "#" are ignored; white space around name and value is
// dropped. Names (any case): Salt1, Salt2 (12 printable ASCII characters
// each), Key1, Key2 (nine-digit positive 32-bit integers), LegacyPassPhrase
// (55 characters of code page 1251). A name left out keeps its built-in value.

#include <cstdint>
#include <string>

#include "platform/rtl/exceptions.h"

namespace kavet {

RTL_DECLARE_EXCEPTION(ESecretKeyFileError, rtl::Exception);

// Names a key file to use for every configuration file.
inline constexpr const char* kSecretKeyFileEnvironmentVariable = "KAVET_SECRET_KEY_FILE";
// Otherwise, a key file of this name in the configuration file's folder is used.
inline constexpr const char* kSecretKeyFileName = "RestServerConfig.key";

struct TSecretKeys {
  std::string Salt1;
  std::string Salt2;
  int32_t Key1 = 0;
  int32_t Key2 = 0;
  std::string LegacyPassPhrase;  // UTF-8

  static const TSecretKeys& BuiltIn();

  // The built-in values with those of the file; raises ESecretKeyFileError
  // naming the file (and the line) when it cannot be read or holds a bad line.
  static TSecretKeys LoadFromFile(const std::string& KeyFile);

  // The keys for a configuration file: the key file named by the environment
  // variable when it is set (it must exist), else the key file beside the
  // configuration file when there is one, else the built-in values.
  static TSecretKeys ForConfigFile(const std::string& ConfigFile);

  // The configuration key: both integers formatted with "%d%d".
  std::string SettingsCryptKey() const;
};

}  // namespace kavet
