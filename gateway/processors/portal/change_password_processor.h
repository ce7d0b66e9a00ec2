#pragma once
// POST /passwordchange: a portal user changes his own password. Only an
// application that logs in through the portal may do it. The passwords go
// to the server and nowhere else: no log line and no answer carries them.

#include "gateway/processors/portal/portal_call_processors.h"
#include "web_model/input_data/employee_input_data.h"

namespace kavet {

using TChangePasswordProcessorBase =
    TPortalProcessorBase<TWebMethodInputData, TWebMethodInputData, TChangePasswordInputData>;

class TChangePasswordProcessor : public TChangePasswordProcessorBase {
  RTL_CLASS(TChangePasswordProcessor, TChangePasswordProcessorBase)

 public:
  using TChangePasswordProcessorBase::TChangePasswordProcessorBase;
  // 0 when the server changed the password; otherwise an invalid request
  // with the server's reason.
  bool ProcessPostRequest(TChangePasswordInputData* InputData) override;
};

}  // namespace kavet
