/*
 * SQL text that creates the settings, users and id sequence tables and the default version
 * settings, written with IF NOT EXISTS and OR IGNORE so that running it again on a filled store
 * leaves the rows there unchanged.
 */
#include "tools/appserver-sim/sim_schema.h"

namespace appserver_sim {

const char* const kSimSchemaSql = R"sql(
CREATE TABLE IF NOT EXISTS settings (
  name  TEXT PRIMARY KEY,
  value TEXT NOT NULL
);
INSERT OR IGNORE INTO settings (name, value) VALUES
  ('server_version', '1.0.0'),
  ('min_client_version', '1.0.0');

CREATE TABLE IF NOT EXISTS users (
  user_name     TEXT PRIMARY KEY,
  salt          TEXT NOT NULL,
  password_hash TEXT NOT NULL,
  user_id       INTEGER NOT NULL,
  client_id     INTEGER NOT NULL DEFAULT 1,
  dbms_type     INTEGER NOT NULL DEFAULT 0
);

-- The last id handed out per table: a deleted row's id is never given to
-- a new one, as a server's identity columns behave.
CREATE TABLE IF NOT EXISTS id_sequences (
  name TEXT PRIMARY KEY,
  last INTEGER NOT NULL
);
)sql";

}  // namespace appserver_sim
