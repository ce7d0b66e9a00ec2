#pragma once
// A document of the electronic employee file with its signatures, and the
// state of a cloud signature, as the portal sends them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dbx/json_marshal.h"
#include "platform/json/json_value.h"
#include "platform/rtl/datetime.h"
#include "platform/web/method_type.h"

namespace kavet {

// One signature of a document.
class TSigningRec : public dbx::TMarshalObject {
  DBX_CLASS(TSigningRec, dbx::TMarshalObject)
 public:
  int32_t FSignerId = 0;
  rtl::TDateTime FSignDate = 0;
  rtl::TDateTime FLockTime = 0;
  int32_t FSignType = 0;
  int32_t FSignStatus = 0;
  rtl::TDateTime FStatusTime = 0;
  std::string FRequestId;
  int32_t FPriority = 0;

  // The three dates in the hand-written form, null below 1.0.
  json::Value ToJSON() const;
};

class TEddosierDocument : public dbx::TMarshalObject {
  DBX_CLASS(TEddosierDocument, dbx::TMarshalObject)
 public:
  int32_t FId = 0;
  int32_t FEmpId = 0;
  int32_t FDocumentType = 0;  // a TEFileDocumentTypes ordinal
  std::string FDocument;
  rtl::TDateTime FSignDate = 0;
  int32_t FAbsenceId = 0;
  int32_t FLbrRelDocId = 0;
  std::string FDocumentPath;
  bool FIsScanned = false;
  std::string FNotes;
  rtl::TDateTime FCTS = 0;  // created
  rtl::TDateTime FMTS = 0;  // changed
  std::string FPreserveTS;
  std::string FCU;
  std::string FMU;
  std::vector<std::unique_ptr<TSigningRec>> FSignings;  // owned with the items
  std::string FFirstName;
  std::string FSecondName;
  std::string FThirdName;
  std::string FFirstName2;
  std::string FSecondName2;
  std::string FThirdName2;
  int32_t FSignerId = 0;
  int32_t FSignType = 0;
  int32_t FSignStatus = 0;
  rtl::TDateTime FStatusTime = 0;
  std::string FRequestId;
  int32_t FEmployerTotalSignings = 0;
  int32_t FEmployerSignCount = 0;
  int32_t FEmployeeTotalSignings = 0;
  int32_t FEmployeeSignCount = 0;
  int32_t FEmployerSignStatus = 0;
  int32_t FEmployeeSignStatus = 0;
  bool FIsAbsenceDeleted = false;
  bool FIsSignable = true;
  std::string FDocumentNo;

  // "id", "empId" (not for PUT), "documentType" and "document" are required;
  // the optional members are read whatever the result.
  bool Parse(const json::Value& JsonValue, web::TMethodType MethodType);
  // Signed by the employee (types 0 and 9, not scanned: a sign date) and,
  // where the employer signs, by every signing.
  bool IsSigned() const;
  // Every member in the portal's order; the four dates in the hand-written
  // form, null below 1.0.
  json::Value ToJson() const;
  std::string ToJsonString() const;
};

// The documents of a list; the collection owns them.
class TEddosierDocumentsCollection {
 public:
  std::vector<std::unique_ptr<TEddosierDocument>> FCollection;

  json::Value ToJSONArray() const;
};

// The state of a cloud signature of a document.
class TCloudSigningRec : public dbx::TMarshalObject {
  DBX_CLASS(TCloudSigningRec, dbx::TMarshalObject)
 public:
  std::string FFileName;
  std::string FDocument;  // the signed content, Base64 text
  int32_t FSignStatus = 0;
  rtl::TDateTime FStatusTime = 0;
  std::string FRequestId;
  rtl::TDateTime FDigestTime = 0;

  // "status" is required; the status time becomes the current local time.
  bool Parse(const json::Value& JsonValue, web::TMethodType MethodType);
  // "status", "requestId", "statusTime" and "digestTime".
  json::Value ToJSON() const;
};

}  // namespace kavet
