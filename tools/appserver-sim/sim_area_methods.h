#pragma once
// The methods with real behaviour over the demo data, one group per typed
// client of the gateway: they replace the signature table's neutral
// answers. The request processors' issues add their methods beside these.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/json/json_value.h"
#include "tools/appserver-sim/sim_method_table.h"

namespace appserver_sim {

// OpenDatabase and AcceptAgreement.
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

// The marshalled "WebPortal.MethodsIO.TWebLoginReturnData" of a login with
// the demo portal users: a refused login has no employee and says why.
json::Value PortalLoginAnswer(TSimStore& Store, const std::string& UserName,
                              const std::string& Password, std::int64_t DbId);

}  // namespace appserver_sim
