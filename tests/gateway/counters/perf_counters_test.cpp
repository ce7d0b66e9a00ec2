/*
 * Checks the timing statistics from the single accumulator up: values given to AddValue become a
 * count, average, minimum and maximum, which the summary prints as one fixed-width line per
 * counter. Counters are reached by enum value, and their display names are compared with a table
 * because several differ from the enum name. A stopwatch adds its measured interval to statistics
 * of the same kind that it carries itself. The display name test reads the shared instance and
 * adds nothing to it; the others build their own objects.
 */
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "gateway/counters/rest_service_perf_data.h"
#include "tests/support/recording_log.h"

namespace kavet {
namespace {

using testing_support::TRecordingLog;

TEST(PerfDataAccumulatorTest, KeepsSumCountMinimumAndMaximum) {
  TPerfDataAccumulator acc("Test");
  for (double v : {10.0, 5.0, 20.0}) acc.AddValue(v);
  acc.AddValue(-1);  // ignored
  EXPECT_EQ(acc.Count(), 3);
  EXPECT_DOUBLE_EQ(acc.Average(), 35.0 / 3);
  EXPECT_EQ(acc.MinValue(), 5);
  EXPECT_EQ(acc.MaxValue(), 20);
  // The name is padded to 50 characters, so the cut starts at the equals sign; 35 / 3 is printed
  // as 11.67.
  EXPECT_EQ(FormatPerfSummaryLine(acc).substr(50), "=   11.67|    5.00|   20.00|     3");

  TPerfDataAccumulator zero_first("Zero");
  zero_first.AddValue(0);
  zero_first.AddValue(7);
  EXPECT_EQ(zero_first.MinValue(), 7);  // 0 stands for "no minimum yet"

  acc.Clear();
  EXPECT_EQ(acc.Count(), 0);
  // With no values the average is 0, not the NaN that 0 / 0 would give.
  EXPECT_EQ(acc.Average(), 0);
}

TEST(PerfDataAccumulatorTest, ConcurrentUpdatesLoseNothing) {
  TPerfDataAccumulator acc("Shared");
  constexpr int kThreads = 8;
  constexpr int kValuesPerThread = 20000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is copied because the loop goes on changing it while the threads run; acc is shared by
    // reference so that the updates compete.
    threads.emplace_back([&acc, t] {
      for (int i = 0; i < kValuesPerThread; ++i) acc.AddValue(t + 1);
    });
  }
  for (auto& thread : threads) thread.join();
  // An update lost to a race would leave fewer than 8 * 20000 = 160000.
  EXPECT_EQ(acc.Count(), kThreads * kValuesPerThread);
  EXPECT_DOUBLE_EQ(acc.Average(), (kThreads + 1) / 2.0);  // sum of 1..8 per round, over 8
  EXPECT_EQ(acc.MinValue(), 1);
  EXPECT_EQ(acc.MaxValue(), kThreads);
}

TEST(RestServicePerfDataTest, SummaryHasOneLinePerCounterInOrder) {
  TRestServicePerfData perf_data;
  perf_data.GetPerfDataAccumulator(rspcDbAliases).AddValue(4);
  perf_data.GetPerfDataAccumulator(rspcDbAliases).AddValue(6);

  TRecordingLog log;
  perf_data.WriteSummary(log);
  const std::vector<std::string> lines = log.Lines();
  // The size is asserted first because lines[0] and lines[159] are read below.
  ASSERT_EQ(lines.size(), 160u);
  EXPECT_EQ(lines[0], "DbAliases" + std::string(41, ' ') + "=    5.00|    4.00|    6.00|     2");
  EXPECT_EQ(lines[1], "Init" + std::string(46, ' ') + "=    0.00|    0.00|    0.00|     0");
  EXPECT_EQ(lines[159].substr(0, 50), "PutPostEmpHRRequest" + std::string(31, ' '));

  perf_data.Clear();
  EXPECT_EQ(perf_data.GetPerfDataAccumulator(rspcDbAliases).Count(), 0);
}

TEST(RestServicePerfDataTest, DisplayNamesDropThePrefixExceptTheRenamedOnes) {
  struct Case {
    TRestServicePerformanceCounters counter;
    const char* name;
  } cases[] = {
      {rspcDbAliases, "DbAliases"},
      {rspcGetListEntstructUnitsEmployees, "GetListEntstructUnitsEmployees"},
      {rspcGetPerformanceSettings, "GetPerformanceSettingsSettings"},
      {rspcGetEmployeeCurrentAbsStatus, "GetCurrentAbsSumStatus"},
      {rspcDelEmployeeAddFields, "DeleteEmployeeAddField"},
      {rspcGetIsElementEditable, "IsElementEditable"},
      {rspcGetUser, "GetUserFlags"},
      {rspcGetEmployeeAndManagers, "GetEmployeesAndManagers"},
      {rspcPrintPresentForm76, "GetPrintPresentForm76"},
      {rspcPostEmpDoc, "PostEmpDocs"},
      {rspcPostEddosierMultiSignDocumentPutInputData, "EddosierMultiSignDocuments"},
      {rspcPutKavetWebInfo, "KavetWebInfo"},
      {rspcPutPostEmpHRRequest, "PutPostEmpHRRequest"},
  };
  auto& perf_data = GetRestServicePerfData();
  for (const auto& c : cases) {
    EXPECT_EQ(PerformanceCounterDisplayName(c.counter), c.name);
    EXPECT_EQ(perf_data.GetPerfDataAccumulator(c.counter).Name(), c.name);
  }
  EXPECT_EQ(&perf_data, &GetRestServicePerfData());
  // A set drops duplicates, so its size equals the counter count only if no two names are the
  // same.
  std::set<std::string_view> distinct(kRestServicePerformanceCounterNames.begin(),
                                      kRestServicePerformanceCounterNames.end());
  EXPECT_EQ(distinct.size(), kRestServicePerformanceCounterCount);
}

TEST(StopWatchTest, MeasuresTheIntervalAndAddsIt) {
  TStopWatch watch("Watch");
  watch.EndStopWatchAndUpdate();  // never started: adds nothing measured
  EXPECT_EQ(watch.ElapsedMilliseconds(), 0);

  watch.StartStopWatch();
  EXPECT_GT(watch.StartTime(), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  watch.EndStopWatchAndUpdate();
  EXPECT_GE(watch.ElapsedMilliseconds(), 30);
  EXPECT_LT(watch.ElapsedMilliseconds(), 5000);
  // The end without a start was counted too, as a value of 0; the one real interval makes it two
  // and is also the maximum.
  EXPECT_EQ(watch.Count(), 2);
  EXPECT_DOUBLE_EQ(watch.MaxValue(), watch.ElapsedTime());

  watch.ResetStopWatch();
  EXPECT_EQ(watch.StartTime(), 0);
  EXPECT_EQ(watch.ElapsedMilliseconds(), 0);
}

}  // namespace
}  // namespace kavet
