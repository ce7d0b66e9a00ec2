#pragma once
// The per-employee methods over the demo data: additional fields, managers
// and substitutes, base data, managed units and employees, users by role,
// the employees of a unit with their managers (EmployeeMethods); leave
// requests and their checks, absence on a date, the leave balances, the
// pending requests, form 76 and the printouts (LeaveMethods).

#include <vector>

#include "tools/appserver-sim/sim_method_table.h"

namespace appserver_sim {

std::vector<TSimMethod> EmployeeMethods();
std::vector<TSimMethod> LeaveMethods();

}  // namespace appserver_sim
