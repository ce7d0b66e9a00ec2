/*
 * Signs a user in by one of two server paths, chosen by application id, and leaves through one
 * shared test at the end. Both paths fill login; the portal path fills failure instead when the
 * server names no employee. Only a login with error code 0 is answered, and the rest end in
 * RefuseLogin, which throws.
 */
#include "gateway/processors/common/web_login_processor.h"

#include <memory>

#include "appserver_client/io_objects/portal_methods_io.h"
#include "appserver_client/server_methods/server_methods_hub.h"
#include "core/config/rest_server_configuration.h"
#include "web_model/web_common/kavet_web_common.h"

namespace kavet {

void TWebLoginProcessor::RefuseLogin(const std::string& Message) {
  // Set before the throw, since nothing after it runs; the exception itself carries only the
  // message.
  FResponseCode = 401;
  FErrorType = TWebResponseError::wreWebLogin;
  throw rtl::Exception(Message);
}

bool TWebLoginProcessor::ProcessPostRequest(TWebLoginInputData* InputData) {
  const auto& configuration = GetRestServerConfiguration();
  const int auth_mode = configuration.ServerConnectionSettings().AuthMode;
  // An empty password passes only in mode 0; an empty user name is refused in each mode.
  if (InputData->FUserName.empty() || (InputData->FPassword.empty() && auth_mode != 0)) {
    RefuseLogin("Грешно потребителско име или парола!");
  }

  const bool portal_login = TKavetWebCommon::IsUsingPortalLogin(InputData->FAppId);
  std::shared_ptr<IDataSnapServerMethodsHubWeb> hub =
      GetServerMethodsClient(*InputData, portal_login);
  const TWebAppType web_app_type = TKavetWebCommon::AppIdToWebAppType(InputData->FAppId);

  std::unique_ptr<TWebLoginReturnData> login;
  std::string failure;
  if (portal_login) {
    const TPortalLoginInputData portal_input(InputData->FDbId, auth_mode, InputData->FUserName,
                                             InputData->FPassword, web_app_type);
    std::unique_ptr<TWebLoginReturnData> result =
        hub->GetWebPortalDataSnap()->LoginWebUser(&portal_input);
    // No answer at all is refused below like a login without data.
    if (result && result->FEmpId < 1) {
      failure = rtl::Format("%s (%d)", result->FErrorMessage, result->FErrorCode);
    } else if (result) {
      login = std::make_unique<TWebLoginReturnData>();
      login->CopyFrom(result.get());
      if (login->FAltDbId > 0) {
        // Turns the server's database id into the gateway's configuration id. The first match
        // wins, and without one FAltDbAlias keeps the value copied above.
        for (const auto& [id, settings] : configuration.ConfigList()) {
          if (settings->DatabaseID == login->FAltDbId) {
            login->FAltDbAlias = id;
            break;
          }
        }
      }
    }
  } else {
    InputData->FWebAppType = web_app_type;
    login = hub->GetKavetWebMethods()->WebLogin(InputData);
  }

  if (login && login->FErrorCode == 0) {
    FJsonResultObject = ObjectToJsonResult(*login);
    return true;
  }
  if (login) RefuseLogin(rtl::Format("%s (%d)", login->FErrorMessage, login->FErrorCode));
  // Reached only with login null, because RefuseLogin does not return.
  RefuseLogin(!failure.empty() ? failure : "ServerLogin returned no data!");
}

}  // namespace kavet
