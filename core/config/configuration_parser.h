#pragma once
// Reader and writer of the elements of the configuration file that belong to
// the base settings classes; the configuration object adds the elements of
// the derived classes itself.

#include <memory>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "core/config/connection_settings.h"
#include "core/crypto/secret_keys.h"

namespace kavet {

struct TXmlElementConvertor {
  // Appends a child element of that name with that text; returns it.
  static pugi::xml_node CreateChildElementAndText(pugi::xml_node XmlNode,
                                                  std::string_view ElementName,
                                                  std::string_view ElementText);
};

class TConfigurationParser {
 public:
  // Raises the plain rtl::Exception "Не може да се отвори конфигурационния
  // файл ..." when the file cannot be read, EDOMParseError when it is not XML.
  static std::unique_ptr<pugi::xml_document> LoadConfigFile(const std::string& ConfigFile);

  // One "ConnectionSettings" element: reads until eight recognised elements
  // have been read (a repeated element counts again).
  static void LoadServerSettings(pugi::xml_node ConfigRootNode,
                                 TServerConnectionSettingsBase& Settings, const TSecretKeys& Keys);
  static void SaveServerSettings(const TServerConnectionSettingsBase& ServerSettings,
                                 pugi::xml_node ConfigNode, const TSecretKeys& Keys);

  // One database element: reads until three recognised elements have been read.
  static void LoadDbConnSettings(pugi::xml_node ConfigRootNode, TDbConnectionSettingsBase& Settings,
                                 const TSecretKeys& Keys);
  static void SaveDbConnSettings(const TDbConnectionSettingsBase& DbSettings,
                                 pugi::xml_node ConfigNode, const TSecretKeys& Keys);

 private:
  // The plain value of a stored secret, in the form of the file's version:
  // the current form from version 3 on, the legacy form before.
  static std::string DecryptSettingValue(int Version, std::string_view Text,
                                         const TSecretKeys& Keys);
  // Always the current form.
  static std::string EncryptSettingValue(std::string_view Value, const TSecretKeys& Keys);
  static std::string GetSettingsCryptKey(const TSecretKeys& Keys);
};

}  // namespace kavet
