/*
 * Registers one leave-request status change, with its four fields, for marshalling.
 */
#include "web_model/input_data/leave_request_status_entry.h"

namespace kavet {

DBX_DEFINE_CLASS(TSetLeaveRequestStatusEntry, "WebPortal.MethodsIO", DBX_FIELD(FId),
                 DBX_FIELD(FAbsStatus), DBX_FIELD(FDocDate), DBX_FIELD(FParam4))

}  // namespace kavet
