/*
 * Each handler forwards its input to one server call and wraps the result; the list question lets
 * exceptions pass to the caller, the yes-or-no question catches them.
 */
#include "gateway/processors/documents/edossier_query_processors.h"

#include "appserver_client/proxies/web_portal_client_intf.h"
#include "appserver_client/server_methods/kavet_web_methods_intf.h"
#include "appserver_client/server_methods/server_methods_hub.h"

namespace kavet {

bool TGetEDocsToSignProcessor::ProcessGetRequest(TEDocsToSignInputData* InputData) {
  FJsonResultObject = TJsonResultObject::Create(
      GetWebMethodsClient(InputData->FDbConfigId)->GetEDocsToSign(InputData), true);
  return true;
}

bool TGetUserHasEDossierProcessor::ProcessGetRequest(TGetUserHasEDossierInputData* InputData) {
  try {
    const bool has_file = GetServerMethodsClient(*InputData, true)
                              ->GetWebPortalDataSnap()
                              ->GetUserHasEDossier(InputData);
    // A user without a file is a successful answer with false in the data; the false returned from
    // the catch block means that the question itself failed.
    FJsonResultObject = TJsonResultObject::Create(json::Value(has_file));
    return true;
  } catch (const std::exception& e) {
    LogMessage(
        rtl::Format("TGetUserHasEDossierProcessor.ProcessGetRequest exception: %s", e.what()));
    return false;
  }
}

}  // namespace kavet
