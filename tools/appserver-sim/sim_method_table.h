#pragma once
// The dispatch table of the simulator: one entry per server method it
// answers, by command text ("Class.Method"). Each group of methods lives in
// a file of its own and adds its entries in sim_method_table.cpp.

#include <vector>

#include "platform/dbx/dbx_server.h"
#include "tools/appserver-sim/sim_faults.h"
#include "tools/appserver-sim/sim_store.h"

namespace appserver_sim {

// What a server method may use besides its call.
struct TSimContext {
  TSimStore& Store;
  TSimFaults& Faults;
};

// Reads the call's parameters, writes its out, var and result positions;
// an exception becomes the call's error text.
using TSimHandler = void (*)(TSimContext& Context, dbx::TServerCall& Call);

struct TSimMethod {
  const char* CommandText;
  TSimHandler Handler;
};

// The connection, version, login and echo methods.
std::vector<TSimMethod> SessionMethods();

// Every method the simulator answers.
std::vector<TSimMethod> SimMethodTable();

}  // namespace appserver_sim
