/*
 * Adds a second layer of tables and rows on top of the demo data, and turns query results into
 * dataset streams. EnsureCommonData prepares the store and has to run before a query touches these
 * tables. DatasetStream runs a query and fills an in-memory table whose fields come from a column
 * list, such as the one EmployeeListColumns returns. Days are stored as text and become date
 * values through SimDay only when a row is copied into that table.
 */
#include "tools/appserver-sim/sim_common_data.h"

#include <cstdio>

#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "tools/appserver-sim/sim_demo_data.h"

namespace appserver_sim {

namespace {

// Days are "yyyy-mm-dd" text; the e-mail bodies and template files are
// plain text.
const char* const kCommonSchemaSql = R"sql(
CREATE TABLE IF NOT EXISTS database_connections (
  db_id     INTEGER PRIMARY KEY,
  server    TEXT NOT NULL,
  name      TEXT NOT NULL,
  user_name TEXT NOT NULL,
  password  TEXT NOT NULL
);
INSERT OR IGNORE INTO database_connections (db_id, server, name, user_name, password) VALUES
  (1, 'sql-demo.example.org', 'KAVET_DEMO', 'kavet_web', 'Demo-Db-Secret-1'),
  (2, 'sql-demo.example.org', 'KAVET_PORTAL', 'kavet_web', 'Demo-Db-Secret-2');

CREATE TABLE IF NOT EXISTS templates (
  idx       INTEGER PRIMARY KEY,
  doc_descr TEXT NOT NULL,
  doc_type  INTEGER NOT NULL,
  content   TEXT NOT NULL
);
INSERT OR IGNORE INTO templates (idx, doc_descr, doc_type, content) VALUES
  (1, 'Молба за платен отпуск', 1, 'Paid leave request of {{name}}'),
  (2, 'Служебна бележка', 2, 'Certificate of employment'),
  (3, 'Молба за неплатен отпуск', 1, 'Unpaid leave request of {{name}}');

CREATE TABLE IF NOT EXISTS abs_items (
  idx              INTEGER PRIMARY KEY,
  name             TEXT NOT NULL,
  name2            TEXT NOT NULL,
  dos_ver_item_no  INTEGER NOT NULL,
  char_no          TEXT NOT NULL,
  attrib           INTEGER NOT NULL,
  reason_id        INTEGER NOT NULL,
  abbreviation_idx INTEGER NOT NULL
);
INSERT OR IGNORE INTO abs_items VALUES
  (1, 'Платен годишен отпуск', 'Paid annual leave', 11, 'О', 1, 1, 1),
  (2, 'Неплатен отпуск', 'Unpaid leave', 12, 'Н', 0, 2, 2),
  (3, 'Болничен', 'Sick leave', 21, 'Б', 2, 3, 3);

CREATE TABLE IF NOT EXISTS abs_sums (
  idx          INTEGER PRIMARY KEY,
  name         TEXT NOT NULL,
  name2        TEXT NOT NULL,
  abs_sum_type INTEGER NOT NULL,
  sum_no       INTEGER NOT NULL,
  item_ids     TEXT NOT NULL
);
INSERT OR IGNORE INTO abs_sums VALUES
  (1, 'Отпуски', 'Leave', 1, 1, '1,2'),
  (2, 'Болнични', 'Sick leave', 2, 2, '3');

CREATE TABLE IF NOT EXISTS add_fields (
  idx       INTEGER PRIMARY KEY,
  name      TEXT NOT NULL,
  name2     TEXT NOT NULL,
  data_type INTEGER NOT NULL
);
INSERT OR IGNORE INTO add_fields VALUES
  (1, 'Размер на обувки', 'Shoe size', 1),
  (2, 'Шофьорска книжка', 'Driving licence', 2);

CREATE TABLE IF NOT EXISTS add_field_items (
  idx          INTEGER PRIMARY KEY,
  value        TEXT NOT NULL,
  value2       TEXT NOT NULL,
  add_field_id INTEGER NOT NULL
);
INSERT OR IGNORE INTO add_field_items VALUES
  (1, '42', '42', 1),
  (2, 'Категория B', 'Category B', 2),
  (3, 'Категория C', 'Category C', 2);

CREATE TABLE IF NOT EXISTS selection_texts (
  selection_id INTEGER PRIMARY KEY,
  name2        TEXT NOT NULL,
  kind         INTEGER NOT NULL,
  conditions   TEXT NOT NULL
);
INSERT OR IGNORE INTO selection_texts VALUES
  (1, 'All employees', 0, '[]'),
  (2, 'Production', 1, '[{"field":"unitId","operator":"=","value":3}]');

CREATE TABLE IF NOT EXISTS employee_details (
  emp_id         INTEGER PRIMARY KEY,
  third_name     TEXT NOT NULL,
  third_name2    TEXT NOT NULL,
  office_number  TEXT NOT NULL,
  office_phone   TEXT NOT NULL,
  app_date       TEXT NOT NULL,
  quit_date      TEXT,
  prof_id        INTEGER NOT NULL,
  prof_name      TEXT NOT NULL,
  prof_name2     TEXT NOT NULL,
  doc_date       TEXT NOT NULL,
  class_id       INTEGER NOT NULL,
  unit_param     INTEGER NOT NULL
);
INSERT OR IGNORE INTO employee_details VALUES
  (17, 'Иванов', 'Ivanov', '101', '+359 2 400 1017', '2019-03-01', NULL, 5, 'Счетоводител', 'Accountant', '2019-02-20', 2, 0),
  (18, 'Петрова', 'Petrova', '204', '+359 2 400 1018', '2021-06-15', NULL, 7, 'Технолог', 'Technologist', '2021-06-10', 3, 1),
  (19, 'Георгиев', 'Georgiev', '001', '+359 2 400 1019', '2015-01-05', NULL, 1, 'Управител', 'Managing director', '2015-01-05', 1, 0);

CREATE TABLE IF NOT EXISTS additional_emails (
  emp_id     INTEGER NOT NULL,
  email      TEXT NOT NULL,
  email_type INTEGER NOT NULL,
  PRIMARY KEY (emp_id, email)
);
INSERT OR IGNORE INTO additional_emails VALUES
  (17, 'ivan.petrov@home.example.org', 1),
  (19, 'board@example.org', 2);

CREATE TABLE IF NOT EXISTS unit_managers (
  unit_id      INTEGER NOT NULL,
  emp_id       INTEGER NOT NULL,
  manager_type INTEGER NOT NULL,
  PRIMARY KEY (unit_id, emp_id, manager_type)
);
INSERT OR IGNORE INTO unit_managers VALUES (1, 19, 0), (2, 17, 0), (3, 19, 0), (3, 18, 1);

CREATE TABLE IF NOT EXISTS deleted_users (
  id        INTEGER PRIMARY KEY,
  db_id     INTEGER NOT NULL,
  user_id   INTEGER NOT NULL,
  app_type  INTEGER NOT NULL,
  app_flags INTEGER NOT NULL
);
INSERT OR IGNORE INTO deleted_users VALUES
  (1, 1, 601, 0, 1),
  (2, 1, 602, 0, 3),
  (3, 1, 603, 1, 2),
  (4, 2, 604, 0, 1),
  (5, 1, 605, 2, 4);

CREATE TABLE IF NOT EXISTS email_messages (
  id         INTEGER PRIMARY KEY AUTOINCREMENT,
  subject    TEXT NOT NULL,
  body       TEXT NOT NULL,
  recipients TEXT NOT NULL,
  status     INTEGER NOT NULL DEFAULT 0,
  created_on TEXT NOT NULL,
  -- The message's other members as they were saved (a JSON object).
  other_members TEXT NOT NULL DEFAULT '{}'
);
INSERT OR IGNORE INTO email_messages (id, subject, body, recipients, status, created_on) VALUES
  (1, 'Одобрен отпуск', 'Отпускът ви от 21.12 е одобрен.', 'ivan.petrov@example.org', 1, '2026-12-01'),
  (2, 'Нов график', 'Графикът за януари е готов.', 'maria.ivanova@example.org', 0, '2026-12-10');
)sql";

// Bumped when the tables above change, so that a store file made earlier
// gains what it lacks.
constexpr const char* kCommonDataVersion = "2";

}  // namespace

// The demo data comes first, then this layer under its own version key, so the two can change
// separately. To change the tables, edit the schema text, raise the version, and add a step for
// files that already have the old table, as is done for email_messages.
void EnsureCommonData(TSimStore& Store) {
  Store.Once("common_data", [&] {
    EnsureDemoData(Store);
    // Seeded once: rows a test or a user deleted stay deleted.
    SeedOnce(Store, "common_data_version", kCommonDataVersion, [&] {
      // Tables that exist are left as they are, and a row whose primary key exists keeps its
      // present values. Inserts without a column list, such as the one into abs_items, must give a
      // value for every column, so they fail against an older table with fewer columns. The insert
      // into email_messages names its columns and therefore works before the column below is
      // added.
      Store.Execute(kCommonSchemaSql);
      // CREATE TABLE IF NOT EXISTS does not add columns to a table that is already there, so an
      // older file is checked for the column. A new file has it from the schema and skips the
      // ALTER, which SQLite would refuse as a duplicate column.
      if (Store
              .Query("SELECT 1 FROM pragma_table_info('email_messages') "
                     "WHERE name = 'other_members'")
              .empty()) {
        // SQLite accepts a NOT NULL column on an existing table only with a default that is not
        // null. Messages saved earlier then read '{}', an empty JSON object.
        Store.Execute(
            "ALTER TABLE email_messages ADD COLUMN other_members TEXT NOT NULL DEFAULT '{}'");
      }
    });
  });
}

// Gives the date value of a "yyyy-mm-dd" day: "2026-12-21" is read as 2026, 12 and 21 and passed
// to EncodeDate.
double SimDay(const std::string& IsoDay) {
  int year = 0, month = 0, day = 0;
  // Fewer than three numbers raise, so empty text does too and never passes for a date. Text after
  // the day is not looked at.
  if (std::sscanf(IsoDay.c_str(), "%4d-%2d-%2d", &year, &month, &day) != 3) {
    throw rtl::Exception(rtl::Format("Невалидна дата \"%s\"", IsoDay));
  }
  return rtl::EncodeDate(year, month, day);
}

// The order is a contract with the SQL: DatasetStream pairs fields with selected values by
// position, not by name. A query for this list must select 22 values in this order, with Idx at
// position 0 and AppDate at position 8. Moving or adding an entry means changing each such query
// too.
const std::vector<TSimColumn>& EmployeeListColumns() {
  using dataset::TFieldType;
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  static const std::vector<TSimColumn> columns = {{"Idx", TFieldType::ftInteger},
                                                  {"FirstName", TFieldType::ftWideString},
                                                  {"SecondName", TFieldType::ftWideString},
                                                  {"ThirdName", TFieldType::ftWideString},
                                                  {"OfficeNumber", TFieldType::ftWideString},
                                                  {"Email", TFieldType::ftWideString},
                                                  {"OfficePhone", TFieldType::ftWideString},
                                                  {"UnitIdx", TFieldType::ftInteger},
                                                  {"AppDate", TFieldType::ftDate},
                                                  {"QuitDate", TFieldType::ftDate},
                                                  {"ProfId", TFieldType::ftInteger},
                                                  {"DocDate", TFieldType::ftDate},
                                                  {"DocValidFromDate", TFieldType::ftDate},
                                                  {"ClassId", TFieldType::ftInteger},
                                                  {"ProfName", TFieldType::ftWideString},
                                                  {"FirstName2", TFieldType::ftWideString},
                                                  {"SecondName2", TFieldType::ftWideString},
                                                  {"ThirdName2", TFieldType::ftWideString},
                                                  {"ProfName2", TFieldType::ftWideString},
                                                  {"UnitName", TFieldType::ftWideString},
                                                  {"UnitName2", TFieldType::ftWideString},
                                                  {"UnitParam", TFieldType::ftInteger}};
  return columns;
}

// Returns the rows of a query as the saved bytes of an in-memory table. Columns decides the field
// names, the types and how each value is read; the names in the SQL play no part. A day that
// SimDay cannot read raises, and no partial stream is returned.
std::string DatasetStream(TSimStore& Store, const std::vector<TSimColumn>& Columns,
                          const std::string& Sql, const std::vector<TSimValue>& Params) {
  dataset::TMemTable table;
  for (const TSimColumn& column : Columns) {
    // Only text fields are given a size, 100; dates and integers pass 0.
    const bool text = column.Type == dataset::TFieldType::ftWideString;
    table.FieldDefs().Add(column.Name, column.Type, text ? 100 : 0);
  }
  // The fields must be defined before this call, which creates the table from them, and rows can
  // be added only afterwards.
  table.CreateDataSet();
  for (const TSimRow& row : Store.Query(Sql, Params)) {
    std::vector<dataset::Variant> values;
    for (std::size_t i = 0; i < Columns.size(); ++i) {
      // Raises when the query selects fewer values than there are columns; extra values at the end
      // of a row are ignored.
      const TSimValue& value = row.at(i);
      // Tested before the type, because a null has no day or number to read. An employee with no
      // quit_date, for instance, gets a null QuitDate here instead of an error from SimDay.
      if (value.Kind == TSimValue::TKind::Null) {
        values.push_back(dataset::Variant::Null());
      } else if (Columns[i].Type == dataset::TFieldType::ftDate) {
        // The SQL must deliver a date column as "yyyy-mm-dd" text, the form the tables store.
        values.push_back(dataset::Variant::FromDateTime(SimDay(value.Text)));
      } else if (Columns[i].Type == dataset::TFieldType::ftWideString) {
        values.push_back(dataset::Variant(value.Text));
      } else {
        // Every type other than date and wide text ends up here and is read as an integer. A
        // column list with another kind of field, such as a floating-point one, needs a branch of
        // its own first.
        values.emplace_back(static_cast<long long>(value.Integer));
      }
    }
    table.AppendRecord(values);
  }
  // A query without rows still gives a stream, of a table that has its fields and no records.
  return table.SaveToBytes();
}

}  // namespace appserver_sim
