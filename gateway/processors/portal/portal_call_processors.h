#pragma once
// The portal's own functions that answer with one server call each: the
// portal settings, status changes of several leave requests, portal events
// and their manager, the GDPR category switch and the user flags.

#include "gateway/processor_base/generic_web_request_processor.h"
#include "web_model/input_data/portal_input_data.h"

namespace kavet {

// A processor that serves one request method with its own input class; the
// other methods take the plain input and are refused by the base.
template <class TGet, class TPut = TWebMethodInputData, class TPost = TWebMethodInputData>
using TPortalProcessorBase = TGenericWebRequestProcessor<TGet, TPut, TPost, TWebMethodInputData>;

using TPortalSettingsProcessorBase = TPortalProcessorBase<TWebMethodInputData>;

// GET /portalsettings: the server keeps the settings as Base64 of
// zlib-compressed JSON; the portal gets the JSON itself.
class TPortalSettingsProcessor : public TPortalSettingsProcessorBase {
  RTL_CLASS(TPortalSettingsProcessor, TPortalSettingsProcessorBase)

 public:
  using TPortalSettingsProcessorBase::TPortalSettingsProcessorBase;
  bool ProcessGetRequest(TWebMethodInputData* InputData) override;
};

using TSetLeaveRequestStatusProcessorBase =
    TPortalProcessorBase<TWebMethodInputData, TLeaveRequestStatusInputData>;

// PUT /leaverequests: the new statuses of several leave requests at once;
// the server's number is the answer.
class TSetLeaveRequestStatusProcessor : public TSetLeaveRequestStatusProcessorBase {
  RTL_CLASS(TSetLeaveRequestStatusProcessor, TSetLeaveRequestStatusProcessorBase)

 public:
  using TSetLeaveRequestStatusProcessorBase::TSetLeaveRequestStatusProcessorBase;
  bool ProcessPutRequest(TLeaveRequestStatusInputData* InputData) override;
};

using TSavePortalEventProcessorBase =
    TPortalProcessorBase<TWebMethodInputData, TWebMethodInputData, TSavePortalEventInputData>;

// POST /portalevents: records an event of a leave request.
class TSavePortalEventProcessor : public TSavePortalEventProcessorBase {
  RTL_CLASS(TSavePortalEventProcessor, TSavePortalEventProcessorBase)

 public:
  using TSavePortalEventProcessorBase::TSavePortalEventProcessorBase;
  bool ProcessPostRequest(TSavePortalEventInputData* InputData) override;
};

using TGetEventManagerProcessorBase = TPortalProcessorBase<TGetEventManagerInputData>;

// GET /portalevents: the manager who decides on a leave request.
class TGetEventManagerProcessor : public TGetEventManagerProcessorBase {
  RTL_CLASS(TGetEventManagerProcessor, TGetEventManagerProcessorBase)

 public:
  using TGetEventManagerProcessorBase::TGetEventManagerProcessorBase;
  bool ProcessGetRequest(TGetEventManagerInputData* InputData) override;
};

using TGetIsGDPRCategoryEnabledProcessorBase =
    TPortalProcessorBase<TGetIsGDPRCategoryEnabledInputData>;

// GET /Isgdprcategoryenabled: whether a GDPR category is switched on.
class TGetIsGDPRCategoryEnabledProcessor : public TGetIsGDPRCategoryEnabledProcessorBase {
  RTL_CLASS(TGetIsGDPRCategoryEnabledProcessor, TGetIsGDPRCategoryEnabledProcessorBase)

 public:
  using TGetIsGDPRCategoryEnabledProcessorBase::TGetIsGDPRCategoryEnabledProcessorBase;
  bool ProcessGetRequest(TGetIsGDPRCategoryEnabledInputData* InputData) override;
};

using TGetUserFlagsProcessorBase = TPortalProcessorBase<TWebMethodEmpIdInputData>;

// GET /users/*: the flags of the employee in the path. The server's text is
// read into the flags and written again, so the portal sees exactly the
// flags' members whatever else the text holds.
class TGetUserFlagsProcessor : public TGetUserFlagsProcessorBase {
  RTL_CLASS(TGetUserFlagsProcessor, TGetUserFlagsProcessorBase)

 public:
  using TGetUserFlagsProcessorBase::TGetUserFlagsProcessorBase;
  bool ProcessGetRequest(TWebMethodEmpIdInputData* InputData) override;
};

}  // namespace kavet
