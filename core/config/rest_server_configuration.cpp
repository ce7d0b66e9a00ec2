/*
 * Loads the gateway's configuration from XML into one server settings object and a table of
 * database entries, and writes them back. Both directions leave the base elements to
 * TConfigurationParser and handle the derived classes' elements here. FVersion ties the steps
 * together: loading sets it before any section is read, because it selects the form of the
 * secrets, and saving raises it before the root element is written. Loading changes the object as
 * it goes, so an exception leaves it partly filled.
 */
#include "core/config/rest_server_configuration.h"

#include <algorithm>
#include <filesystem>

#include "core/config/config_document.h"
#include "core/config/configuration_parser.h"
#include "core/config/setting_text.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/unicode.h"

namespace kavet {

namespace {

constexpr const char* kRootElement = "RestServerConfiguration";
// Used for writing and in the error text. Loading does not check it: each element inside
// "DbConnections" is taken as an entry, whatever its name.
constexpr const char* kDbElement = "DbConnectionSettings";
// Saving always writes the current secret form, hence at least this version.
constexpr int kWrittenVersion = 3;

// Follows symbolic links, so a link to a missing file counts as absent, and so does a directory.
// The error_code overload makes a failed query return false instead of throwing.
bool FileExists(const std::string& file_name) {
  std::error_code error;
  const auto status = std::filesystem::status(file_name, error);
  return !error && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

}  // namespace

// The settings object is created here and never replaced, so the accessors can dereference it
// without a check and references to it survive a reload.
TRestServerConfiguration::TRestServerConfiguration()
    : FServerConnectionSettings(std::make_unique<TRestServerConnectionSettings>()) {}

TDbConnectionSettings& TRestServerConfiguration::AddDbSettings(
    std::unique_ptr<TDbConnectionSettings> Settings) {
  // Settings must not be null. When the id is taken, try_emplace leaves the pointer unmoved, so
  // the existing entry stays and the rejected one is freed as the exception leaves.
  const int id = Settings->Id;
  auto [entry, added] = FConfigList.try_emplace(id, std::move(Settings));
  if (!added) throw rtl::EListError("Duplicates not allowed");
  return *entry->second;
}

// The pointers are borrowed from the table and dangle once an entry is removed, as
// LoadConfiguration does with all of them.
std::vector<TDbConnectionSettings*> TRestServerConfiguration::DbSettingsCollection() const {
  std::vector<TDbConnectionSettings*> entries;
  entries.reserve(FConfigList.size());
  for (const auto& [id, settings] : FConfigList) entries.push_back(settings.get());
  return entries;
}

TDbConnectionSettings& TRestServerConfiguration::GetDbSettings(int ConfigId) const {
  // With ids 2 and 5 in the table, 5 gives its own entry, 0 gives entry 2 as the lowest id, and 3
  // raises. With an empty table 0 raises too.
  if (auto entry = FConfigList.find(ConfigId); entry != FConfigList.end()) return *entry->second;
  if (ConfigId == 0 && !FConfigList.empty()) return *FConfigList.begin()->second;
  throw rtl::EArgumentException(
      rtl::Format("%s: No configuration with ID=\"%d\" found", ClassName, ConfigId));
}

bool TRestServerConfiguration::LoadConfiguration(const std::string& ConfigFile) {
  // A root element without a "Version" attribute counts as version 1, whose secrets are in the
  // legacy form.
  FVersion = 1;
  if (!FileExists(ConfigFile)) {
    throw rtl::EArgumentException(rtl::Format("File not found: \"%s\"", ConfigFile));
  }
  const TSecretKeys keys = TSecretKeys::ForConfigFile(ConfigFile);
  // Without this a reload would fail on its own earlier entries as duplicates. The server settings
  // are not reset: a field whose element is missing keeps its former value.
  FConfigList.clear();
  const auto document = TConfigurationParser::LoadConfigFile(ConfigFile);

  const pugi::xml_node root = document->child(kRootElement);
  if (!root) throw EXMLDocError(rtl::Format("Node \"%s\" not found", kRootElement));
  if (const pugi::xml_attribute version = root.attribute("Version")) {
    FVersion = TextToIntDef(version.value(), 1);
  }
  // Must come before the loop, since the server settings carry the version that
  // DecryptSettingValue tests.
  FServerConnectionSettings->Version = FVersion;

  bool corrected = false;
  for (pugi::xml_node child : root.children()) {
    if (child.type() != pugi::node_element) continue;
    if (rtl::SameTextAscii(child.name(), "ConnectionSettings")) {
      LoadRestServerSettings(child, keys);
    } else if (rtl::SameTextAscii(child.name(), "DbConnections")) {
      for (pugi::xml_node entry : child.children()) {
        if (entry.type() != pugi::node_element) continue;
        // The call stands left of the || so that it runs for every entry. The other way round, the
        // first corrected entry would stop the rest from being loaded.
        corrected = LoadDbConnectionSettings(entry, keys) || corrected;
      }
    }
  }
  return corrected;
}

void TRestServerConfiguration::LoadRestServerSettings(pugi::xml_node Node,
                                                      const TSecretKeys& Keys) {
  TConfigurationParser::LoadServerSettings(Node, *FServerConnectionSettings, Keys);
  TRestServerConnectionSettings& settings = *FServerConnectionSettings;
  // A second walk over the same children for the derived class's elements. It has no limit, so the
  // last of several equal names wins, and base elements match nothing here.
  for (pugi::xml_node element : Node.children()) {
    if (element.type() != pugi::node_element) continue;
    const std::string_view name = element.name();
    const char* text = element.text().get();
    if (name == "RootCertFile") {
      settings.RootCertFile = text;
    } else if (name == "CertFile") {
      settings.CertFile = text;
    } else if (name == "KeyFile") {
      settings.KeyFile = text;
    } else if (name == "PortalUrl") {
      settings.PortalUrl = text;
    } else if (name == "ServiceName") {
      settings.ServiceName = text;
    } else if (name == "AuthMode") {
      settings.AuthMode = TextToIntDef(text, 0);
    }
  }
}

bool TRestServerConfiguration::LoadDbConnectionSettings(pugi::xml_node Node,
                                                        const TSecretKeys& Keys) {
  const std::optional<int> id = TextToInt(Node.attribute("ID").value());
  // 0 is a valid id; negative ones are refused. The exception ends the whole load, not just this
  // entry.
  if (!id || *id < 0) {
    throw rtl::EArgumentException(
        rtl::Format("Invalid attribute \"%s\" for element \"%s\"", "ID", kDbElement));
  }
  auto settings = std::make_unique<TDbConnectionSettings>(*id, Node.attribute("name").value());
  // Has to be set before LoadDbConnSettings decrypts the user name and password.
  settings->Version = FVersion;
  TConfigurationParser::LoadDbConnSettings(Node, *settings, Keys);

  bool corrected = false;
  for (pugi::xml_node element : Node.children()) {
    if (element.type() != pugi::node_element || std::string_view(element.name()) != "clientMode") {
      continue;
    }
    // 1 selects portal mode and 0 standard mode. A number such as 7 becomes standard mode and is
    // reported as corrected, whereas text that falls back to 0 is not reported.
    const int mode = TextToIntDef(element.text().get(), 0);
    if (mode == static_cast<int>(TClientMode::etWebPortal)) {
      settings->ClientMode = TClientMode::etWebPortal;
    } else {
      settings->ClientMode = TClientMode::etWebModule;
      corrected = corrected || mode != static_cast<int>(TClientMode::etWebModule);
    }
  }
  // Done last, so an entry that fails to decrypt never gets into the table. A repeated id raises
  // here, with the entries before it already added.
  AddDbSettings(std::move(settings));
  return corrected;
}

bool TRestServerConfiguration::SaveConfig(const std::string& ConfigFile) {
  const TSecretKeys keys = TSecretKeys::ForConfigFile(ConfigFile);
  pugi::xml_document document;
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";

  // Secrets are about to be written in the current form, so a configuration loaded as version 1 is
  // saved as 3, while a 5 stays 5. With a lower number the next load would try the legacy form.
  FVersion = std::max(FVersion, kWrittenVersion);
  pugi::xml_node root = document.append_child(kRootElement);
  root.append_attribute("Version") = IntToText(FVersion).c_str();

  SaveRestServerSettings(root.append_child("ConnectionSettings"), keys);
  pugi::xml_node connections = root.append_child("DbConnections");
  for (const auto& [id, settings] : FConfigList) {
    SaveDbConnectionSettings(*settings, connections.append_child(kDbElement), keys);
  }
  // The complete text exists before the file is touched, so a failure while encrypting or building
  // the document leaves the old file alone.
  ReplaceFileContent(ConfigFile, XmlDocumentText(document));
  return true;
}

// The order of the two groups is free for loading, because LoadServerSettings doesn't count the
// names written here. Each name must match its branch in LoadRestServerSettings exactly.
void TRestServerConfiguration::SaveRestServerSettings(pugi::xml_node Node,
                                                      const TSecretKeys& Keys) const {
  const TRestServerConnectionSettings& settings = *FServerConnectionSettings;
  TConfigurationParser::SaveServerSettings(settings, Node, Keys);
  using Convertor = TXmlElementConvertor;
  Convertor::CreateChildElementAndText(Node, "RootCertFile", settings.RootCertFile);
  Convertor::CreateChildElementAndText(Node, "CertFile", settings.CertFile);
  Convertor::CreateChildElementAndText(Node, "KeyFile", settings.KeyFile);
  Convertor::CreateChildElementAndText(Node, "PortalUrl", settings.PortalUrl);
  Convertor::CreateChildElementAndText(Node, "AuthMode", IntToText(settings.AuthMode));
  Convertor::CreateChildElementAndText(Node, "ServiceName", settings.ServiceName);
}

void TRestServerConfiguration::SaveDbConnectionSettings(const TDbConnectionSettings& Settings,
                                                        pugi::xml_node Node,
                                                        const TSecretKeys& Keys) const {
  // Id and name are attributes because loading needs them to construct the entry before it reads
  // the child elements.
  Node.append_attribute("ID") = IntToText(Settings.Id).c_str();
  Node.append_attribute("name") = Settings.Name.c_str();
  TConfigurationParser::SaveDbConnSettings(Settings, Node, Keys);
  TXmlElementConvertor::CreateChildElementAndText(Node, "clientMode",
                                                  IntToText(static_cast<int>(Settings.ClientMode)));
}

TRestServerConfiguration& GetRestServerConfiguration() {
  // C++ guarantees that the construction happens once even with concurrent first calls; that
  // doesn't extend to later use of the object.
  static TRestServerConfiguration configuration;
  return configuration;
}

}  // namespace kavet
