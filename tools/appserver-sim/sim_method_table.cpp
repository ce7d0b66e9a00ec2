#include "tools/appserver-sim/sim_method_table.h"

#include "tools/appserver-sim/sim_area_methods.h"
#include "tools/appserver-sim/sim_common_data_methods.h"
#include "tools/appserver-sim/sim_document_methods.h"
#include "tools/appserver-sim/sim_employee_methods.h"
#include "tools/appserver-sim/sim_noinap_methods.h"
#include "tools/appserver-sim/sim_portal_methods.h"
#include "tools/appserver-sim/sim_review_methods.h"
#include "tools/appserver-sim/sim_signatures.h"

namespace appserver_sim {

std::vector<TSimMethod> SimMethodTable() {
  std::vector<TSimMethod> table;
  // The generic answers first: a group with real behaviour replaces them.
  // The portal's GetData hands the inputs of other areas to the GetData
  // listed before it (the common data's).
  for (auto group :
       {SignatureMethods(), SessionMethods(), AdministratorMethods(), CalculationsMethods(),
        CalendarMethods(), OthersMethods(), SelectionsMethods(), WebPortalMethods(),
        CommonDataMethods(), EmployeeMethods(), LeaveMethods(), DocumentMethods(), PortalMethods(),
        PortalWebModuleMethods(), ReviewMethods(), NoiNapMethods()}) {
    table.insert(table.end(), group.begin(), group.end());
  }
  return table;
}

}  // namespace appserver_sim
