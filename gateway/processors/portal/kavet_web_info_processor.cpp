#include "gateway/processors/portal/kavet_web_info_processor.h"

#include "appserver_client/server_methods/kavet_web_methods_intf.h"
#include "core/config/rest_server_configuration.h"

namespace kavet {

std::vector<TIdNamePair> TKavetWebInfoProcessor::ConfiguredDatabases() {
  std::vector<TIdNamePair> aliases;
  // The table is kept in ascending id order, so the list is the same on
  // every call.
  for (const auto& [id, settings] : GetRestServerConfiguration().ConfigList()) {
    aliases.push_back(TIdNamePair::Define(settings->DatabaseID, std::to_string(id)));
  }
  return aliases;
}

bool TKavetWebInfoProcessor::ProcessPutRequest(TKavetWebInfoInputData* InputData) {
  if (InputData == nullptr) {
    throw rtl::EArgumentNilException("Specified argument cannot be nil: InputData");
  }
  InputData->FDBAliases = ConfiguredDatabases();
  const bool saved = GetWebMethodsClient(InputData->FDbConfigId)->SaveKavetWebModuleInfo(InputData);
  FJsonResultObject = TJsonResultObject::Create(json::Value(saved));
  return saved;
}

}  // namespace kavet
