/*
 * Copies settings between the child elements of an XML node and the two base settings classes, in
 * both directions. The load methods walk the children once, match names case-sensitively and write
 * straight into the caller's object, so a field without an element keeps the value it had. Secrets
 * go through DecryptSettingValue, which picks the form from Settings.Version, so the caller must
 * set Version before loading. Saving encrypts in the current form only, which is why the caller
 * has to write a file version of at least 3.
 */
#include "core/config/configuration_parser.h"

#include "core/config/config_document.h"
#include "core/config/setting_text.h"
#include "core/crypto/encrypt_tools.h"
#include "core/crypto/file_content.h"
#include "platform/rtl/format.h"

namespace kavet {

namespace {

// Equals the number of names LoadServerSettings matches, just as the next constant does for
// LoadDbConnSettings. A new branch there needs a higher count, or the loop can stop before
// reaching the last element.
constexpr int kServerSettingsFirstPass = 8;
constexpr int kDbSettingsFirstPass = 3;
// Files from this version on hold secrets in the current form.
constexpr int kCurrentSecretFormVersion = 3;

// The view points into the document's own text, so it is valid only while the document lives
// unchanged. An element without text gives an empty view.
std::string_view TextOf(pugi::xml_node element) { return element.text().get(); }

}  // namespace

// The copies into std::string supply the terminating null that pugixml needs and a string_view
// does not promise. pugixml keeps its own copy, so the temporaries may go at the end of each
// statement.
pugi::xml_node TXmlElementConvertor::CreateChildElementAndText(pugi::xml_node XmlNode,
                                                               std::string_view ElementName,
                                                               std::string_view ElementText) {
  pugi::xml_node child = XmlNode.append_child(std::string(ElementName).c_str());
  child.text().set(std::string(ElementText).c_str());
  return child;
}

std::unique_ptr<pugi::xml_document> TConfigurationParser::LoadConfigFile(
    const std::string& ConfigFile) {
  // Only the read is inside the try block: a read failure is raised again as a plain
  // rtl::Exception carrying the original message, while an EDOMParseError from the parser passes
  // through with its type intact.
  std::string bytes;
  try {
    bytes = ReadFileContent(ConfigFile);
  } catch (const rtl::Exception& e) {
    throw rtl::Exception(rtl::Format("Не може да се отвори конфигурационния файл \"%s\":\r%s",
                                     ConfigFile, e.Message()));
  }
  return ParseXmlDocument(bytes);
}

void TConfigurationParser::LoadServerSettings(pugi::xml_node ConfigRootNode,
                                              TServerConnectionSettingsBase& Settings,
                                              const TSecretKeys& Keys) {
  int recognised = 0;
  for (pugi::xml_node element : ConfigRootNode.children()) {
    if (recognised >= kServerSettingsFirstPass) break;
    // Comments and other non-element nodes are passed over without counting towards the limit.
    if (element.type() != pugi::node_element) continue;
    const std::string_view name = element.name();
    const std::string_view text = TextOf(element);
    if (name == "host") {
      Settings.Host = text;
    } else if (name == "SysLogFile") {
      Settings.SysLogFile = text;
    } else if (name == "commandPort") {
      Settings.CommandPort = TextToIntDef(text, 0);
    } else if (name == "filePort") {
      Settings.FilePort = TextToIntDef(text, 0);
    } else if (name == "EventLogLevel") {
      Settings.EventLogLevel = TextToIntDef(text, 0);
    } else if (name == "PortNo") {
      // The fallback here is 8888, unlike the 0 of the other numbers. It covers unusable text
      // only; with no PortNo element at all, Port is left as it was.
      Settings.Port = TextToIntDef(text, 8888);
    } else if (name == "UseSSL") {
      Settings.UseSSL = TextToBool(text);
    } else if (name == "SSLKeyPassword") {
      Settings.SSLKeyPassword = DecryptSettingValue(Settings.Version, text, Keys);
    } else {
      // Names of the derived class, such as "CertFile", end up here and skip the increment, so
      // they may stand anywhere among the base elements.
      continue;
    }
    ++recognised;
  }
}

// Appends without looking for existing children, so ConfigNode should be a fresh element; a second
// call on the same node would write every setting twice.
void TConfigurationParser::SaveServerSettings(const TServerConnectionSettingsBase& ServerSettings,
                                              pugi::xml_node ConfigNode, const TSecretKeys& Keys) {
  using Convertor = TXmlElementConvertor;
  Convertor::CreateChildElementAndText(ConfigNode, "host", ServerSettings.Host);
  Convertor::CreateChildElementAndText(ConfigNode, "PortNo", IntToText(ServerSettings.Port));
  Convertor::CreateChildElementAndText(ConfigNode, "UseSSL", BoolToText(ServerSettings.UseSSL));
  Convertor::CreateChildElementAndText(ConfigNode, "commandPort",
                                       IntToText(ServerSettings.CommandPort));
  Convertor::CreateChildElementAndText(ConfigNode, "filePort", IntToText(ServerSettings.FilePort));
  Convertor::CreateChildElementAndText(ConfigNode, "SSLKeyPassword",
                                       EncryptSettingValue(ServerSettings.SSLKeyPassword, Keys));
  Convertor::CreateChildElementAndText(ConfigNode, "SysLogFile", ServerSettings.SysLogFile);
  Convertor::CreateChildElementAndText(ConfigNode, "EventLogLevel",
                                       IntToText(ServerSettings.EventLogLevel));
}

// Works like LoadServerSettings with a limit of three. The user name is a secret here as well as
// the password, so both depend on Settings.Version.
void TConfigurationParser::LoadDbConnSettings(pugi::xml_node ConfigRootNode,
                                              TDbConnectionSettingsBase& Settings,
                                              const TSecretKeys& Keys) {
  int recognised = 0;
  for (pugi::xml_node element : ConfigRootNode.children()) {
    if (recognised >= kDbSettingsFirstPass) break;
    if (element.type() != pugi::node_element) continue;
    const std::string_view name = element.name();
    const std::string_view text = TextOf(element);
    if (name == "DatabaseID") {
      Settings.DatabaseID = TextToIntDef(text, 0);
    } else if (name == "username") {
      Settings.UserName = DecryptSettingValue(Settings.Version, text, Keys);
    } else if (name == "password") {
      Settings.Password = DecryptSettingValue(Settings.Version, text, Keys);
    } else {
      continue;
    }
    ++recognised;
  }
}

void TConfigurationParser::SaveDbConnSettings(const TDbConnectionSettingsBase& DbSettings,
                                              pugi::xml_node ConfigNode, const TSecretKeys& Keys) {
  using Convertor = TXmlElementConvertor;
  Convertor::CreateChildElementAndText(ConfigNode, "DatabaseID", IntToText(DbSettings.DatabaseID));
  Convertor::CreateChildElementAndText(ConfigNode, "username",
                                       EncryptSettingValue(DbSettings.UserName, Keys));
  Convertor::CreateChildElementAndText(ConfigNode, "password",
                                       EncryptSettingValue(DbSettings.Password, Keys));
}

std::string TConfigurationParser::DecryptSettingValue(int Version, std::string_view Text,
                                                      const TSecretKeys& Keys) {
  // With version 3 or 5 the text is decrypted with the settings key and both salts; with 1 or 2 it
  // is decoded with the legacy pass phrase.
  if (Version >= kCurrentSecretFormVersion) {
    return TEncryptTools::DecryptString(TEncryptionMode::em3DES, Text, GetSettingsCryptKey(Keys),
                                        Keys.Salt1, Keys.Salt2, THashAlgorythm::haSHA256);
  }
  return TEncryptTools::DecodeString(Text, false, Keys.LegacyPassPhrase);
}

// Mode, key, salts and hash must stay equal to those in the first branch of DecryptSettingValue,
// otherwise saved files can't be read back.
std::string TConfigurationParser::EncryptSettingValue(std::string_view Value,
                                                      const TSecretKeys& Keys) {
  return TEncryptTools::EncryptString(TEncryptionMode::em3DES, Value, GetSettingsCryptKey(Keys),
                                      Keys.Salt1, Keys.Salt2, THashAlgorythm::haSHA256);
}

std::string TConfigurationParser::GetSettingsCryptKey(const TSecretKeys& Keys) {
  return Keys.SettingsCryptKey();
}

}  // namespace kavet
