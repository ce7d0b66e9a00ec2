#pragma once
// The gateway's configuration: the server settings and the database
// connections by configuration id, read from and written to
// "RestServerConfig.xml". The gateway loads it once at service start and only
// reads it afterwards; the configuration editor loads, changes and saves it.
// Not locked: nothing writes it while requests are served.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "core/config/connection_settings.h"
#include "core/crypto/secret_keys.h"

namespace kavet {

class TRestServerConfiguration {
 public:
  static constexpr const char* ClassName = "TRestServerConfiguration";
  // Configuration id -> entry, in ascending id order; the table owns its entries.
  using TConfigList = std::map<int, std::unique_ptr<TDbConnectionSettings>>;

  TRestServerConfiguration();
  TRestServerConfiguration(const TRestServerConfiguration&) = delete;
  TRestServerConfiguration& operator=(const TRestServerConfiguration&) = delete;

  TRestServerConnectionSettings& ServerConnectionSettings() { return *FServerConnectionSettings; }
  const TRestServerConnectionSettings& ServerConnectionSettings() const {
    return *FServerConnectionSettings;
  }

  const TConfigList& ConfigList() const { return FConfigList; }
  TConfigList& ConfigList() { return FConfigList; }
  // Adds an entry under its id; raises rtl::EListError "Duplicates not
  // allowed" when the id is taken.
  TDbConnectionSettings& AddDbSettings(std::unique_ptr<TDbConnectionSettings> Settings);
  // The entries in the table's order.
  std::vector<TDbConnectionSettings*> DbSettingsCollection() const;

  // The entry for an id; for id 0 without such an entry, the first entry.
  // Raises rtl::EArgumentException "TRestServerConfiguration: No
  // configuration with ID="%d" found" otherwise. The table keeps owning it.
  TDbConnectionSettings& GetDbSettings(int ConfigId) const;
  TDbConnectionSettings& DbSettings(int ConfigId) const { return GetDbSettings(ConfigId); }

  // 0 in a new object; the version of the file last loaded; at least 3 after saving.
  int Version() const { return FVersion; }
  void SetVersion(int Value) { FVersion = Value; }

  // Reads the file into the object. True when a "clientMode" value had to be
  // corrected, so that the caller may offer to save the file. Raises on a
  // missing or unreadable file, malformed XML, a bad database entry or a
  // secret that cannot be decrypted; what was read before the failure stays.
  bool LoadConfiguration(const std::string& ConfigFile);

  // Writes the object to the file, secrets in the current form, replacing the
  // file in one step (ReplaceFileContent: links followed, an existing file's
  // mode and owner kept, a new file 0600). True on success; errors are raised.
  bool SaveConfig(const std::string& ConfigFile);

 private:
  void LoadRestServerSettings(pugi::xml_node Node, const TSecretKeys& Keys);
  void SaveRestServerSettings(pugi::xml_node Node, const TSecretKeys& Keys) const;
  // True when the entry's "clientMode" was corrected.
  bool LoadDbConnectionSettings(pugi::xml_node Node, const TSecretKeys& Keys);
  void SaveDbConnectionSettings(const TDbConnectionSettings& Settings, pugi::xml_node Node,
                                const TSecretKeys& Keys) const;

  std::unique_ptr<TRestServerConnectionSettings> FServerConnectionSettings;
  TConfigList FConfigList;
  int FVersion = 0;
};

// The process-wide configuration, created empty on first call and freed at
// process end. Not locked: the gateway's service start calls it (and loads
// the file) before any request can arrive.
TRestServerConfiguration& GetRestServerConfiguration();

}  // namespace kavet
