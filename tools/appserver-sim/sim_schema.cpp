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
)sql";

}  // namespace appserver_sim
