// The simulator's record of its calls keeps the last calls only, and the
// marks the tests take by the count stay good across what it drops.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "tools/appserver-sim/sim_call_log.h"

namespace appserver_sim {
namespace {

TSimCallRecord Call(const std::string& CommandText) {
  TSimCallRecord record;
  record.CommandText = CommandText;
  return record;
}

std::vector<std::string> Commands(const std::vector<TSimCallRecord>& Calls) {
  std::vector<std::string> commands;
  for (const TSimCallRecord& call : Calls) commands.push_back(call.CommandText);
  return commands;
}

TEST(SimCallLogTest, KeepsTheLastCallsAndCountsThemAll) {
  TSimCallLog log(3);
  for (const char* command : {"A.1", "B.2", "A.3", "B.4", "A.5"}) log.Add(Call(command));
  EXPECT_EQ(log.Count(), 5u);
  EXPECT_EQ(Commands(log.Calls()), (std::vector<std::string>{"A.3", "B.4", "A.5"}));
  EXPECT_EQ(Commands(log.CallsOf("A.5")), std::vector<std::string>{"A.5"});
  EXPECT_TRUE(log.CallsOf("A.1").empty());
  // A mark is the count when it was taken.
  EXPECT_EQ(Commands(log.CallsSince(3)), (std::vector<std::string>{"B.4", "A.5"}));
  EXPECT_EQ(Commands(log.CallsSince(2)), (std::vector<std::string>{"A.3", "B.4", "A.5"}));
  EXPECT_TRUE(log.CallsSince(5).empty());
  // Calls no longer kept are not passed over without a word.
  EXPECT_THROW(log.CallsSince(1), rtl::Exception);
  log.Clear();
  EXPECT_EQ(log.Count(), 0u);
  log.Add(Call("C.6"));
  EXPECT_EQ(Commands(log.CallsSince(0)), std::vector<std::string>{"C.6"});
}

TEST(SimCallLogTest, ACapacityOfNoneKeepsNoCallButCounts) {
  TSimCallLog log(0);
  log.Add(Call("A.1"));
  EXPECT_EQ(log.Count(), 1u);
  EXPECT_TRUE(log.Calls().empty());
  EXPECT_TRUE(log.CallsSince(1).empty());
  EXPECT_TRUE(log.WaitForCount(1, std::chrono::milliseconds(0)));
}

}  // namespace
}  // namespace appserver_sim
