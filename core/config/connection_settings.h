#pragma once
// The settings held in the configuration file: the server settings and one
// entry per database connection. Secrets are held here in the clear; the
// file holds them encrypted.

#include <cstdint>
#include <string>
#include <utility>

namespace kavet {

// How the gateway works with a database (one byte in the file's "clientMode").
enum class TClientMode : uint8_t {
  etWebModule = 0,  // standard mode
  etWebPortal = 1,  // portal mode: the portal database is initialised on the server first
};

class TServerConnectionSettingsBase {
 public:
  virtual ~TServerConnectionSettingsBase() = default;

  std::string Host;     // application server host
  int CommandPort = 0;  // application server command port
  int FilePort = 0;     // application server file port
  int Port = 0;         // the gateway's own listening port ("PortNo")
  std::string SSLKeyPassword;
  bool UseSSL = false;
  std::string SysLogFile;  // empty switches the log off
  int EventLogLevel = 0;   // 0 information, 1 warnings, 2 errors
  int Version = 0;         // version of the file the values were read from
};

class TRestServerConnectionSettings : public TServerConnectionSettingsBase {
 public:
  std::string RootCertFile;
  std::string CertFile;
  std::string KeyFile;
  std::string PortalUrl;    // kept and written; the gateway does not use it
  int AuthMode = 0;         // the portal's login mode, 0 to 3
  std::string ServiceName;  // kept and written; the gateway does not use it
};

class TDbConnectionSettingsBase {
 public:
  virtual ~TDbConnectionSettingsBase() = default;

  std::string UserName;
  std::string Password;
  int DatabaseID = 0;  // the database id on the application server
  int Version = 0;     // version of the file the values were read from
};

class TDbConnectionSettings : public TDbConnectionSettingsBase {
 public:
  TDbConnectionSettings(int AId, std::string AName) : Id(AId), Name(std::move(AName)) {}

  int Id;            // configuration id: the "dbAlias" by which requests name the database
  std::string Name;  // display name
  TClientMode ClientMode = TClientMode::etWebModule;
};

}  // namespace kavet
