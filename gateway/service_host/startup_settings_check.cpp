#include "gateway/service_host/startup_settings_check.h"

#include <array>
#include <iterator>
#include <string_view>

#include "core/config/configuration_parser.h"
#include "core/config/setting_text.h"
#include "platform/rtl/format.h"
#include "platform/rtl/unicode.h"

namespace kavet {

namespace {

// A value quoted in the message is cut to this many bytes.
constexpr size_t kShownValueLength = 60;

struct TSettingRule {
  const char* Element;
  bool (*Accepts)(std::string_view Text);
  const char* Expected;
  // Without the element the value would be 0, which the rule refuses too.
  bool Required;
};

bool IsIntegerIn(std::string_view Text, int Low, int High) {
  const std::optional<int> value = TextToInt(Text);
  return value && *value >= Low && *value <= High;
}

bool IsPort(std::string_view Text) { return IsIntegerIn(Text, 1, 65535); }
bool IsLogLevel(std::string_view Text) { return IsIntegerIn(Text, 0, 2); }
bool IsAuthMode(std::string_view Text) { return IsIntegerIn(Text, 0, 3); }

// Only the words the editor writes and the loader reads as meant; any other
// number would read as true and any other word as false.
bool IsBoolean(std::string_view Text) {
  const std::string_view trimmed = rtl::Trim(Text);
  for (std::string_view word : {"0", "1", "true", "false"}) {
    if (rtl::SameTextAscii(trimmed, word)) return true;
  }
  return false;
}

// The file port is not listed: the gateway never uses it.
constexpr TSettingRule kRules[] = {
    {"PortNo", IsPort, "a port number from 1 to 65535", true},
    {"UseSSL", IsBoolean, "0, 1, true or false", false},
    {"commandPort", IsPort, "a port number from 1 to 65535", true},
    {"EventLogLevel", IsLogLevel, "0, 1 or 2", false},
    {"AuthMode", IsAuthMode, "0, 1, 2 or 3", false},
};
constexpr size_t kRuleCount = std::size(kRules);

std::string Shown(std::string_view Text) {
  if (Text.size() <= kShownValueLength) return std::string(Text);
  size_t length = kShownValueLength;
  // Not inside a UTF-8 character.
  while (length > 0 && (static_cast<unsigned char>(Text[length]) & 0xC0) == 0x80) --length;
  return std::string(Text.substr(0, length)) + "...";
}

}  // namespace

std::optional<std::string> FindMisreadSetting(const std::string& ConfigFile) {
  const auto document = TConfigurationParser::LoadConfigFile(ConfigFile);
  const pugi::xml_node root = document->child("RestServerConfiguration");
  // Names matched as the loader matches them. Every occurrence is checked:
  // a repeated element with a wrong value is a mistake in the file either
  // way.
  std::array<bool, kRuleCount> seen{};
  for (pugi::xml_node settings : root.children()) {
    if (settings.type() != pugi::node_element ||
        !rtl::SameTextAscii(settings.name(), "ConnectionSettings")) {
      continue;
    }
    for (pugi::xml_node element : settings.children()) {
      if (element.type() != pugi::node_element) continue;
      const std::string_view name = element.name();
      const std::string_view text = element.text().get();
      for (size_t i = 0; i < kRuleCount; ++i) {
        const TSettingRule& rule = kRules[i];
        if (name != rule.Element) continue;
        seen[i] = true;
        if (!rule.Accepts(text)) {
          return rtl::Format("Invalid value \"%s\" for element \"%s\" (%s)", Shown(text),
                             rule.Element, rule.Expected);
        }
      }
    }
  }
  for (size_t i = 0; i < kRuleCount; ++i) {
    if (kRules[i].Required && !seen[i]) {
      return rtl::Format("Missing element \"%s\" (%s)", kRules[i].Element, kRules[i].Expected);
    }
  }
  return std::nullopt;
}

}  // namespace kavet
