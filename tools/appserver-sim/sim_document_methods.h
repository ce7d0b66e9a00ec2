#pragma once
// The server methods of the electronic employee file (documents, signing,
// the audit log, documents to sign, whether a user has a file) and of the
// employee document store, over the document demo data.

#include <vector>

#include "tools/appserver-sim/sim_method_table.h"

namespace appserver_sim {

std::vector<TSimMethod> DocumentMethods();

}  // namespace appserver_sim
