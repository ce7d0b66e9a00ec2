#pragma once
// The process-wide accumulators, one per route operation, and the summary
// written to the log when the listener stops.

#include <array>
#include <memory>
#include <string>

#include "core/log/web_log_manager_intf.h"
#include "gateway/counters/perf_data_accumulator.h"
#include "gateway/counters/rest_service_performance_counters.h"

namespace kavet {

class TRestServicePerfData {
 public:
  TRestServicePerfData();

  void Clear();
  TPerfDataAccumulator& GetPerfDataAccumulator(TRestServicePerformanceCounters Index);

  // One summary line per counter, in enumeration order, through AddLog.
  void WriteSummary(IWebLogManager& Log) const;

 private:
  std::array<std::unique_ptr<TPerfDataAccumulator>, kRestServicePerformanceCounterCount>
      FPerfDataAccumulators;
};

// The name padded to 50 characters, "=", average, minimum and maximum
// (8 characters, 2 decimals each) and the count (6 characters), split by "|".
std::string FormatPerfSummaryLine(const TPerfDataAccumulator& Accumulator);

// Made on first use; lives until the process ends.
TRestServicePerfData& GetRestServicePerfData();

}  // namespace kavet
