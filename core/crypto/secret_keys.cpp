/*
 * Builds a set of key values in layers: a copy of the built-in set is overwritten by the lines of
 * a key file, and the first refused line ends the load with an exception. ForConfigFile chooses
 * the source and leaves the reading to LoadFromFile, which passes each name and value to
 * ApplyLine. ApplyLine checks a value before storing it and returns a refusal as text, so that the
 * loader can add the file name and line number.
 */
#include "core/crypto/secret_keys.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "core/crypto/file_content.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/format.h"
#include "platform/rtl/unicode.h"

namespace kavet {

namespace {

constexpr size_t kSaltLength = 12;
constexpr size_t kKeyDigits = 9;
constexpr size_t kPassPhraseLength = 55;

bool IsSalt(std::string_view text) {
  if (text.size() != kSaltLength) return false;
  for (char c : text) {
    // Bytes from 0x80 up fail whether char is signed (negative, so below 0x20) or unsigned (above
    // 0x7E).
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

// Nine digits without a leading zero give 100000000 to 999999999, which fits in 32 bits. The
// target is written only on success.
bool ParseKeyPart(std::string_view text, int32_t& value) {
  if (text.size() != kKeyDigits || text[0] < '1' || text[0] > '9') return false;
  int64_t number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
  }
  if (number > INT32_MAX) return false;
  value = static_cast<int32_t>(number);
  return true;
}

// The length is counted after conversion: a Cyrillic letter is two bytes in UTF-8 but counts as
// one here. Text that code page 1251 cannot hold is refused.
bool IsPassPhrase(std::string_view text) {
  auto bytes = rtl::TryUtf8ToCp1251(text);
  return bytes && bytes->size() == kPassPhraseLength;
}

// Applies one "Name=Value" line; the reason when it is refused.
std::string ApplyLine(std::string_view name, std::string_view value, TSecretKeys& keys) {
  if (rtl::SameTextAscii(name, "Salt1") || rtl::SameTextAscii(name, "Salt2")) {
    if (!IsSalt(value)) return rtl::Format("%s must be 12 printable ASCII characters", name);
    (rtl::SameTextAscii(name, "Salt1") ? keys.Salt1 : keys.Salt2) = value;
  } else if (rtl::SameTextAscii(name, "Key1") || rtl::SameTextAscii(name, "Key2")) {
    int32_t& target = rtl::SameTextAscii(name, "Key1") ? keys.Key1 : keys.Key2;
    if (!ParseKeyPart(value, target)) {
      return rtl::Format("%s must be a nine-digit positive 32-bit integer", name);
    }
  } else if (rtl::SameTextAscii(name, "LegacyPassPhrase")) {
    if (!IsPassPhrase(value)) {
      return rtl::Format("%s must be 55 characters of code page 1251", name);
    }
    keys.LegacyPassPhrase = value;
  } else {
    return rtl::Format("unknown name \"%s\"", name);
  }
  // An empty reason tells LoadFromFile that the line was accepted.
  return {};
}

}  // namespace

const TSecretKeys& TSecretKeys::BuiltIn() {
  static const TSecretKeys keys{
      .Salt1 = "q7#Lk9!vTz2@",
      .Salt2 = "X4%mR8&bN1*w",
      .Key1 = 318274659,
      .Key2 = 746125983,
      .LegacyPassPhrase = "Kavet gateway settings / legacy pass phrase (read only)",
  };
  return keys;
}

TSecretKeys TSecretKeys::LoadFromFile(const std::string& KeyFile) {
  std::string text;
  try {
    text = ReadFileContent(KeyFile);
  } catch (const rtl::EInOutError& e) {
    throw ESecretKeyFileError(rtl::Format("Cannot read key file \"%s\": %s", KeyFile, e.Message()));
  }
  // A byte order mark left in place would become part of the first line, hiding a leading "#" or
  // making the first name unknown.
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);

  TSecretKeys keys = BuiltIn();
  std::vector<std::string> seen;
  std::istringstream lines(text);
  std::string line;
  // The number also advances over blank and comment lines, so an error names the line as an editor
  // shows it.
  for (int number = 1; std::getline(lines, line); ++number) {
    const std::string_view trimmed = rtl::Trim(line);
    if (trimmed.empty() || trimmed.front() == '#') continue;
    // Only the first "=" splits the line, so a value may hold more of them: "Salt1=abc=def=ghi1"
    // gives the 12 characters "abc=def=ghi1".
    const size_t equals = trimmed.find('=');
    std::string reason;
    if (equals == std::string_view::npos) {
      reason = "expected Name=Value";
    } else {
      const std::string name(rtl::Trim(trimmed.substr(0, equals)));
      const std::string canonical = rtl::AsciiLowerCase(name);
      // Compared in lower case, so "SALT1" after "Salt1" is a repeat and its value is not applied.
      if (std::find(seen.begin(), seen.end(), canonical) != seen.end()) {
        reason = rtl::Format("\"%s\" is given twice", name);
      } else {
        reason = ApplyLine(name, rtl::Trim(trimmed.substr(equals + 1)), keys);
        seen.push_back(canonical);
      }
    }
    if (!reason.empty()) {
      throw ESecretKeyFileError(
          rtl::Format("Key file \"%s\", line %d: %s", KeyFile, number, reason));
    }
  }
  return keys;
}

TSecretKeys TSecretKeys::ForConfigFile(const std::string& ConfigFile) {
  const char* named = std::getenv(kSecretKeyFileEnvironmentVariable);
  if (named != nullptr && *named != '\0') {
    std::error_code error;
    if (!std::filesystem::exists(named, error)) {
      throw ESecretKeyFileError(rtl::Format("Key file \"%s\" named by %s not found", named,
                                            kSecretKeyFileEnvironmentVariable));
    }
    return LoadFromFile(named);
  }
  // A configuration file name without a folder has an empty parent path, so the key file is then
  // looked for in the current directory.
  const std::filesystem::path beside =
      std::filesystem::path(ConfigFile).parent_path() / kSecretKeyFileName;
  std::error_code error;
  if (std::filesystem::exists(beside, error)) return LoadFromFile(beside.string());
  return BuiltIn();
}

// There is no separator: 123456789 and 987654321 give "123456789987654321". The fixed nine digits
// of each part keep the boundary unambiguous.
std::string TSecretKeys::SettingsCryptKey() const { return rtl::Format("%d%d", Key1, Key2); }

}  // namespace kavet
