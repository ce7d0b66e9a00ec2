#pragma once
// The login record sent to the application server, marshalled as
// "KavetDSCommon.TLoginData"; the server answers with its own filled copy.

#include <cstdint>
#include <string>

#include "core/shared/shared_types.h"
#include "platform/dbx/json_marshal.h"

namespace kavet {

class TLoginData : public dbx::TMarshalObject {
  DBX_CLASS(TLoginData, dbx::TMarshalObject)
 public:
  std::string FWinUser;
  std::string FUserName;
  std::string FUserPwd;
  int32_t FUserId = 0;
  int32_t FDbmsType = 0;
  int32_t FClientId = 0;
  TAppType FAppType = atUnknown;
  TClientAppType FClientType = catUndefined;
};

}  // namespace kavet
