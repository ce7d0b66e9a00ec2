#pragma once
// The web module's methods behind the portal's sign-in and common-data
// routes, over the demo data of sim_common_data.h: initialisation and
// login of web-module databases, the generic data lists, template files,
// e-mail messages, deleted users, one selection, a unit's managers and the
// employees with their additional e-mails.

#include <vector>

#include "tools/appserver-sim/sim_method_table.h"

namespace appserver_sim {

std::vector<TSimMethod> CommonDataMethods();

}  // namespace appserver_sim
