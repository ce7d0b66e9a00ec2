#pragma once
// The simulator's data, in SQLite: a database file, or a fresh in-memory
// store. Every table is created when missing and its demo rows are inserted
// when absent, so a file made by an older simulator gains the newer tables.
// One connection, used under one lock: sessions call in from many threads.
// A save of several statements runs as one transaction, which holds the lock
// from its BEGIN to its COMMIT. Another simulator process on the same file
// may hold the file's write lock: a call outside a transaction, and the
// BEGIN of one, then wait for it (up to the busy timeout) without holding
// this store's lock, so that the other sessions go on meanwhile. A file
// store runs in write-ahead-log mode, so that a COMMIT never waits for
// another process's readers.

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/exceptions.h"

struct sqlite3;

namespace appserver_sim {

RTL_DECLARE_EXCEPTION(ESimStoreError, rtl::Exception);
// The database file stayed locked by another process for the whole busy
// timeout.
RTL_DECLARE_EXCEPTION(ESimStoreBusy, ESimStoreError);

// A value bound to a statement parameter or read from a column.
struct TSimValue {
  enum class TKind { Null, Integer, Real, Text } Kind = TKind::Null;
  std::int64_t Integer = 0;
  double Real = 0;
  std::string Text;

  static TSimValue Null() { return {}; }
  static TSimValue Of(std::int64_t value) { return {TKind::Integer, value, 0, {}}; }
  static TSimValue Of(double value) { return {TKind::Real, 0, value, {}}; }
  static TSimValue Of(std::string value) { return {TKind::Text, 0, 0, std::move(value)}; }
};

// An integer value (an id, a count, a flag as the store keeps it).
inline TSimValue Int(std::int64_t Value) { return TSimValue::Of(Value); }

using TSimRow = std::vector<TSimValue>;

struct TSimUser {
  std::int64_t UserId = 0;
  std::string UserName;
  std::int64_t ClientId = 0;
  std::int64_t DbmsType = 0;
};

class TSimStore {
 public:
  // An empty file name opens a fresh in-memory store. Raises ESimStoreError
  // when the file cannot be opened or the schema cannot be made.
  explicit TSimStore(const std::string& FileName = {});
  ~TSimStore();
  TSimStore(const TSimStore&) = delete;
  TSimStore& operator=(const TSimStore&) = delete;

  // Runs SQL text of one or more statements without parameters, as one
  // transaction (or as part of the caller's).
  void Execute(const std::string& Sql);
  // Runs one statement with its parameters bound by position and returns the
  // rows it gives.
  std::vector<TSimRow> Query(const std::string& Sql, const std::vector<TSimValue>& Params = {});

  // Runs Work as one transaction (BEGIN IMMEDIATE ... COMMIT), rolled back
  // when Work raises; the exception goes on. Until it ends, every other
  // thread's use of the store waits. Work may use the store freely; a
  // transaction begun inside it is part of this one. Should the ROLLBACK
  // fail, the connection is closed, which ends the transaction, and opened
  // again; an in-memory store cannot be opened again and raises
  // ESimStoreError from then on.
  void Transaction(const std::function<void()>& Work);

  // Runs Work unless it ran to its end on this store before under this Key:
  // the demo data is made once per store, not once per call. Run inside a
  // transaction, the work counts as done only once that transaction
  // commits: a rollback takes its writes back, so the next call runs it
  // again. Two sessions that come first together may both run it, so Work
  // must be idempotent (SeedOnce is).
  void Once(std::string_view Key, const std::function<void()>& Work);

  // A new id for a row of the table (whose key column is "id"): above every
  // id the table holds and every id handed out before, so that a deleted
  // row's id is not reused. Table is a name from the code, never input.
  // Taken inside the save's transaction, an id whose row is not written
  // after all is not used up either.
  std::int64_t NextId(const std::string& Table);

  // A stored setting ("server_version", "min_client_version", ...).
  std::string Setting(const std::string& Name, const std::string& Default = {});
  void SetSetting(const std::string& Name, const std::string& Value);

  // The user when the name is known and the password matches its salted
  // hash; nothing otherwise.
  std::optional<TSimUser> Authenticate(const std::string& UserName, const std::string& Password);
  // Adds a user, or replaces the password of a known one.
  void SetUser(const std::string& UserName, const std::string& Password, std::int64_t UserId,
               std::int64_t ClientId = 1);

  // The salted hash that users' passwords are stored as (hex SHA-256).
  static std::string HashPassword(const std::string& Salt, const std::string& Password);

 private:
  // Tests reach the connection to make it fail as SQLite rarely does.
  friend struct TSimStoreProbe;

  using TLock = std::unique_lock<std::recursive_mutex>;

  void Open();
  // Under the lock, outside a transaction: ends a transaction that a failure
  // left open; raises when the store can no longer be used.
  void ReadyLocked();
  // The lock, with a transaction begun (BEGIN IMMEDIATE). While another
  // process holds the file, tries again after a pause without the lock,
  // until the busy timeout.
  TLock Begin();
  std::vector<TSimRow> QueryLocked(const std::string& Sql, const std::vector<TSimValue>& Params);
  void ExecuteLocked(const std::string& Sql);
  // Ends the transaction open on the connection; reopens the connection when
  // the ROLLBACK fails and leaves it open.
  void RollBackLocked();
  // Raises ESimStoreBusy for SQLITE_BUSY, else ESimStoreError.
  [[noreturn]] void Fail(int Code, const std::string& What);

  const std::string file_name_;
  // Recursive: a transaction's own statements take it again.
  std::recursive_mutex lock_;
  sqlite3* db_ = nullptr;
  // Under lock_: how deep the transaction of the thread that holds the lock
  // runs (0: none), and why the store can no longer be used (empty: it can).
  int depth_ = 0;
  std::string broken_;
  // Under lock_: the keys of Once whose work ran inside the transaction that
  // runs now, done when it commits.
  std::vector<std::string> once_pending_;

  std::mutex once_lock_;
  std::set<std::string, std::less<>> done_;
};

}  // namespace appserver_sim
