#pragma once
// The methods with real behaviour over the demo data, one group per typed
// client of the gateway: they replace the signature table's neutral
// answers. The request processors' issues add their methods beside these.

#include <vector>

#include "tools/appserver-sim/sim_method_table.h"

namespace appserver_sim {

// OpenDatabase.
std::vector<TSimMethod> AdministratorMethods();
// InitGlobals.
std::vector<TSimMethod> CalculationsMethods();
// The server and salary dates, the global and employee calendars.
std::vector<TSimMethod> CalendarMethods();
// GetUnit and GetSerial.
std::vector<TSimMethod> OthersMethods();
// ApplySelection.
std::vector<TSimMethod> SelectionsMethods();
// LoginWebUser, GetUnitList, GetCompanyInfo.
std::vector<TSimMethod> WebPortalMethods();

}  // namespace appserver_sim
