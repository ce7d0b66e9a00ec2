#pragma once
// One status change of a leave request.

#include <cstdint>
#include <string>

#include "core/shared/shared_types.h"
#include "platform/dbx/json_marshal.h"
#include "platform/rtl/datetime.h"

namespace kavet {

class TSetLeaveRequestStatusEntry : public dbx::TMarshalObject {
  DBX_CLASS(TSetLeaveRequestStatusEntry, dbx::TMarshalObject)
 public:
  int32_t FId = 0;  // the leave request
  TEmpAbsStatus FAbsStatus = asApproved;
  rtl::TDateTime FDocDate = 0;
  std::string FParam4;
};

}  // namespace kavet
