#pragma once
// A document of an employee's document store, as the portal sends it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dbx/json_marshal.h"
#include "platform/json/json_value.h"
#include "platform/rtl/datetime.h"
#include "platform/web/method_type.h"

namespace kavet {

class TEmployeeDocument : public dbx::TMarshalObject {
  DBX_CLASS(TEmployeeDocument, dbx::TMarshalObject)
 public:
  int32_t FId = 0;
  int32_t FEmpId = 0;
  int32_t FDocumentType = 0;  // the internal type (a TExtDocTypes ordinal)
  std::string FDocument;
  std::string FNotes;
  rtl::TDateTime FDocDate = 0;
  rtl::TDateTime FForMonth = 0;
  std::string FOriginalFileName;
  rtl::TDateTime FOriginalFileDateTime = 0;
  rtl::TDateTime FFromDate = 0;
  rtl::TDateTime FToDate = 0;
  bool FIsUserUploaded = false;

  // "id", "empId" (not for PUT), "documentType" (the portal's number) and
  // "document" are required; the optional members are read whatever the
  // result. A document type that is not known raises
  // EWebInputDataParseException.
  bool Parse(const json::Value& JsonValue, web::TMethodType MethodType);
  // The portal's members in order: "documentType" as the portal's number,
  // the five dates in the hand-written form, null below 1.0.
  json::Value ToJson() const;
  std::string ToJsonString() const;
};

// The documents of a list; the collection owns them.
class TEmployeesDocumentsCollection {
 public:
  std::vector<std::unique_ptr<TEmployeeDocument>> FCollection;

  json::Value ToJSONArray() const;
};

}  // namespace kavet
