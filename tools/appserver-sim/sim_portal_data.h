#pragma once
// The demo data of the portal's own functions: portal settings per
// database, portal events, GDPR categories, user flags, roles, value lists
// and their items, HR requests, and the addresses the portal reports. Made
// once per store, on first use, so that what a test deletes stays deleted.
// The absences are the employees' leave requests (sim_employee_data.h).

#include "tools/appserver-sim/sim_store.h"

namespace appserver_sim {

void EnsurePortalData(TSimStore& Store);

}  // namespace appserver_sim
