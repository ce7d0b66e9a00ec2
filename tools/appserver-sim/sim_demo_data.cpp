/*
 * Fills a simulator store with its basic demo data and supplies the small helpers other methods
 * build their answers with. EnsureDemoData creates the tables and rows in one transaction, and the
 * employee checks call it first, so they work on a fresh store. SeedOnce lets other data sets do
 * the same under a version kept in the store's settings. The server date also comes from a
 * setting, while the date, JSON, zlib and Base64 helpers keep no state.
 */
#include "tools/appserver-sim/sim_demo_data.h"

#include <openssl/evp.h>
#include <zlib.h>

#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"

namespace appserver_sim {

namespace {

// Safe to repeat: existing tables stay, and a row whose key is taken is skipped. A changed demo
// row therefore does not reach a store that already has its id. Tables refer to one another by
// plain ids without foreign keys, so a new row must name existing units and employees; parent 0
// marks the top unit.
const char* const kDemoSchemaSql = R"sql(
CREATE TABLE IF NOT EXISTS databases (
  id           INTEGER PRIMARY KEY,
  name         TEXT NOT NULL,
  name2        TEXT NOT NULL,
  customer_id  INTEGER NOT NULL,
  portal_url   TEXT NOT NULL,
  opened       INTEGER NOT NULL DEFAULT 0
);
INSERT OR IGNORE INTO databases (id, name, name2, customer_id, portal_url) VALUES
  (1, 'Кавет Демо ООД', 'Kavet Demo Ltd', 1001, 'https://portal.example.org'),
  (2, 'Кавет Портал АД', 'Kavet Portal JSC', 1002, 'https://portal.example.org/2');

CREATE TABLE IF NOT EXISTS units (
  id        INTEGER PRIMARY KEY,
  parent_id INTEGER NOT NULL,
  name      TEXT NOT NULL,
  name2     TEXT NOT NULL
);
INSERT OR IGNORE INTO units (id, parent_id, name, name2) VALUES
  (1, 0, 'Управление', 'Management'),
  (2, 1, 'Счетоводство', 'Accounting'),
  (3, 1, 'Производство', 'Production'),
  (4, 3, 'Цех 1', 'Workshop 1'),
  (5, 3, 'Цех 2', 'Workshop 2');

CREATE TABLE IF NOT EXISTS employees (
  id      INTEGER PRIMARY KEY,
  unit_id INTEGER NOT NULL,
  name    TEXT NOT NULL,
  name2   TEXT NOT NULL,
  email   TEXT NOT NULL
);
INSERT OR IGNORE INTO employees (id, unit_id, name, name2, email) VALUES
  (17, 2, 'Иван Петров', 'Ivan Petrov', 'ivan.petrov@example.org'),
  (18, 4, 'Мария Иванова', 'Maria Ivanova', 'maria.ivanova@example.org'),
  (19, 1, 'Георги Димитров', 'Georgi Dimitrov', 'georgi.dimitrov@example.org');

CREATE TABLE IF NOT EXISTS portal_users (
  user_name      TEXT PRIMARY KEY,
  salt           TEXT NOT NULL,
  password_hash  TEXT NOT NULL,
  portal_user_id INTEGER NOT NULL,
  emp_id         INTEGER NOT NULL,
  flags          INTEGER NOT NULL DEFAULT 0,
  roles          TEXT NOT NULL,
  sub_unit_limit INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS holidays (
  day REAL PRIMARY KEY
);

CREATE TABLE IF NOT EXISTS selections (
  id   INTEGER PRIMARY KEY,
  name TEXT NOT NULL
);
INSERT OR IGNORE INTO selections (id, name) VALUES (1, 'Всички служители'), (2, 'Производство');

CREATE TABLE IF NOT EXISTS selection_employees (
  selection_id INTEGER NOT NULL,
  emp_id       INTEGER NOT NULL,
  PRIMARY KEY (selection_id, emp_id)
);
INSERT OR IGNORE INTO selection_employees (selection_id, emp_id) VALUES (1, 17), (1, 18), (1, 19), (2, 18);

CREATE TABLE IF NOT EXISTS serials (
  serial_id INTEGER NOT NULL,
  unit_id   INTEGER NOT NULL,
  value     INTEGER NOT NULL,
  PRIMARY KEY (serial_id, unit_id)
);
)sql";

// Portal users and their role ids (the role table of the web common code).
struct TDemoPortalUser {
  const char* UserName;
  // Plain text here only as input for the hash; the table receives the salt and the hash.
  const char* Password;
  int PortalUserId;
  // Must be the id of a row in employees, such as 17 or 18.
  int EmpId;
  // Role ids as comma-separated text, stored unchanged.
  const char* Roles;
  int SubUnitLimit;
};
constexpr TDemoPortalUser kPortalUsers[] = {
    {"ivan.petrov", "portal-demo-1", 501, 17, "1,2,8", 2},
    {"maria.ivanova", "portal-demo-2", 502, 18, "1,6", 0},
};

// Public holidays of the demo years: 1 January, 3 March, 24 May, 24-26 December.
constexpr int kHolidays[][2] = {{1, 1}, {3, 3}, {5, 24}, {12, 24}, {12, 25}, {12, 26}};

// The script runs first because the users and holidays below go into tables it creates.
void Seed(TSimStore& Store) {
  Store.Execute(kDemoSchemaSql);
  for (const TDemoPortalUser& user : kPortalUsers) {
    // A user who is already there is left alone, so a password or role changed in the store
    // outlives another seeding.
    if (!Store
             .Query("SELECT 1 FROM portal_users WHERE user_name = ?",
                    {TSimValue::Of(std::string(user.UserName))})
             .empty()) {
      continue;
    }
    // Derived from the user name, so every fresh store gets the same salt and hash, and two users
    // with one password still get different hashes.
    const std::string salt = std::string("demo-salt-") + user.UserName;
    Store.Query(
        "INSERT INTO portal_users (user_name, salt, password_hash, portal_user_id, emp_id, roles, "
        "sub_unit_limit) VALUES (?, ?, ?, ?, ?, ?, ?)",
        {TSimValue::Of(std::string(user.UserName)), TSimValue::Of(salt),
         TSimValue::Of(TSimStore::HashPassword(salt, user.Password)),
         TSimValue::Of(std::int64_t{user.PortalUserId}), TSimValue::Of(std::int64_t{user.EmpId}),
         TSimValue::Of(std::string(user.Roles)), TSimValue::Of(std::int64_t{user.SubUnitLimit})});
  }
  // Six days in each of three years make 18 rows. The day number is the key, so a repeated run
  // adds none.
  for (int year = 2025; year <= 2027; ++year) {
    for (const auto& holiday : kHolidays) {
      Store.Query("INSERT OR IGNORE INTO holidays (day) VALUES (?)",
                  {TSimValue::Of(rtl::EncodeDate(year, holiday[0], holiday[1]))});
    }
  }
}

}  // namespace

void EnsureDemoData(TSimStore& Store) {
  // Every statement is idempotent: a store gains what it lacks.
  Store.Once("demo_data", [&] { Store.Transaction([&] { Seed(Store); }); });
}

void SeedOnce(TSimStore& Store, const std::string& Name, const std::string& Version,
              const std::function<void()>& Seed) {
  // Spares the transaction when the data is current, the usual case. A different version runs Seed
  // again over what the store holds, so Seed has to cope with its own earlier rows.
  if (Store.Setting(Name) == Version) return;
  Store.Transaction([&] {
    // Another session may have seeded it while this one waited.
    if (Store.Setting(Name) == Version) return;
    Seed();
    // Written after Seed and in the same transaction, so the version is recorded only together
    // with the data; a Seed that throws leaves it unset.
    Store.SetSetting(Name, Version);
  });
}

bool IsEmployee(TSimStore& Store, std::int64_t EmpId) {
  EnsureDemoData(Store);
  return !Store.Query("SELECT 1 FROM employees WHERE id = ?", {Int(EmpId)}).empty();
}

void RequireEmployee(TSimStore& Store, std::int64_t EmpId) {
  if (!IsEmployee(Store, EmpId)) {
    throw rtl::Exception(rtl::Format("Служител с номер %d не е намерен", EmpId));
  }
}

// Id 0 means that no employee is named and passes; another id must exist.
void RequireNamedEmployee(TSimStore& Store, std::int64_t EmpId) {
  if (EmpId != 0) RequireEmployee(Store, EmpId);
}

// The "server_date" setting fixes the day for repeatable answers. It holds a TDateTime number as
// text: "45658" is 1 January 2025, and a fraction adds the time of day. Text that does not start
// with a number makes stod throw.
double SimServerDate(TSimStore& Store) {
  const std::string fixed = Store.Setting("server_date", "");
  return fixed.empty() ? rtl::Date() : std::stod(fixed);
}

// The value is written as it stands, with no time zone conversion: 45658.5 gives
// "2025-01-01T12:00:00.000Z". The first 10 characters are the day, which SaveEmailMessage cuts
// out.
std::string IsoDateTime(double Value) {
  const rtl::DateParts parts = rtl::DecodeDateTime(Value);
  return rtl::Format("%.4d-%.2d-%.2dT%.2d:%.2d:%.2d.%.3dZ", parts.year, parts.month, parts.day,
                     parts.hour, parts.minute, parts.second, parts.msec);
}

// Escapes the text for use inside a JSON string; the caller writes the quotes around it.
std::string JsonEscaped(const std::string& Text) {
  std::string out;
  for (char c : Text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 32) {
          out += rtl::Format("\\u%.4x", static_cast<int>(c));
        } else {
          out += c;
        }
    }
  }
  return out;
}

std::string ZlibCompressed(std::string_view Bytes) {
  // The size goes in as the room available and comes back as the size used, to which the buffer is
  // cut.
  uLongf size = compressBound(static_cast<uLong>(Bytes.size()));
  std::string out(size, '\0');
  if (compress(reinterpret_cast<Bytef*>(out.data()), &size,
               reinterpret_cast<const Bytef*>(Bytes.data()),
               static_cast<uLong>(Bytes.size())) != Z_OK) {
    throw rtl::Exception("compression failed");
  }
  out.resize(size);
  return out;
}

std::string Base64Text(std::string_view Bytes) {
  // Four characters for every three bytes begun, plus one for the zero byte EVP_EncodeBlock
  // appends but does not count. Five bytes need 4 * 2 + 1 = 9, of which 8 are kept.
  std::string out(4 * ((Bytes.size() + 2) / 3) + 1, '\0');
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                      reinterpret_cast<const unsigned char*>(Bytes.data()),
                                      static_cast<int>(Bytes.size()));
  out.resize(static_cast<std::size_t>(written));
  return out;
}

}  // namespace appserver_sim
