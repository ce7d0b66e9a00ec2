#pragma once
// The simulator's data, in SQLite: a database file, or a fresh in-memory
// store. Every table is created when missing and its demo rows are inserted
// when absent, so a file made by an older simulator gains the newer tables.
// One connection, used under one lock: sessions call in from many threads.
// A save of several statements runs as one transaction, which holds the lock
// from its BEGIN to its COMMIT; other simulator processes on the same file
// wait for it (the busy timeout).

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"

struct sqlite3;

namespace appserver_sim {

RTL_DECLARE_EXCEPTION(ESimStoreError, rtl::Exception);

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

  // Runs SQL text of one or more statements without parameters.
  void Execute(const std::string& Sql);
  // Runs one statement with its parameters bound by position and returns the
  // rows it gives.
  std::vector<TSimRow> Query(const std::string& Sql, const std::vector<TSimValue>& Params = {});

  // Runs Work as one transaction (BEGIN IMMEDIATE ... COMMIT), rolled back
  // when Work raises; the exception goes on. Until it ends, every other
  // thread's use of the store waits. Work may use the store freely; a
  // transaction begun inside it is part of this one.
  void Transaction(const std::function<void()>& Work);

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
  std::vector<TSimRow> QueryLocked(const std::string& Sql, const std::vector<TSimValue>& Params);
  void ExecuteLocked(const std::string& Sql);
  [[noreturn]] void Fail(const std::string& What);

  // Recursive: a transaction's own statements take it again.
  std::recursive_mutex lock_;
  sqlite3* db_ = nullptr;
};

}  // namespace appserver_sim
