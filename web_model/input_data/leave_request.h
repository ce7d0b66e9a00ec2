#pragma once
// A leave request as the portal sees it.

#include <cstdint>
#include <string>

#include "platform/dbx/json_marshal.h"
#include "platform/json/json_value.h"
#include "platform/rtl/datetime.h"

namespace kavet {

class TEmpAbsDbEntity;

class TLeaveRequest : public dbx::TMarshalObject {
  DBX_CLASS(TLeaveRequest, dbx::TMarshalObject)
 public:
  TLeaveRequest() = default;
  // From a stored absence: each field from its value where that is set.
  explicit TLeaveRequest(const TEmpAbsDbEntity& Entity);

  int32_t FId = 0;
  int32_t FItemId = 0;
  int32_t FEmployeeId = 0;
  rtl::TDateTime FFromDate = 0;
  rtl::TDateTime FToDate = 0;
  rtl::TDateTime FPaidTo = 0;
  double FAbsDaysCount = 0;
  rtl::TDateTime FDocumentDate = 0;
  int32_t FReplEmployeeId = 0;
  int32_t FAbsReasonId = 0;
  int32_t FAbsStatus = 0;
  std::string FNotes;
  rtl::TDateTime FRequestDate = 0;
  std::string FRequestNo;
  bool FIsRequestSigned = false;
  bool FIsOrderSigned = false;

  // The required members in their order (reading stops at the first one
  // missing), then the optional ones whatever the result. True when every
  // required member was read.
  bool Parse(const json::Value& JsonValue);
};

}  // namespace kavet
