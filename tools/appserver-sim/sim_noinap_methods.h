#pragma once
// The declaration methods whose answer the client copies: ProduceUved62 and
// UploadNAPDeclarations answer a documents object where the signature table
// would answer null.

#include <vector>

#include "tools/appserver-sim/sim_method_table.h"

namespace appserver_sim {

std::vector<TSimMethod> NoiNapMethods();

}  // namespace appserver_sim
