/*
 * Creates the portal's SQLite tables and fills them with a small set of demo rows. The schema and
 * the rows are two separate SQL scripts, because the tables may be declared again without harm
 * while the rows may not be inserted twice. EnsurePortalData runs them in order after the employee
 * data, and the portal's handlers call it before their first query. The handlers then share these
 * tables through the store, so a change made by one call is seen by the next.
 */
#include "tools/appserver-sim/sim_portal_data.h"

#include "tools/appserver-sim/sim_demo_data.h"
#include "tools/appserver-sim/sim_employee_data.h"

namespace appserver_sim {

namespace {

// Dates are TDateTime days: 46356 is 2026-11-30.
const char* const kPortalSchemaSql = R"sql(
CREATE TABLE IF NOT EXISTS portal_settings (
  db_id    INTEGER PRIMARY KEY,
  settings TEXT NOT NULL,  -- JSON; sent compressed
  -- When set, sent as it stands in place of the compressed settings: a
  -- test stores broken Base64 or zlib data here.
  stored_form TEXT
);


CREATE TABLE IF NOT EXISTS portal_events (
  id           INTEGER PRIMARY KEY AUTOINCREMENT,
  absence_id   INTEGER NOT NULL,
  employee_id  INTEGER NOT NULL,
  manager_id   INTEGER NOT NULL,
  repl_emp_id  INTEGER NOT NULL,
  message_id   TEXT NOT NULL,
  msg_kind     INTEGER NOT NULL
);

CREATE TABLE IF NOT EXISTS gdpr_categories (
  id      INTEGER PRIMARY KEY,
  enabled INTEGER NOT NULL
);

CREATE TABLE IF NOT EXISTS user_flags (
  emp_id        INTEGER PRIMARY KEY,
  no_substitute INTEGER NOT NULL,
  no_manager    INTEGER NOT NULL
);

CREATE TABLE IF NOT EXISTS portal_roles (
  id    INTEGER PRIMARY KEY,
  db_id INTEGER NOT NULL,
  name  TEXT NOT NULL,
  name2 TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS list_items (
  id        INTEGER PRIMARY KEY AUTOINCREMENT,
  list_id   INTEGER NOT NULL,
  name      TEXT NOT NULL,
  name2     TEXT,
  value     REAL,
  int_param INTEGER,
  ext_id    TEXT,
  deleted   INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS hr_requests (
  id               INTEGER PRIMARY KEY AUTOINCREMENT,
  emp_id           INTEGER NOT NULL,
  hr_emp_id        INTEGER NOT NULL,
  sender_emp_id    INTEGER NOT NULL,
  request_type     INTEGER NOT NULL,
  request_sub_type INTEGER NOT NULL,
  status           INTEGER NOT NULL,
  data             TEXT NOT NULL,
  created          REAL NOT NULL,
  modified         REAL NOT NULL,
  deleted          INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS web_module_info (
  id                     INTEGER PRIMARY KEY CHECK (id = 1),
  portal_url             TEXT NOT NULL,
  performance_review_url TEXT NOT NULL,
  db_aliases             TEXT NOT NULL   -- the pairs as JSON, as they arrived
);
)sql";

// The ids are written out so that rows can be addressed by known numbers; new list items and
// requests are numbered after them, from 4 and 8. Settings rows leave stored_form null, which
// makes GetPortalSettings compress the settings text itself. List item 2 has nulls in its optional
// columns, so it exercises the null answers. The request's time 46356.375 is 2026-11-30 at 09:00,
// as 0.375 of a day is nine hours. Events and web module info start empty.
const char* const kPortalDemoRowsSql = R"sql(
INSERT INTO portal_settings (db_id, settings) VALUES
  (1, '{"language":"bg","title":"Портал на служителите","leaveRequests":{"enabled":true,"maxDays":30}}'),
  (2, '{"language":"en","title":"Employee portal","leaveRequests":{"enabled":false}}');


INSERT INTO gdpr_categories (id, enabled) VALUES (1, 1), (2, 0), (3, 1);

INSERT INTO user_flags (emp_id, no_substitute, no_manager) VALUES (17, 0, 0), (18, 1, 0), (19, 0, 1);

INSERT INTO portal_roles (id, db_id, name, name2) VALUES
  (1, 1, 'Служител', 'Employee'),
  (2, 1, 'Ръководител', 'Manager'),
  (8, 1, 'Човешки ресурси', 'Human resources'),
  (9, 2, 'Одитор', 'Auditor');

INSERT INTO list_items (id, list_id, name, name2, value, int_param, ext_id) VALUES
  (1, 4, 'Командировка', 'Business trip', 1.5, 2, 'BT'),
  (2, 4, 'Обучение', NULL, NULL, NULL, NULL),
  (3, 7, 'Гъвкаво време', 'Flexible hours', NULL, 8, NULL);

INSERT INTO hr_requests (id, emp_id, hr_emp_id, sender_emp_id, request_type, request_sub_type,
                         status, data, created, modified) VALUES
  (7, 17, 19, 17, 2, 1, 0, 'Служебна бележка за банка', 46356.375, 46356.375);
)sql";

}  // namespace

// Call this before any query on the portal tables. The order inside matters: employee data, then
// tables, then rows, since the inserts need their tables and the handlers join requests to
// employees and units.
void EnsurePortalData(TSimStore& Store) {
  Store.Once("portal_area", [&] {
    // The employees, units and absences these rows refer to.
    EnsureEmployeeDemoData(Store);
    // IF NOT EXISTS leaves a table that is already there as it is, so a column added to the schema
    // text does not reach a store that has the older table.
    Store.Execute(kPortalSchemaSql);
    // Sessions call in from many threads: the rows go in once, all together
    // (they are plain INSERTs, which a second time would refuse).
    SeedOnce(Store, "portal_demo_rows", "1", [&] { Store.Execute(kPortalDemoRowsSql); });
  });
}

}  // namespace appserver_sim
