#pragma once
// The performance-review methods over the review demo data: the generic
// entity methods, scores, category answers and editability of the web
// module, and the review client's settings, log, status update, element
// check and home screen.

#include <vector>

#include "tools/appserver-sim/sim_method_table.h"

namespace appserver_sim {

std::vector<TSimMethod> ReviewMethods();

}  // namespace appserver_sim
