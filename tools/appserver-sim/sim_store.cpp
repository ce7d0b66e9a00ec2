#include "tools/appserver-sim/sim_store.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sqlite3.h>

#include <memory>

#include "platform/rtl/format.h"
#include "tools/appserver-sim/sim_schema.h"

namespace appserver_sim {

namespace {

struct TStatementDeleter {
  void operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }
};
using TStatement = std::unique_ptr<sqlite3_stmt, TStatementDeleter>;

std::string Hex(const unsigned char* data, std::size_t size) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  text.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    text.push_back(digits[data[i] >> 4]);
    text.push_back(digits[data[i] & 0x0F]);
  }
  return text;
}

std::string NewSalt() {
  unsigned char bytes[16];
  if (RAND_bytes(bytes, sizeof(bytes)) != 1) {
    throw ESimStoreError("No random bytes for a password salt");
  }
  return Hex(bytes, sizeof(bytes));
}

// The two database users of the demo configuration (examples/).
struct TDemoUser {
  const char* UserName;
  const char* Password;
  std::int64_t UserId;
};
constexpr TDemoUser kDemoUsers[] = {
    {"webgateway", "webgateway-demo", 1},
    {"webportal", "webportal-demo", 2},
};

}  // namespace

TSimStore::TSimStore(const std::string& FileName) {
  const std::string name = FileName.empty() ? std::string(":memory:") : FileName;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(name.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw ESimStoreError(rtl::Format("Cannot open the store \"%s\": %s", name, message));
  }
  // Another simulator process on the same file may hold the write lock.
  sqlite3_busy_timeout(db_, 5000);
  try {
    Transaction([this] {
      Execute(kSimSchemaSql);
      for (const TDemoUser& user : kDemoUsers) {
        if (Query("SELECT 1 FROM users WHERE user_name = ?", {TSimValue::Of(user.UserName)})
                .empty()) {
          SetUser(user.UserName, user.Password, user.UserId);
        }
      }
    });
  } catch (...) {
    sqlite3_close(db_);
    db_ = nullptr;
    throw;
  }
}

TSimStore::~TSimStore() { sqlite3_close(db_); }

void TSimStore::Fail(const std::string& What) {
  throw ESimStoreError(rtl::Format("%s: %s", What, sqlite3_errmsg(db_)));
}

void TSimStore::Execute(const std::string& Sql) {
  std::lock_guard lock(lock_);
  ExecuteLocked(Sql);
}

void TSimStore::ExecuteLocked(const std::string& Sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, Sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error != nullptr ? error : "unknown error";
    sqlite3_free(error);
    throw ESimStoreError("SQL failed: " + message);
  }
}

std::vector<TSimRow> TSimStore::Query(const std::string& Sql,
                                      const std::vector<TSimValue>& Params) {
  std::lock_guard lock(lock_);
  return QueryLocked(Sql, Params);
}

std::vector<TSimRow> TSimStore::QueryLocked(const std::string& Sql,
                                            const std::vector<TSimValue>& Params) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db_, Sql.c_str(), static_cast<int>(Sql.size()), &raw, nullptr) !=
      SQLITE_OK) {
    Fail("Cannot prepare \"" + Sql + "\"");
  }
  TStatement statement(raw);
  for (std::size_t i = 0; i < Params.size(); ++i) {
    const int index = static_cast<int>(i) + 1;
    const TSimValue& value = Params[i];
    int rc = SQLITE_OK;
    switch (value.Kind) {
      case TSimValue::TKind::Null:
        rc = sqlite3_bind_null(raw, index);
        break;
      case TSimValue::TKind::Integer:
        rc = sqlite3_bind_int64(raw, index, value.Integer);
        break;
      case TSimValue::TKind::Real:
        rc = sqlite3_bind_double(raw, index, value.Real);
        break;
      case TSimValue::TKind::Text:
        rc = sqlite3_bind_text(raw, index, value.Text.data(), static_cast<int>(value.Text.size()),
                               SQLITE_TRANSIENT);
        break;
    }
    if (rc != SQLITE_OK) {
      Fail("Cannot bind a parameter");
    }
  }
  std::vector<TSimRow> rows;
  while (true) {
    int rc = sqlite3_step(raw);
    if (rc == SQLITE_DONE) {
      break;
    }
    if (rc != SQLITE_ROW) {
      Fail("Query failed");
    }
    TSimRow row;
    const int columns = sqlite3_column_count(raw);
    for (int c = 0; c < columns; ++c) {
      switch (sqlite3_column_type(raw, c)) {
        case SQLITE_NULL:
          row.push_back(TSimValue::Null());
          break;
        case SQLITE_INTEGER:
          row.push_back(TSimValue::Of(static_cast<std::int64_t>(sqlite3_column_int64(raw, c))));
          break;
        case SQLITE_FLOAT:
          row.push_back(TSimValue::Of(sqlite3_column_double(raw, c)));
          break;
        default: {
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, c));
          row.push_back(
              TSimValue::Of(std::string(text != nullptr ? text : "",
                                        static_cast<std::size_t>(sqlite3_column_bytes(raw, c)))));
        }
      }
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

void TSimStore::Transaction(const std::function<void()>& Work) {
  std::lock_guard lock(lock_);
  // Only this thread uses the connection while it holds the lock: a
  // transaction open on it is this thread's own.
  if (sqlite3_get_autocommit(db_) == 0) {
    Work();
    return;
  }
  ExecuteLocked("BEGIN IMMEDIATE");
  try {
    Work();
    ExecuteLocked("COMMIT");
  } catch (...) {
    // A failed COMMIT may leave the transaction open, or SQLite may have
    // ended it already.
    if (sqlite3_get_autocommit(db_) == 0) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    throw;
  }
}

std::int64_t TSimStore::NextId(const std::string& Table) {
  // One statement: taken under the store's lock, two sessions never get the
  // same id.
  const std::string above_stored = "(SELECT COALESCE(MAX(id), 0) + 1 FROM " + Table + ")";
  return Query("INSERT INTO id_sequences (name, last) VALUES (?, " + above_stored +
                   ") ON CONFLICT (name) DO UPDATE SET last = MAX(last + 1, " + above_stored +
                   ") RETURNING last",
               {TSimValue::Of(Table)})
      .at(0)
      .at(0)
      .Integer;
}

std::string TSimStore::Setting(const std::string& Name, const std::string& Default) {
  auto rows = Query("SELECT value FROM settings WHERE name = ?", {TSimValue::Of(Name)});
  return rows.empty() ? Default : rows.front().front().Text;
}

void TSimStore::SetSetting(const std::string& Name, const std::string& Value) {
  Query("INSERT OR REPLACE INTO settings (name, value) VALUES (?, ?)",
        {TSimValue::Of(Name), TSimValue::Of(Value)});
}

std::string TSimStore::HashPassword(const std::string& Salt, const std::string& Password) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  std::string input = Salt + ":" + Password;
  if (EVP_Digest(input.data(), input.size(), digest, &size, EVP_sha256(), nullptr) != 1) {
    throw ESimStoreError("Cannot hash a password");
  }
  return Hex(digest, size);
}

void TSimStore::SetUser(const std::string& UserName, const std::string& Password,
                        std::int64_t UserId, std::int64_t ClientId) {
  std::string salt = NewSalt();
  Query(
      "INSERT OR REPLACE INTO users (user_name, salt, password_hash, user_id, client_id) "
      "VALUES (?, ?, ?, ?, ?)",
      {TSimValue::Of(UserName), TSimValue::Of(salt), TSimValue::Of(HashPassword(salt, Password)),
       TSimValue::Of(UserId), TSimValue::Of(ClientId)});
}

std::optional<TSimUser> TSimStore::Authenticate(const std::string& UserName,
                                                const std::string& Password) {
  auto rows = Query(
      "SELECT salt, password_hash, user_id, client_id, dbms_type FROM users WHERE user_name = ?",
      {TSimValue::Of(UserName)});
  if (rows.empty()) {
    return std::nullopt;
  }
  const TSimRow& row = rows.front();
  const std::string hash = HashPassword(row[0].Text, Password);
  // Compared in constant time: the simulator is a server on a socket too.
  if (hash.size() != row[1].Text.size() ||
      CRYPTO_memcmp(hash.data(), row[1].Text.data(), hash.size()) != 0) {
    return std::nullopt;
  }
  return TSimUser{row[2].Integer, UserName, row[3].Integer, row[4].Integer};
}

}  // namespace appserver_sim
