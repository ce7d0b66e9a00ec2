// The simulator's store and failure settings.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "tools/appserver-sim/sim_faults.h"
#include "tools/appserver-sim/sim_store.h"

namespace appserver_sim {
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
