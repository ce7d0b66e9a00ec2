/*
 * Answers from the gateway's own configuration alone: once ValidateAppId accepts the request, each
 * entry of the configured list becomes one alias in the JSON answer.
 */
#include "gateway/processors/common/db_aliases_processor.h"

#include "core/config/rest_server_configuration.h"
#include "web_model/return_data/db_configurations_return_data.h"

namespace kavet {

bool TDbAliasesProcessor::ProcessRequest(TWebMethodBaseInputData* InputData, web::TMethodType,
                                         const std::string&, const std::string&) {
  if (!ValidateAppId(InputData)) return false;
  const auto& configuration = GetRestServerConfiguration();
  const int auth_mode = configuration.ServerConnectionSettings().AuthMode;
  TWebDbConfigurationsReturnData aliases;
  // The table is kept in ascending id order.
  for (const auto& [id, settings] : configuration.ConfigList()) {
    // The mode belongs to the server connection, not to a database, so each alias repeats it.
    aliases.Add(id, settings->Name, auth_mode);
  }
  FJsonResultObject = ObjectToJsonResult(aliases);
  return true;
}

}  // namespace kavet
