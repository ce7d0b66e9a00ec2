#pragma once
// The simulator's tables and demo rows, as SQL that may run on any store:
// tables are created when missing, demo rows inserted when absent.

namespace appserver_sim {

// Runs before the demo rows. Tasks that need more tables add them here.
extern const char* const kSimSchemaSql;

}  // namespace appserver_sim
