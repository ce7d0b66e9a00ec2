#include "tools/appserver-sim/sim_method_table.h"

#include "tools/appserver-sim/sim_area_methods.h"
#include "tools/appserver-sim/sim_common_data_methods.h"
#include "tools/appserver-sim/sim_signatures.h"

namespace appserver_sim {

std::vector<TSimMethod> SimMethodTable() {
  std::vector<TSimMethod> table;
  // The generic answers first: a group with real behaviour replaces them.
  for (auto group : {SignatureMethods(), SessionMethods(), AdministratorMethods(),
                     CalculationsMethods(), CalendarMethods(), OthersMethods(), SelectionsMethods(),
                     WebPortalMethods(), CommonDataMethods()}) {
    table.insert(table.end(), group.begin(), group.end());
  }
  return table;
}

}  // namespace appserver_sim
