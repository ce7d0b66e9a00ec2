/*
 * Keeps the simulator's state behind one SQLite connection, in memory or in a file that other
 * processes may use too, and shares it between threads. Work goes through Query, where a lone
 * statement commits by itself, or through Transaction, which holds lock_ from BEGIN to COMMIT;
 * calls made inside it on the same thread take the lock again and join by way of depth_. Begin and
 * Query release lock_ while they wait for another process. Settings, ids and users are built on
 * Query, and a rollback that cannot be recovered from puts the store out of use through broken_.
 */
#include "tools/appserver-sim/sim_store.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/rtl/format.h"
#include "tools/appserver-sim/sim_schema.h"

namespace appserver_sim {

namespace {

// Finalizes the statement on each way out of QueryLocked, exceptions included. One left open would
// make sqlite3_close refuse to close the connection.
struct TStatementDeleter {
  void operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }
};
using TStatement = std::unique_ptr<sqlite3_stmt, TStatementDeleter>;

// Two digits per byte, high half first: 0x4F becomes "4f", and the 16 salt bytes become 32
// characters.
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

// The low byte holds the primary result code, so extended codes count too: SQLITE_BUSY_SNAPSHOT is
// 517, and 517 & 0xFF is 5, SQLITE_BUSY.
bool IsBusy(int Code) { return (Code & 0xFF) == SQLITE_BUSY; }

// The pauses between the tries while another process holds the store file:
// short at first, until the busy timeout.
class TBusyWait {
 public:
  // False once the busy timeout has passed; otherwise pauses and true.
  bool Again() {
    if (std::chrono::steady_clock::now() >= deadline_) return false;
    std::this_thread::sleep_for(pause_);
    // Gives pauses of 1, 2, 4, 8, 16, 32 and then 50 ms. The deadline runs from construction, so
    // the object belongs right before the loop it paces.
    pause_ = std::min(pause_ * 2, std::chrono::milliseconds(50));
    return true;
  }

 private:
  std::chrono::steady_clock::time_point deadline_ =
      std::chrono::steady_clock::now() + std::chrono::seconds(5);
  std::chrono::milliseconds pause_{1};
};

}  // namespace

TSimStore::TSimStore(const std::string& FileName) : file_name_(FileName) {
  // Stays outside the try: when Open fails it has already closed the connection itself.
  Open();
  try {
    Transaction([this] {
      ExecuteLocked(kSimSchemaSql);
      for (const TDemoUser& user : kDemoUsers) {
        // A user already in the file is kept, so a password changed there survives a restart.
        if (Query("SELECT 1 FROM users WHERE user_name = ?", {TSimValue::Of(user.UserName)})
                .empty()) {
          SetUser(user.UserName, user.Password, user.UserId);
        }
      }
    });
  } catch (...) {
    // The destructor does not run when the constructor throws, so the connection is closed here.
    sqlite3_close(db_);
    db_ = nullptr;
    throw;
  }
}

TSimStore::~TSimStore() { sqlite3_close(db_); }

void TSimStore::Open() {
  const std::string name = file_name_.empty() ? std::string(":memory:") : file_name_;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  // SQLite usually hands out a handle even when opening fails; it carries the message and still
  // has to be closed.
  if (sqlite3_open_v2(name.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw ESimStoreError(rtl::Format("Cannot open the store \"%s\": %s", name, message));
  }
  // No busy handler: it would wait with the store's lock held. A file that
  // another process holds is waited for without the lock (Begin, Query).
  sqlite3_busy_timeout(db_, 0);
  if (file_name_.empty()) return;
  TBusyWait wait;
  while (true) {
    // Changing the journal mode needs the file to itself for a moment, so a second process
    // starting on it can get a busy result here.
    const int rc = sqlite3_exec(db_, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return;
    if (!IsBusy(rc) || !wait.Again()) {
      std::string message = sqlite3_errmsg(db_);
      sqlite3_close(db_);
      db_ = nullptr;
      throw ESimStoreError(rtl::Format("Cannot open the store \"%s\": %s", name, message));
    }
  }
}

// Never returns. It must be called right after the failing SQLite call, before another one on the
// connection replaces the message. Query retries on ESimStoreBusy only, so the choice of type
// matters.
void TSimStore::Fail(int Code, const std::string& What) {
  const std::string message = rtl::Format("%s: %s", What, sqlite3_errmsg(db_));
  if (IsBusy(Code)) throw ESimStoreBusy(message);
  throw ESimStoreError(message);
}

void TSimStore::ReadyLocked() {
  // A transaction open now is none of the store's own (those hold the lock
  // until they end) but one a failure left behind: what is written in it
  // would never be committed.
  if (broken_.empty() && sqlite3_get_autocommit(db_) == 0) RollBackLocked();
  // Tested after the rollback because that can itself set broken_. Past this point db_ is open.
  if (!broken_.empty()) throw ESimStoreError("The store can no longer be used: " + broken_);
}

TSimStore::TLock TSimStore::Begin() {
  TBusyWait wait;
  while (true) {
    TLock lock(lock_);
    ReadyLocked();
    // IMMEDIATE takes the write lock at once, so a conflict with another process shows here, where
    // nothing has been done yet, and not halfway through the work.
    const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return lock;
    if (!IsBusy(rc)) Fail(rc, "Cannot begin a transaction");
    lock.unlock();
    if (!wait.Again()) {
      throw ESimStoreBusy("Cannot begin a transaction: the store file stays locked");
    }
  }
}

// Reports failure through broken_ instead of throwing, so the catch block in Transaction can
// rethrow the original error.
void TSimStore::RollBackLocked() {
  // SQLite ends a transaction itself after some errors.
  if (db_ == nullptr || sqlite3_get_autocommit(db_) != 0) return;
  if (sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK ||
      sqlite3_get_autocommit(db_) != 0) {
    return;
  }
  // Still open: every later statement would join it and nothing would be
  // committed again. Closing the connection ends it.
  const std::string reason = sqlite3_errmsg(db_);
  sqlite3_close_v2(db_);
  db_ = nullptr;
  if (file_name_.empty()) {
    broken_ = "a ROLLBACK failed (" + reason + "), and an in-memory store cannot be opened again";
    return;
  }
  try {
    Open();
  } catch (const std::exception& e) {
    broken_ =
        "a ROLLBACK failed (" + reason + "), and the store cannot be opened again: " + e.what();
  }
}

void TSimStore::Execute(const std::string& Sql) {
  Transaction([&] { ExecuteLocked(Sql); });
}

void TSimStore::ExecuteLocked(const std::string& Sql) {
  char* error = nullptr;
  const int rc = sqlite3_exec(db_, Sql.c_str(), nullptr, nullptr, &error);
  if (rc != SQLITE_OK) {
    // The message is copied before SQLite's buffer is freed.
    std::string message = "SQL failed: " + std::string(error != nullptr ? error : "unknown error");
    sqlite3_free(error);
    if (IsBusy(rc)) throw ESimStoreBusy(message);
    throw ESimStoreError(message);
  }
}

std::vector<TSimRow> TSimStore::Query(const std::string& Sql,
                                      const std::vector<TSimValue>& Params) {
  TBusyWait wait;
  while (true) {
    TLock lock(lock_);
    // Only the thread whose transaction runs holds the lock meanwhile.
    if (depth_ > 0) return QueryLocked(Sql, Params);
    ReadyLocked();
    try {
      std::vector<TSimRow> rows = QueryLocked(Sql, Params);
      // Autocommit is off only if the statement was itself something like BEGIN. Left open, that
      // transaction would take in the statements of other threads.
      if (sqlite3_get_autocommit(db_) == 0) {
        RollBackLocked();
        throw ESimStoreError("A statement began a transaction of its own: " + Sql);
      }
      return rows;
    } catch (const ESimStoreBusy&) {
      // Nothing was done: a statement outside a transaction is its own.
      lock.unlock();
      if (!wait.Again()) throw;
    }
  }
}

// The caller must hold the lock. All rows are read before returning, so no statement is still
// active when COMMIT runs.
std::vector<TSimRow> TSimStore::QueryLocked(const std::string& Sql,
                                            const std::vector<TSimValue>& Params) {
  sqlite3_stmt* raw = nullptr;
  if (const int rc =
          sqlite3_prepare_v2(db_, Sql.c_str(), static_cast<int>(Sql.size()), &raw, nullptr);
      rc != SQLITE_OK) {
    Fail(rc, "Cannot prepare \"" + Sql + "\"");
  }
  TStatement statement(raw);
  for (std::size_t i = 0; i < Params.size(); ++i) {
    // SQLite numbers its parameters from 1.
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
      Fail(rc, "Cannot bind a parameter");
    }
  }
  std::vector<TSimRow> rows;
  while (true) {
    int rc = sqlite3_step(raw);
    if (rc == SQLITE_DONE) {
      break;
    }
    if (rc != SQLITE_ROW) {
      Fail(rc, "Query failed");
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
          // The text is fetched before its size, since fetching may convert the value and change
          // the byte count. A null pointer, as for an empty blob, becomes "".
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
  {
    TLock lock(lock_);
    // A nested call has no savepoint: its writes are committed or rolled back with the outer
    // transaction.
    if (depth_ > 0) {
      // Part of this thread's own transaction, which holds the lock.
      ++depth_;
      struct TLeave {
        int& Depth;
        ~TLeave() { --Depth; }
      } leave{depth_};
      Work();
      return;
    }
  }
  TLock lock = Begin();
  depth_ = 1;
  try {
    Work();
    // Inside the try, so a failed COMMIT is cleaned up like failed work.
    ExecuteLocked("COMMIT");
  } catch (...) {
    depth_ = 0;
    once_pending_.clear();
    // A failed COMMIT may leave the transaction open.
    RollBackLocked();
    throw;
  }
  depth_ = 0;
  // Keys count as done only after the COMMIT; after a rollback they are dropped and the work can
  // run again. once_lock_ is taken inside lock_ here, so code holding once_lock_ must not ask for
  // lock_.
  if (!once_pending_.empty()) {
    std::lock_guard once(once_lock_);
    for (std::string& key : once_pending_) done_.insert(std::move(key));
    once_pending_.clear();
  }
}

// The key is recorded after Work returns, so work that throws is tried again next time. once_lock_
// is released before Work, which may need the store's lock.
void TSimStore::Once(std::string_view Key, const std::function<void()>& Work) {
  {
    std::lock_guard lock(once_lock_);
    if (done_.find(Key) != done_.end()) return;
  }
  Work();
  {
    TLock lock(lock_);
    // The lock is this thread's own while its transaction runs.
    if (depth_ > 0) {
      once_pending_.emplace_back(Key);
      return;
    }
  }
  std::lock_guard lock(once_lock_);
  done_.emplace(Key);
}

// With a highest stored id of 7 and no sequence row, the result is 8; the next call gives MAX(8 +
// 1, 7 + 1) = 9 even if 8 was never stored. If id 20 is then stored directly, 21 follows. Table is
// an identifier, which cannot be bound, and must have an id column.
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

// The default covers a missing row only; a value stored as "" is returned as "".
std::string TSimStore::Setting(const std::string& Name, const std::string& Default) {
  auto rows = Query("SELECT value FROM settings WHERE name = ?", {TSimValue::Of(Name)});
  return rows.empty() ? Default : rows.front().front().Text;
}

void TSimStore::SetSetting(const std::string& Name, const std::string& Value) {
  Query("INSERT OR REPLACE INTO settings (name, value) VALUES (?, ?)",
        {TSimValue::Of(Name), TSimValue::Of(Value)});
}

// Authenticate compares against stored results, so changing the separator, the order or the digest
// would lock out existing users.
std::string TSimStore::HashPassword(const std::string& Salt, const std::string& Password) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  std::string input = Salt + ":" + Password;
  if (EVP_Digest(input.data(), input.size(), digest, &size, EVP_sha256(), nullptr) != 1) {
    throw ESimStoreError("Cannot hash a password");
  }
  return Hex(digest, size);
}

// Each call makes a new salt, stored beside the hash built from it. REPLACE writes the whole row
// anew, so columns not listed, such as dbms_type, return to their defaults.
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
  // The stored salt makes the same password give the same hash. An unknown user and a wrong
  // password both end in nullopt.
  const std::string hash = HashPassword(row[0].Text, Password);
  // Compared in constant time: the simulator is a server on a socket too.
  if (hash.size() != row[1].Text.size() ||
      CRYPTO_memcmp(hash.data(), row[1].Text.data(), hash.size()) != 0) {
    return std::nullopt;
  }
  return TSimUser{row[2].Integer, UserName, row[3].Integer, row[4].Integer};
}

}  // namespace appserver_sim
