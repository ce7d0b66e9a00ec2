#pragma once
// The demo configuration: the application-server simulator on loopback, the
// gateway on plain HTTP port 8080, one standard and one portal database.

#include "core/config/rest_server_configuration.h"

namespace kavet::testing {

inline void FillExampleConfiguration(TRestServerConfiguration& configuration) {
  TRestServerConnectionSettings& server = configuration.ServerConnectionSettings();
  server.Host = "127.0.0.1";
  server.CommandPort = 8921;
  server.FilePort = 8922;
  server.Port = 8080;
  server.UseSSL = false;
  server.SysLogFile = "/tmp/KavetRESTService.log";
  server.EventLogLevel = 0;
  server.AuthMode = 2;  // standard users
  server.ServiceName = "KavetRESTService";

  auto web_module = std::make_unique<TDbConnectionSettings>(1, "Демо");
  web_module->DatabaseID = 1;
  web_module->UserName = "webgateway";
  web_module->Password = "webgateway-demo";
  web_module->ClientMode = TClientMode::etWebModule;
  configuration.AddDbSettings(std::move(web_module));

  auto portal = std::make_unique<TDbConnectionSettings>(2, "Демо портал");
  portal->DatabaseID = 2;
  portal->UserName = "webportal";
  portal->Password = "webportal-demo";
  portal->ClientMode = TClientMode::etWebPortal;
  configuration.AddDbSettings(std::move(portal));
}

}  // namespace kavet::testing
