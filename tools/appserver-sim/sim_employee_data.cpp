/*
 * Sets up the SQLite tables and demo rows behind the per-employee routes and holds the small
 * helpers their handlers share. EnsureEmployeeDemoData has to run before any query on the emp_
 * tables, since it creates them and brings an older store up to the current columns. The other
 * functions keep no state: they turn id lists and JSON members into plain values and back, with a
 * fixed fallback for a missing member, and pack text for the wire. WorkDays alone among them reads
 * the store, for the holidays. Dates are day numbers held as doubles, so adding 1 moves to the
 * next day.
 */
#include "tools/appserver-sim/sim_employee_data.h"

#include <cstdio>
#include <cstdlib>
#include <set>

#include "platform/rtl/codepage.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "tools/appserver-sim/sim_demo_data.h"

namespace appserver_sim {

namespace {

// Ivan Petrov (17) manages Maria Ivanova (18) through her workshop (unit 4)
// and Georgi Dimitrov (19) personally; Georgi manages Ivan. The absences
// are the one store of leave requests: the employee's own routes and the
// portal's status changes and calendar all read and write emp_absences.
const char* const kEmployeeSchemaSql = R"sql(
CREATE TABLE IF NOT EXISTS emp_employee_details (
  emp_id       INTEGER PRIMARY KEY,
  first_name   TEXT NOT NULL, second_name  TEXT NOT NULL, third_name  TEXT NOT NULL,
  first_name2  TEXT NOT NULL, second_name2 TEXT NOT NULL, third_name2 TEXT NOT NULL,
  egn          TEXT NOT NULL,
  birth_date   REAL NOT NULL,
  sex          TEXT NOT NULL,
  office_phone TEXT NOT NULL,
  address      TEXT NOT NULL,
  address2     TEXT NOT NULL,
  prof_id      INTEGER NOT NULL,
  prof_name    TEXT NOT NULL,
  prof_name2   TEXT NOT NULL,
  app_date     REAL NOT NULL
);
INSERT OR IGNORE INTO emp_employee_details VALUES
  (17, 'Иван', 'Петров', 'Иванов', 'Ivan', 'Petrov', 'Ivanov', '8001011234', 29221, 'T',
   '+359 2 555 0117', 'София, ул. Шипка 1', 'Sofia, 1 Shipka St', 3, 'Счетоводител', 'Accountant', 43101),
  (18, 'Мария', 'Иванова', 'Георгиева', 'Maria', 'Ivanova', 'Georgieva', '8505054321', 31172, 'F',
   '+359 2 555 0118', 'София, ул. Раковски 5', 'Sofia, 5 Rakovski St', 4, 'Технолог', 'Technologist', 44197),
  (19, 'Георги', 'Димитров', 'Стоянов', 'Georgi', 'Dimitrov', 'Stoyanov', '7003039876', 25630, 'T',
   '+359 2 555 0119', 'София, бул. Витоша 10', 'Sofia, 10 Vitosha Blvd', 1, 'Управител', 'Manager', 40179);

CREATE TABLE IF NOT EXISTS emp_unit_managers (
  unit_id    INTEGER NOT NULL,
  manager_id INTEGER NOT NULL,
  PRIMARY KEY (unit_id, manager_id)
);
INSERT OR IGNORE INTO emp_unit_managers VALUES (4, 17), (1, 19), (2, 19);

CREATE TABLE IF NOT EXISTS emp_personal_managed (
  manager_id INTEGER NOT NULL,
  emp_id     INTEGER NOT NULL,
  PRIMARY KEY (manager_id, emp_id)
);
INSERT OR IGNORE INTO emp_personal_managed VALUES (17, 19);

CREATE TABLE IF NOT EXISTS emp_managers (
  emp_id     INTEGER NOT NULL,
  manager_id INTEGER NOT NULL,
  priority   INTEGER NOT NULL,
  PRIMARY KEY (emp_id, manager_id)
);
INSERT OR IGNORE INTO emp_managers VALUES (18, 17, 1), (17, 19, 1), (19, 19, 1);

CREATE TABLE IF NOT EXISTS emp_substitutes (
  emp_id   INTEGER NOT NULL,
  subst_id INTEGER NOT NULL,
  personal INTEGER NOT NULL,
  priority INTEGER NOT NULL,
  PRIMARY KEY (emp_id, subst_id, personal)
);
INSERT OR IGNORE INTO emp_substitutes VALUES (18, 17, 0, 0), (18, 19, 1, 1), (17, 19, 0, 0), (17, 18, 1, 1);

CREATE TABLE IF NOT EXISTS emp_add_fields (
  id            INTEGER PRIMARY KEY AUTOINCREMENT,
  emp_id        INTEGER NOT NULL,
  add_field_idx INTEGER NOT NULL,
  str_value     TEXT NOT NULL,
  UNIQUE (emp_id, add_field_idx)
);
INSERT OR IGNORE INTO emp_add_fields (id, emp_id, add_field_idx, str_value) VALUES
  (1, 17, 3, 'Шофьорска книжка B'), (2, 17, 5, 'Английски език'), (3, 18, 3, 'Няма');

CREATE TABLE IF NOT EXISTS emp_absences (
  id           INTEGER PRIMARY KEY AUTOINCREMENT,
  emp_id       INTEGER NOT NULL,
  item_id      INTEGER NOT NULL,
  from_date    REAL NOT NULL,
  to_date      REAL NOT NULL,
  days         REAL NOT NULL,
  status       INTEGER NOT NULL,
  repl_emp_id  INTEGER NOT NULL DEFAULT 0,
  reason_id    INTEGER,
  notes        TEXT NOT NULL DEFAULT '',
  request_no   TEXT NOT NULL DEFAULT '',
  request_date REAL,
  -- The request's document date; the manager's status change replaces it.
  doc_date     REAL,
  status_note  TEXT NOT NULL DEFAULT '',
  paid_to      REAL
);
-- Statuses in the order of the server's leave-status enumeration: 0
-- approved, 2 rejected, 7 requested. 46357 is 2026-12-01.
INSERT OR IGNORE INTO emp_absences (id, emp_id, item_id, from_date, to_date, days, status,
                                    repl_emp_id) VALUES
  (301, 17, 1, 46357, 46361, 5, 0, 18),
  (302, 18, 2, 46359, 46359, 1, 0, 17),
  (303, 19, 1, 46370, 46374, 5, 0, 0);

CREATE TABLE IF NOT EXISTS emp_abs_sums (
  emp_id    INTEGER NOT NULL,
  slot      INTEGER NOT NULL,
  sum_id    INTEGER NOT NULL,
  sum_no    INTEGER NOT NULL,
  av_days   REAL NOT NULL,
  used_days REAL NOT NULL,
  paid_days REAL NOT NULL,
  PRIMARY KEY (emp_id, slot)
);
INSERT OR IGNORE INTO emp_abs_sums VALUES
  (17, 62, 1, 1, 20, 18, 0), (17, 63, 1, 1, 20, 5, 0), (17, 64, 7, 7, 10, 0, 0),
  (18, 62, 1, 1, 20, 20, 0), (18, 63, 1, 1, 22, 2, 0), (19, 63, 1, 1, 25, 10, 0);

CREATE TABLE IF NOT EXISTS emp_next_period_sums (
  emp_id   INTEGER NOT NULL,
  sum_id   INTEGER NOT NULL,
  sum_no   INTEGER NOT NULL,
  max_days REAL NOT NULL,
  used     REAL NOT NULL,
  payed    REAL NOT NULL,
  sum_type INTEGER NOT NULL,
  PRIMARY KEY (emp_id, sum_id)
);
INSERT OR IGNORE INTO emp_next_period_sums VALUES (17, 1, 1, 20, 0, 0, 1), (18, 1, 1, 22, 0, 0, 1);
)sql";

}  // namespace

// The script creates no employees or units table, although the handlers join both, so the general
// demo data is set up before this area's own.
void EnsureEmployeeDemoData(TSimStore& Store) {
  Store.Once("employee_area", [&] {
    EnsureDemoData(Store);
    // Once per store: a demo row that a test deleted stays deleted.
    SeedOnce(Store, "employee_area_demo_data", "2", [&] {
      // A non-empty setting marks a store that already went through the script, and for it only
      // the column check below runs. Running the script again would bring back deleted demo rows,
      // because OR IGNORE skips only rows whose key is still there. The check has to follow the
      // script: a new store gets paid_to from CREATE TABLE, and adding a column that exists is an
      // error in SQLite.
      if (Store.Setting("employee_area_demo_data").empty()) Store.Execute(kEmployeeSchemaSql);
      // A store made before the paid-to date was kept gains its column.
      if (Store.Query("SELECT 1 FROM pragma_table_info('emp_absences') WHERE name = 'paid_to'")
              .empty()) {
        Store.Execute("ALTER TABLE emp_absences ADD COLUMN paid_to REAL");
      }
    });
  });
}

// Converts first and compresses second, so the receiver inflates single-byte text. The result is
// binary and can contain zero bytes; pass it on with its length, not as a C string.
std::string CompressedCp1251(const std::string& Utf8Text) {
  return ZlibCompressed(rtl::Utf8ToCp1251(Utf8Text));
}

// Cuts the text at the commas and parses each piece as a whole. "17,18" gives the pieces "17" and
// "18"; an empty text gives an empty list, and so does no error. "17,,18" and "17x" raise, while
// one comma at the very end adds no piece.
std::vector<std::int64_t> IntegerList(const std::string& Csv) {
  std::vector<std::int64_t> ids;
  std::size_t at = 0;
  while (at < Csv.size()) {
    std::size_t comma = Csv.find(',', at);
    // The last piece has no comma after it, so it runs to the end of the text; at then becomes
    // size + 1 and the loop stops.
    if (comma == std::string::npos) comma = Csv.size();
    const std::string piece = Csv.substr(at, comma - at);
    char* end = nullptr;
    const long long id = std::strtoll(piece.c_str(), &end, 10);
    // An empty piece needs its own test, because strtoll then leaves end on the terminating zero,
    // just as it does after a good number.
    if (piece.empty() || end == nullptr || *end != '\0') {
      throw rtl::Exception(rtl::Format("Невалиден списък от номера: %s", Csv));
    }
    ids.push_back(id);
    at = comma + 1;
  }
  return ids;
}

// The reverse of IntegerList; an empty list gives an empty text, which IntegerList reads back as
// an empty list.
std::string JoinIntegers(const std::vector<std::int64_t>& Ids) {
  std::string text;
  for (std::int64_t id : Ids) {
    if (!text.empty()) text += ",";
    text += std::to_string(id);
  }
  return text;
}

// A value that is not an object gives nullptr too, so the typed readers below can be called on
// whatever was parsed without checking it first.
const json::Value* MemberOf(const json::Value& Object, std::string_view Name) {
  return Object.IsObject() ? Object.GetValue(Name) : nullptr;
}

// A member of another type counts as missing: "17" in quotes gives Default, not 17. Pick a Default
// that the caller can tell from a real value.
std::int64_t IntegerMember(const json::Value& Object, std::string_view Name, std::int64_t Default) {
  const json::Value* value = MemberOf(Object, Name);
  return value != nullptr && value->IsNumber() ? value->AsInt64() : Default;
}

double NumberMember(const json::Value& Object, std::string_view Name, double Default) {
  const json::Value* value = MemberOf(Object, Name);
  return value != nullptr && value->IsNumber() ? value->AsDouble() : Default;
}

std::string TextMember(const json::Value& Object, std::string_view Name) {
  const json::Value* value = MemberOf(Object, Name);
  return value != nullptr && value->IsString() ? value->AsString() : std::string();
}

// The explicit 0 keeps whatever a failed parse left in value from being returned.
double DateTimeMember(const json::Value& Object, std::string_view Name) {
  rtl::TDateTime value = 0;
  return rtl::TryISO8601ToDate(TextMember(Object, Name), value, true) ? value : 0;
}

// Takes the calendar day from the first ten characters and ignores the rest, so the time and the
// zone suffix cannot move the day: "2026-12-21T23:30:00.000Z" gives 46377, the same as midnight.
double DateMember(const json::Value& Object, std::string_view Name) {
  const std::string text = TextMember(Object, Name);
  int year = 0, month = 0, day = 0;
  // The length test turns away short forms such as "2026-1-5", which sscanf alone would accept.
  if (text.size() < 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d", &year, &month, &day) != 3) {
    return 0;
  }
  return rtl::EncodeDate(year, month, day);
}

// From 46359 (Thursday, 2026-12-03) to 46363 (Monday) the weekdays are 5, 6, 7, 1, 2, so the count
// is 3 if none of them is a holiday. From later than To gives 0. From should be a whole day
// number, because holidays are matched by equality: 46358.5 does not match a holiday stored as
// 46358.
int WorkDays(TSimStore& Store, double From, double To) {
  std::set<double> holidays;
  for (const auto& row : Store.Query("SELECT day FROM holidays WHERE day BETWEEN ? AND ?",
                                     {TSimValue::Of(From), TSimValue::Of(To)})) {
    holidays.insert(row[0].Real);
  }
  int count = 0;
  // At most 400 days are looked at, which bounds the loop however far apart the two dates are.
  for (double day = From; day <= To && day - From < 400; day += 1) {
    const int weekday = rtl::DecodeDateTime(day).day_of_week;  // 1 Sunday .. 7 Saturday
    if (weekday < 2 || weekday > 6 || holidays.count(day) > 0) continue;
    ++count;
  }
  return count;
}

}  // namespace appserver_sim
