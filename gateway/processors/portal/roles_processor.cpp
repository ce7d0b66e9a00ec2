/*
 * Answers GET with the roles text of the first configured database, after checking the application
 * and that database's connection.
 */
#include "gateway/processors/portal/roles_processor.h"

#include "appserver_client/server_methods/kavet_web_methods_intf.h"

namespace kavet {

bool TRolesProcessor::ProcessRequest(TWebMethodBaseInputData* InputData,
                                     web::TMethodType MethodType, const std::string&,
                                     const std::string&) {
  // The connection is checked only for a valid application, and for the same database the call
  // below uses.
  if (!ValidateAppId(InputData) || !CheckServerConnection(kFirstDatabase)) return false;
  bool result = false;
  std::string message;
  try {
    // Other methods skip the call and reach the error below with no text.
    if (MethodType == web::TMethodType::mtGet) {
      FJsonResultObject =
          TJsonResultObject::Create(GetWebMethodsClient(kFirstDatabase)->GetRoles(InputData), true);
      result = true;
    }
  } catch (const std::exception& e) {
    message = rtl::Format("RolesProcessor exception: %s", e.what());
    LogMessage(message);
  }
  if (!result) SetError(message, TWebResponseError::wreInvalidRequest);
  return result;
}

}  // namespace kavet
