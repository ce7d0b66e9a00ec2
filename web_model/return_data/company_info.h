#pragma once
// The company data of a database, read from the server's JSON text.

#include <cstdint>
#include <string>

#include "platform/dbx/json_marshal.h"
#include "platform/rtl/datetime.h"

namespace kavet {

class TCompanyInfo : public dbx::TMarshalObject {
  DBX_CLASS(TCompanyInfo, dbx::TMarshalObject)
 public:
  std::string FName;
  std::string FName2;
  rtl::TDateTime FSalaryMonth = 0;
  int32_t FDbId = 0;
  int32_t FCustomerId = 0;
  std::string FPortalUrl;

  void CopyFrom(const TCompanyInfo& ACompanyInfo) {
    FName = ACompanyInfo.FName;
    FName2 = ACompanyInfo.FName2;
    FSalaryMonth = ACompanyInfo.FSalaryMonth;
    FDbId = ACompanyInfo.FDbId;
    FCustomerId = ACompanyInfo.FCustomerId;
    FPortalUrl = ACompanyInfo.FPortalUrl;
  }
};

}  // namespace kavet
