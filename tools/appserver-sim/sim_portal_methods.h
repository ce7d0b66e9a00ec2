#pragma once
// The server methods behind the portal's own functions, over the portal
// demo data (sim_portal_data.h): settings, leave-request statuses, events,
// absences, passwords, GDPR categories and user flags on the portal client;
// roles, list items, HR requests, the portal's addresses and the list and
// HR-request datasets of GetData on the web-module client.

#include <vector>

#include "tools/appserver-sim/sim_method_table.h"

namespace appserver_sim {

// TKavetServerMethods: GetPortalSettings, SetLeaveRequestStatus,
// SavePortalEvent, GetEventManager, GetNotAvailEmps, ChangeEmplPwd,
// IsGDPRCategoryEnabled, GetUserFlags.
std::vector<TSimMethod> PortalMethods();

// TKavetServerWebModuleMethods: GetRoles, GetListItem, SaveListItem,
// DeleteListItem, GetEmpHRRequestItem, SaveEmpHRRequestItem,
// DeleteEmpHRRequestItem, SaveKavetWebModuleInfo, and GetData for the list
// and HR-request inputs; GetData passes any other input to the GetData
// listed before it in the method table.
std::vector<TSimMethod> PortalWebModuleMethods();

}  // namespace appserver_sim
