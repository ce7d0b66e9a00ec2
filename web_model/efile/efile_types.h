#pragma once
// The enumerations, constants and user record of the electronic employee
// file.

#include <cstdint>
#include <string>

#include "platform/json/json_value.h"
#include "platform/rtl/datetime.h"

namespace kavet {

enum TEFileDocumentTypes : uint8_t {
  efdtAbsenceRequest,
  efdtAbsenceOrder,
  efdtContract,
  efdtAddContract,
  efdtCancelContract,
  efdtPayslip,
  efdtOfficialNotice,
  efdtSickLeave,
  efdtEmpDocument,
  efdtEmpSignedDocument,
  efdtBilateralDocument,
  efdtOtherDocument,
  efdtEmpSignedDocFromEmployer,
};

// The document types as the portal numbers them.
enum TAllExternalDocumentTypes : uint8_t {
  aedtAbsenceRequest,
  aedtAbsenceOrder,
  aedtContract,
  aedtAddContract,
  aedtCancelContract,
  aedtPayslip,
  aedtOfficialNotice,
  aedtSickLeave,
  aedtEmpDocument,
  aedtEmpSignedDocument,
  aedtBilateralDocument,
  aedtOtherDocument,
  aedtEmpSignedDocFromEmployer,
  aedtLabourDocument,
  aedtScannedDiploma,
  aedtImage,
  aedtOther,
};

enum TEFileLogEventTypes : uint8_t {
  efetLogin,
  efetLogout,
  efetLoginPasswordChange,
  efetNewLeaveRequest,
  efetDeleteLeaveRequest,
  efetApproveRequestSubst,
  efetRejectRequestSubst,
  efetApproveRequestManager,
  efetRejectRequestManager,
  efetDocumentPasswordChange,
  efetAbsenceChange,
  efetAbsenceDelete,
  efetUploadDocumentEmployee,
  efetUploadDocumentEmployer,
  efetDeleteDocument,
  efetDownloadDocument,
  efetDownloadMyDocuments,
  efetElDocsUploadDocumentEmployee,
  efetElDocsDeleteDocument,
  efetElDocsDownloadDocument,
  efetElDocsDownloadMyDocuments,
  efetElDocsUploadDocumentEmployer,
  efetDocumentOpen,
  efetElDocsDocumentOpen,
  efetDocumentSigningWithQES,
  efetDocumentSigningWithCQES,
};

// The names are the server's (one c in Sucess; efdmss for the third).
enum TEFileDocMultiSignStatus : uint8_t { edmssUndefined, edmssSucess, efdmssFailure };

// 31.12.2040: the file's records hold it for a missing date.
inline constexpr rtl::TDateTime EFileEmptyDate = 51501.0;
// Day, month, four-digit year (the mm after dd is the month).
inline constexpr const char* EFileDateFormat = "dd.mm.yyyy";

// The bit of a user's "X4" flags that makes a signer valid without the
// employment checks.
inline constexpr int32_t X4FlagMask = 65536;

struct TWebUserDef {
  int32_t Id = 0;
  std::string Name;
  std::string Email;

  static TWebUserDef Create(int32_t AId, std::string AName, std::string AEmail) {
    return TWebUserDef{AId, std::move(AName), std::move(AEmail)};
  }
  bool operator==(const TWebUserDef&) const = default;
};

// True for the whole day of EFileEmptyDate and for dates below 1.0; false
// for anything else (a value that is not a number too).
bool IsEmptyEFileDate(rtl::TDateTime Value);
// The date as EFileDateFormat writes it; empty text for an empty date when
// EmptyIfEmpty.
std::string EFileDateToText(bool EmptyIfEmpty, rtl::TDateTime Value);

// The hand-written JSON date "yyyy-MM-ddThh:nn:ss.zzzZ" of the stored value,
// and the same or null for a value below 1.0.
json::Value JsonDate(rtl::TDateTime Value);
json::Value JsonDateOrNull(rtl::TDateTime Value);

}  // namespace kavet
