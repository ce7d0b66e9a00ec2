#pragma once
// An HR request of an employee.

#include <cstdint>
#include <string>

#include "platform/dbx/json_marshal.h"
#include "platform/rtl/datetime.h"

namespace kavet {

class TEmpHRRequest : public dbx::TMarshalObject {
  DBX_CLASS(TEmpHRRequest, dbx::TMarshalObject)
 public:
  int32_t FId = 0;
  int32_t FEmpId = 0;
  int32_t FHREmpId = 0;
  int32_t FSenderEmpId = 0;
  int32_t FRequestType = 0;
  int32_t FRequestSubType = 0;
  int32_t FStatus = 0;
  std::string FData;
  rtl::TDateTime FDateCreated = 0;
  rtl::TDateTime FDateModified = 0;
  std::string FEmpNames;
  std::string FEmpNames2;
  std::string FSenderNames;
  std::string FSenderNames2;
  std::string FEmpUnitName;
  std::string FEmpUnitName2;

  // The portal's members in order: "hrEmpId" and "senderEmpId" only when
  // above 0, "data" only when there is some (Base64 of its UTF-8 bytes), the
  // two dates always in the hand-written form.
  std::string ToJSONString() const;
};

}  // namespace kavet
