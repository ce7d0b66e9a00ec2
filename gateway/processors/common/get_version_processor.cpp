#include "gateway/processors/common/get_version_processor.h"

#include "appserver_client/server_methods/kavet_web_methods_intf.h"
#include "core/shared/module_paths.h"
#include "core/shared/version_info.h"
#include "platform/json/json_value.h"

namespace kavet {

namespace {

// The text as the inside of a JSON string: a server's version text is not
// ours to trust, and a quote in it would break the answer.
std::string JsonStringContent(const std::string& Text) {
  const std::string quoted = json::Value(Text).ToString();
  return quoted.substr(1, quoted.size() - 2);
}

}  // namespace

std::string TGetVersionProcessor::VersionText(const std::string& ServerVersion,
                                              const std::string& GatewayVersion) {
  return rtl::Format("{\"kavetsuitever\": \"%s\",\"kavetRESTver\": \"%s\"}",
                     JsonStringContent(ServerVersion), JsonStringContent(GatewayVersion));
}

bool TGetVersionProcessor::ProcessGetRequest(TWebMethodInputData* InputData) {
  const std::string server_version = GetWebMethodsClient(InputData->FDbConfigId)->GetVersion();
  const std::string gateway_version = TVerInfo(ModuleFileVersion()).ShortVerStr();
  FJsonResultObject = TJsonResultObject::Create(VersionText(server_version, gateway_version), true);
  return true;
}

}  // namespace kavet
