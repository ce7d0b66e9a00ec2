// The simulator's store and failure settings.

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "tools/appserver-sim/sim_demo_data.h"
#include "tools/appserver-sim/sim_employee_data.h"
#include "tools/appserver-sim/sim_faults.h"
#include "tools/appserver-sim/sim_portal_data.h"
#include "tools/appserver-sim/sim_store.h"

namespace appserver_sim {

// The store's connection, for the failures a test cannot bring about through
// the store's own calls.
struct TSimStoreProbe {
  static sqlite3* Connection(TSimStore& Store) { return Store.db_; }
};

namespace {

TEST(SimStoreTest, DemoUsersLogInAndPasswordsAreStoredHashed) {
  TSimStore store;
  auto gateway = store.Authenticate("webgateway", "webgateway-demo");
  ASSERT_TRUE(gateway.has_value());
  EXPECT_EQ(gateway->UserId, 1);
  EXPECT_TRUE(store.Authenticate("webportal", "webportal-demo").has_value());
  EXPECT_FALSE(store.Authenticate("webportal", "webgateway-demo").has_value());
  EXPECT_FALSE(store.Authenticate("nobody", "").has_value());

  auto rows = store.Query("SELECT salt, password_hash FROM users WHERE user_name = ?",
                          {TSimValue::Of("webportal")});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][1].Text, TSimStore::HashPassword(rows[0][0].Text, "webportal-demo"));
  EXPECT_EQ(rows[0][1].Text.find("webportal-demo"), std::string::npos);
}

TEST(SimStoreTest, FileStoreKeepsItsDataAndGainsMissingTables) {
  std::filesystem::path file = std::filesystem::temp_directory_path() /
                               ("appserver-sim-store-" + std::to_string(getpid()) + ".db");
  std::filesystem::remove(file);
  {
    TSimStore store(file.string());
    store.SetSetting("server_version", "2.5.1");
    store.SetUser("tester", "pass", 77);
    store.Execute("DROP TABLE users");  // as a file of an older simulator would lack it
  }
  {
    TSimStore store(file.string());
    EXPECT_EQ(store.Setting("server_version"), "2.5.1");
    EXPECT_TRUE(store.Authenticate("webgateway", "webgateway-demo").has_value());
    EXPECT_FALSE(store.Authenticate("tester", "pass").has_value());
  }
  std::filesystem::remove(file);
  EXPECT_THROW(TSimStore("/nonexistent-folder/x/store.db"), ESimStoreError);
}

// Above every id the table holds and every id handed out before: a row
// deleted last does not lend its id to the next one.
TEST(SimStoreTest, NextIdNeverHandsOutAnIdAgain) {
  TSimStore store;
  store.Execute("CREATE TABLE things (id INTEGER PRIMARY KEY, name TEXT)");
  store.Execute("INSERT INTO things VALUES (7, 'demo')");
  EXPECT_EQ(store.NextId("things"), 8);
  store.Execute("INSERT INTO things VALUES (8, 'new')");
  store.Execute("DELETE FROM things WHERE id = 8");
  EXPECT_EQ(store.NextId("things"), 9);
  store.Execute("DELETE FROM things");
  EXPECT_EQ(store.NextId("things"), 10);
  store.Execute("INSERT INTO things VALUES (40, 'written with its own id')");
  EXPECT_EQ(store.NextId("things"), 41);
}

// A store file of a simulator that did not keep a leave request's paid-to
// date gains the column and keeps its rows.
TEST(SimStoreTest, AnOlderStoreGainsThePaidToColumn) {
  std::filesystem::path file = std::filesystem::temp_directory_path() /
                               ("appserver-sim-absences-" + std::to_string(getpid()) + ".db");
  std::filesystem::remove(file);
  {
    TSimStore store(file.string());
    EnsureEmployeeDemoData(store);
    store.Execute("ALTER TABLE emp_absences DROP COLUMN paid_to");
    store.SetSetting("employee_area_demo_data", "1");
  }
  {
    TSimStore store(file.string());
    EnsureEmployeeDemoData(store);
    auto rows = store.Query("SELECT id, paid_to FROM emp_absences ORDER BY id");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][0].Integer, 301);
    EXPECT_EQ(rows[0][1].Kind, TSimValue::TKind::Null);
  }
  std::filesystem::remove(file);
}

// A transaction keeps all its writes or none, a transaction begun inside
// it included, and an id taken in one that was undone is not used up.
TEST(SimStoreTest, ATransactionKeepsAllItsWritesOrNone) {
  TSimStore store;
  store.Execute("CREATE TABLE things (id INTEGER PRIMARY KEY, name TEXT)");
  auto names = [&] {
    std::string text;
    for (const TSimRow& row : store.Query("SELECT name FROM things ORDER BY id")) {
      text += row[0].Text + ";";
    }
    return text;
  };
  EXPECT_THROW(store.Transaction([&] {
    store.Query("INSERT INTO things VALUES (?, 'undone')", {Int(store.NextId("things"))});
    store.Transaction([&] { store.Execute("INSERT INTO things VALUES (50, 'inner')"); });
    throw rtl::Exception("the save fails half-way");
  }),
               rtl::Exception);
  EXPECT_EQ(names(), "");
  // A statement that fails inside undoes what came before it.
  EXPECT_THROW(store.Transaction([&] {
    store.Execute("INSERT INTO things VALUES (1, 'first')");
    store.Execute("INSERT INTO things VALUES (1, 'the same id')");
  }),
               ESimStoreError);
  EXPECT_EQ(names(), "");
  store.Transaction([&] {
    store.Query("INSERT INTO things VALUES (?, 'kept')", {Int(store.NextId("things"))});
    store.Transaction([&] { store.Execute("INSERT INTO things VALUES (50, 'inner')"); });
  });
  EXPECT_EQ(names(), "kept;inner;");
  EXPECT_EQ(store.Query("SELECT id FROM things ORDER BY id").at(0).at(0).Integer, 1);
}

// The portal's demo rows are plain INSERTs: a seeding that stops half-way
// must leave none of them, or every later start would fail on them.
TEST(SimStoreTest, ASeedingThatFailsHalfWayLeavesTheStoreUnseeded) {
  std::filesystem::path file = std::filesystem::temp_directory_path() /
                               ("appserver-sim-seeding-" + std::to_string(getpid()) + ".db");
  std::filesystem::remove(file);
  {
    TSimStore store(file.string());
    // A row in the way of the last demo role: the seeding fails there.
    store.Execute(
        "CREATE TABLE portal_roles (id INTEGER PRIMARY KEY, db_id INTEGER NOT NULL, "
        "name TEXT NOT NULL, name2 TEXT NOT NULL);"
        "INSERT INTO portal_roles VALUES (9, 2, 'in the way', 'in the way')");
    EXPECT_THROW(EnsurePortalData(store), ESimStoreError);
    EXPECT_EQ(store.Setting("portal_demo_rows"), "");
    for (const char* table : {"portal_settings", "gdpr_categories", "user_flags"}) {
      EXPECT_EQ(store.Query(std::string("SELECT COUNT(*) FROM ") + table).at(0).at(0).Integer, 0)
          << table;
    }
    store.Execute("DELETE FROM portal_roles");
  }
  {
    // The next start seeds the store whole.
    TSimStore store(file.string());
    EnsurePortalData(store);
    EXPECT_EQ(store.Setting("portal_demo_rows"), "1");
    EXPECT_EQ(store.Query("SELECT COUNT(*) FROM portal_settings").at(0).at(0).Integer, 2);
    EXPECT_EQ(store.Query("SELECT COUNT(*) FROM portal_roles").at(0).at(0).Integer, 4);
  }
  std::filesystem::remove(file);
}

// A store file of the test's own, removed with its write-ahead log at the
// end of the scope.
class TStoreFile {
 public:
  explicit TStoreFile(const std::string& Name)
      : path_(std::filesystem::temp_directory_path() /
              ("appserver-sim-" + Name + "-" + std::to_string(getpid()) + ".db")) {
    Remove();
  }
  ~TStoreFile() { Remove(); }
  std::string Name() const { return path_.string(); }

 private:
  void Remove() {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
      std::filesystem::remove(path_.string() + suffix);
    }
  }
  std::filesystem::path path_;
};

// Each failure leaves a transaction open on the connection (it did before
// the store counted its own transactions): the saves after it still commit,
// as another connection to the file sees. The savepoint script is run by
// the store inside its own transaction, whose COMMIT the deferred key
// refuses; a store that ran it alone would have its RELEASE refused and the
// transaction left open.
TEST(SimStoreTest, ATransactionLeftOpenByAFailureDoesNotKeepLaterSavesUncommitted) {
  struct TCase {
    const char* Name;
    void (*Fail)(TSimStore& Store);
  };
  const TCase cases[] = {
      {"a script whose statement fails after its own BEGIN",
       [](TSimStore& Store) {
         Store.Execute(
             "BEGIN; INSERT INTO things VALUES (100, 'lost'); INSERT INTO nowhere "
             "VALUES (1); COMMIT");
       }},
      {"a statement that begins a transaction", [](TSimStore& Store) { Store.Query("BEGIN"); }},
      {"a COMMIT refused by a deferred foreign key",
       [](TSimStore& Store) {
         Store.Execute("SAVEPOINT part; INSERT INTO parts VALUES (1, 99); RELEASE part");
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TStoreFile file("left-open");
    TSimStore store(file.Name());
    store.Execute(
        "CREATE TABLE things (id INTEGER PRIMARY KEY, name TEXT);"
        "CREATE TABLE parts (id INTEGER PRIMARY KEY, thing_id INTEGER "
        "REFERENCES things (id) DEFERRABLE INITIALLY DEFERRED)");
    // Outside a transaction: inside one SQLite ignores it.
    store.Query("PRAGMA foreign_keys = ON");
    EXPECT_THROW(c.Fail(store), ESimStoreError);
    store.Transaction([&] { store.Query("INSERT INTO things VALUES (1, 'saved')"); });
    store.Query("INSERT INTO things VALUES (2, 'saved alone')");
    TSimStore other(file.Name());
    auto rows = other.Query("SELECT id FROM things ORDER BY id");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0].Integer, 1);
    EXPECT_EQ(rows[1][0].Integer, 2);
  }
}

// Another process's save, as a second store on the file: holds the file's
// write lock from the construction until the destruction.
class THeldFile {
 public:
  explicit THeldFile(TSimStore& Holder) {
    std::promise<void> holding;
    writer_ = std::thread([&] {
      Holder.Transaction([&] {
        Holder.Query("INSERT INTO things VALUES (1, 'first')");
        holding.set_value();
        release_.get_future().wait();
      });
    });
    holding.get_future().wait();
  }
  ~THeldFile() {
    release_.set_value();
    writer_.join();
  }

 private:
  std::promise<void> release_;
  std::thread writer_;
};

// Two stores on one file, as two simulator processes: while one holds the
// file's write lock, the other's save waits for it, but not with its store's
// lock held: a read of its other sessions goes on meanwhile.
TEST(SimStoreTest, ASaveWaitingForTheFileDoesNotHoldUpTheOtherSessions) {
  TStoreFile file("busy");
  TSimStore holder(file.Name());
  TSimStore waiting(file.Name());
  holder.Execute("CREATE TABLE things (id INTEGER PRIMARY KEY, name TEXT)");
  std::optional<THeldFile> held(holder);
  std::thread second([&] {
    waiting.Transaction([&] { waiting.Query("INSERT INTO things VALUES (2, 'second')"); });
  });
  // The second save is waiting for the file by now.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  auto read = std::async(std::launch::async, [&] {
    return waiting.Query("SELECT COUNT(*) FROM things").at(0).at(0).Integer;
  });
  const bool read_at_once = read.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
  held.reset();
  second.join();
  ASSERT_TRUE(read_at_once);
  EXPECT_EQ(read.get(), 0);
  EXPECT_EQ(waiting.Query("SELECT COUNT(*) FROM things").at(0).at(0).Integer, 2);
}

// The demo data is made once per store: a demo row deleted stays deleted,
// where every call used to insert the missing rows again.
TEST(SimStoreTest, TheDemoDataIsMadeOncePerStore) {
  TSimStore store;
  EnsureEmployeeDemoData(store);
  store.Query("DELETE FROM employees WHERE id = 19");
  EnsureEmployeeDemoData(store);
  EnsureDemoData(store);
  EXPECT_TRUE(store.Query("SELECT 1 FROM employees WHERE id = 19").empty());
  EXPECT_FALSE(IsEmployee(store, 19));
  EXPECT_TRUE(IsEmployee(store, 18));
}

// Work done once inside a transaction that rolls back is taken back with it:
// the next call does it again, and only a commit makes it done.
TEST(SimStoreTest, OnceCountsItsWorkDoneOnlyWhenItsTransactionCommits) {
  TSimStore store;
  store.Execute("CREATE TABLE seeded (id INTEGER PRIMARY KEY)");
  int runs = 0;
  auto seed = [&] {
    store.Once("seeded", [&] {
      ++runs;
      store.Query("INSERT OR IGNORE INTO seeded VALUES (1)");
    });
  };
  EXPECT_THROW(store.Transaction([&] {
    seed();
    throw ESimStoreError("the save fails after the seeding");
  }),
               ESimStoreError);
  EXPECT_EQ(store.Query("SELECT COUNT(*) FROM seeded").at(0).at(0).Integer, 0);
  store.Transaction(seed);
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(store.Query("SELECT COUNT(*) FROM seeded").at(0).at(0).Integer, 1);
  seed();
  store.Transaction(seed);
  EXPECT_EQ(runs, 2);
}

// A ROLLBACK that fails leaves its transaction open (here it is forbidden on
// the connection); the store closes the connection, which ends
// the transaction, and opens it again: the rolled-back row is gone and later
// saves commit. An in-memory store cannot be opened again and refuses every
// later call.
TEST(SimStoreTest, AFailedRollbackReopensTheConnection) {
  // Forbids the ROLLBACK on the store's connection (SQLite's authorizer),
  // so that it fails and leaves the transaction open, and fails a save.
  auto fail_and_refuse_the_rollback = [](TSimStore& Store) {
    Store.Transaction([&] {
      Store.Query("INSERT INTO things VALUES (1, 'rolled back')");
      sqlite3_set_authorizer(
          TSimStoreProbe::Connection(Store),
          [](void*, int Action, const char* Operation, const char*, const char*, const char*) {
            return Action == SQLITE_TRANSACTION && Operation != nullptr &&
                           std::string_view(Operation) == "ROLLBACK"
                       ? SQLITE_DENY
                       : SQLITE_OK;
          },
          nullptr);
      throw ESimStoreError("the save fails");
    });
  };
  {
    TStoreFile file("rollback");
    TSimStore store(file.Name());
    store.Execute("CREATE TABLE things (id INTEGER PRIMARY KEY, name TEXT)");
    EXPECT_THROW(fail_and_refuse_the_rollback(store), ESimStoreError);
    store.Transaction([&] { store.Query("INSERT INTO things VALUES (4, 'saved')"); });
    TSimStore other(file.Name());
    auto rows = other.Query("SELECT id FROM things ORDER BY id");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].Integer, 4);
  }
  {
    TSimStore store;
    store.Execute("CREATE TABLE things (id INTEGER PRIMARY KEY, name TEXT)");
    EXPECT_THROW(fail_and_refuse_the_rollback(store), ESimStoreError);
    try {
      store.Query("SELECT COUNT(*) FROM things");
      ADD_FAILURE() << "an in-memory store was used after its connection was closed";
    } catch (const ESimStoreError& e) {
      EXPECT_NE(std::string(e.what()).find("can no longer be used"), std::string::npos) << e.what();
    }
  }
}

// While another process holds the file's write lock, a save waits for it
// and then gives up with a clear message, not with SQLite's own.
TEST(SimStoreTest, ASaveGivesUpOnAFileLockedForFiveSeconds) {
  TStoreFile file("locked");
  TSimStore holder(file.Name());
  TSimStore waiting(file.Name());
  holder.Execute("CREATE TABLE things (id INTEGER PRIMARY KEY, name TEXT)");
  std::optional<THeldFile> held(holder);
  const auto start = std::chrono::steady_clock::now();
  auto save = std::async(std::launch::async, [&]() -> std::string {
    try {
      waiting.Transaction([&] { waiting.Query("INSERT INTO things VALUES (2, 'second')"); });
      return "saved";
    } catch (const ESimStoreBusy& e) {
      return e.what();
    } catch (const std::exception& e) {
      return std::string("another failure: ") + e.what();
    }
  });
  // It gives up on its own; a minute is far beyond the wait.
  const bool ended = save.wait_for(std::chrono::minutes(1)) == std::future_status::ready;
  const auto waited = std::chrono::steady_clock::now() - start;
  held.reset();
  ASSERT_TRUE(ended);
  EXPECT_EQ(save.get(), "Cannot begin a transaction: the store file stays locked");
  EXPECT_GE(waited, std::chrono::seconds(5));
  EXPECT_EQ(waiting.Query("SELECT id FROM things").size(), 1u);
}

// A file store writes ahead: a COMMIT does not wait for another
// connection's reader, which still sees the file as it was when it began.
TEST(SimStoreTest, AFileStoreCommitsWhileAnotherConnectionReads) {
  TStoreFile file("wal");
  TSimStore store(file.Name());
  EXPECT_EQ(store.Query("PRAGMA journal_mode").at(0).at(0).Text, "wal");
  store.Execute("CREATE TABLE things (id INTEGER PRIMARY KEY, name TEXT)");
  store.Query("INSERT INTO things VALUES (1, 'first')");
  sqlite3* reader = nullptr;
  ASSERT_EQ(sqlite3_open(file.Name().c_str(), &reader), SQLITE_OK);
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> close(reader, &sqlite3_close);
  ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT COUNT(*) FROM things", nullptr, nullptr, nullptr),
            SQLITE_OK);
  store.Transaction([&] { store.Query("INSERT INTO things VALUES (2, 'second')"); });
  int seen = -1;
  auto count = [](void* Seen, int, char** Values, char**) {
    *static_cast<int*>(Seen) = std::atoi(Values[0]);
    return 0;
  };
  ASSERT_EQ(sqlite3_exec(reader, "SELECT COUNT(*) FROM things; COMMIT", count, &seen, nullptr),
            SQLITE_OK);
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(store.Query("SELECT COUNT(*) FROM things").at(0).at(0).Integer, 2);
}

TEST(SimStoreTest, QueriesBindEveryKindOfValue) {
  TSimStore store;
  auto rows = store.Query("SELECT ?, ?, ?, ?", {TSimValue::Of(std::int64_t{5}), TSimValue::Of(2.5),
                                                TSimValue::Of("текст"), TSimValue::Null()});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0].Integer, 5);
  EXPECT_EQ(rows[0][1].Real, 2.5);
  EXPECT_EQ(rows[0][2].Text, "текст");
  EXPECT_EQ(rows[0][3].Kind, TSimValue::TKind::Null);
  EXPECT_THROW(store.Query("SELECT FROM nowhere"), ESimStoreError);
}

TEST(SimFaultsTest, MethodFaultsBeforeAnyMethodAndCountsUsedUp) {
  TSimFaults faults;
  faults.Set(kAnyMethod, TSimFault{"everything fails", {}, false, 0});
  faults.Set("C.M", TSimFault{"twice", {}, false, 2});
  EXPECT_EQ(faults.Take("C.M")->ErrorText, "twice");
  EXPECT_EQ(faults.Take("C.M")->ErrorText, "twice");
  EXPECT_EQ(faults.Take("C.M")->ErrorText, "everything fails");
  EXPECT_EQ(faults.Take("C.Other")->ErrorText, "everything fails");
  faults.Clear(kAnyMethod);
  EXPECT_FALSE(faults.Take("C.M").has_value());
}

}  // namespace
}  // namespace appserver_sim
