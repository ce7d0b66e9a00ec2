#pragma once
// The user-agreement documents and the answer to accepting one.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "appserver_client/io_objects/object_list.h"
#include "appserver_client/io_objects/server_methods_io.h"
#include "platform/rtl/datetime.h"

namespace kavet {

// One version of the agreement and, once the user has accepted it, the
// acceptance record (empty until then).
class TLicenseAgreement : public dbx::TMarshalObject {
  DBX_CLASS(TLicenseAgreement, dbx::TMarshalObject)
 public:
  int32_t FId = 0;
  rtl::TDateTime FCreatedOn = 0;
  int32_t FVersion = 0;
  rtl::TDateTime FVersionDate = 0;
  std::string FKavetVersion;
  std::vector<uint8_t> FContents;
  std::optional<rtl::TDateTime> FAcceptedOn;
  std::optional<int32_t> FUserId;
  std::optional<std::string> FUserName;
  std::optional<std::string> FMachineName;
  std::optional<std::string> FIpAddress;
};

using TLicenseAgreementList = TObjectList<TLicenseAgreement>;

class TAcceptLicenseAgreementResult : public TServerMethodOutputDataBase {
  DBX_CLASS(TAcceptLicenseAgreementResult, TServerMethodOutputDataBase)
 public:
  using TServerMethodOutputDataBase::CopyFrom;
  void CopyFrom(const TAcceptLicenseAgreementResult& Source) {
    FSuccess = Source.FSuccess;
    FErrorMessage = Source.FErrorMessage;
  }

  bool FSuccess = false;
  std::string FErrorMessage;
};

}  // namespace kavet
