/*
 * Passes a password change to the portal's server methods once the application and the password
 * mode have been checked, and turns the server's number into a result or an error.
 */
#include "gateway/processors/portal/change_password_processor.h"

#include "appserver_client/server_methods/server_methods_hub.h"
#include "web_model/web_common/kavet_web_common.h"

namespace kavet {

namespace {
constexpr int kPortalClientMode = 1;
}

bool TChangePasswordProcessor::ProcessPostRequest(TChangePasswordInputData* InputData) {
  if (!TKavetWebCommon::IsUsingPortalLogin(InputData->FAppId)) {
    throw EKavetWebMethodException(
        rtl::Format("The current connection to DB #%d does not allow ClientMode %d",
                    InputData->FDbConfigId, kPortalClientMode));
  }
  // Tested before the client is fetched, so a mode of 2 raises here and no password is sent.
  if (InputData->FPwdMode != 0 && InputData->FPwdMode != 1) {
    throw EKavetWebMethodException("The Password Mode is out of range");
  }
  std::string message;
  const int32_t answer =
      GetServerMethodsClient(*InputData, true)
          ->GetWebPortalDataSnap()
          ->ChangeEmplPwd(InputData->FUserId, InputData->FEmpId, InputData->FCurrentPassword,
                          InputData->FNewPassword, InputData->FPwdMode, message);
  // Zero is both the success code and the JSON sent back; with a 3, the message becomes the error
  // text.
  if (answer == 0) {
    FJsonResultObject = TJsonResultObject::Create("0", true);
    return true;
  }
  FErrorMessage = std::move(message);
  FErrorType = TWebResponseError::wreInvalidRequest;
  return false;
}

}  // namespace kavet
