/*
 * Accepts a signature state by PUT and passes it to the first database. Checks of the application,
 * the settings and the connection run before the try block, so their failure returns false, while
 * a failure inside it becomes a false in the answer's data.
 */
#include "gateway/processors/documents/edossier_cloud_signing_processor.h"

#include "appserver_client/server_methods/kavet_web_methods_intf.h"
#include "web_model/input_data/document_input_data.h"

namespace kavet {

bool TEdossierCloudSigningProcessor::ProcessRequest(TWebMethodBaseInputData* InputData,
                                                    web::TMethodType MethodType, const std::string&,
                                                    const std::string&) {
  if (MethodType != web::TMethodType::mtPut) return false;
  if (InputData == nullptr) {
    throw rtl::EArgumentNilException(rtl::Format("%s: InputData not assigned!", ClassName()));
  }
  auto* input = dynamic_cast<TWebMethodInputData*>(InputData);
  if (input == nullptr) {
    throw rtl::EArgumentException(
        rtl::Format("%s: InputData must be TWebMethodInputData!", ClassName()));
  }
  // The order matters because || stops at the first failed step: the connection is tested only
  // after the application id is accepted and the settings are applied.
  if (!ValidateAppId(input) || !ApplyDbSettings(*input) || !CheckServerConnection(kFirstDatabase)) {
    return false;
  }

  try {
    // This cast stands inside the try block, so an input of the wrong class is also logged and
    // answered with false instead of leaving the method as an exception.
    auto* signing = dynamic_cast<TEDossierCloudSigningPutInputData*>(input);
    if (signing == nullptr) {
      throw rtl::EArgumentException(rtl::Format(
          "%s: InputData must be of type TEDossierCloudSigningPutInputData!", ClassName()));
    }
    GetWebMethodsClient(kFirstDatabase)->UpdateCloudSigning(signing);
    FJsonResultObject = TJsonResultObject::Create(json::Value(true));
  } catch (const std::exception& e) {
    // The signing service only needs to know that the report arrived; the
    // failure is kept in the log for the administrator.
    LogMessage(rtl::Format("UpdateCloudSigning exception: %s", e.what()));
    FJsonResultObject = TJsonResultObject::Create(json::Value(false));
  }
  return true;
}

}  // namespace kavet
