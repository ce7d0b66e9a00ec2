#include "tools/appserver-sim/sim_method_table.h"

namespace appserver_sim {

std::vector<TSimMethod> SimMethodTable() {
  std::vector<TSimMethod> table;
  for (auto group : {SessionMethods()}) {
    table.insert(table.end(), group.begin(), group.end());
  }
  return table;
}

}  // namespace appserver_sim
