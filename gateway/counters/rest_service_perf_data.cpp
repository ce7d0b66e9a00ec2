/*
 * Keeps one accumulator per counter, named from the table at the same index, and renders them as
 * log lines. The constructor fills each slot once and nothing replaces it afterwards, so lookups
 * take no lock; the accumulators guard their own numbers.
 */
#include "gateway/counters/rest_service_perf_data.h"

#include "platform/rtl/format.h"

namespace kavet {

TRestServicePerfData::TRestServicePerfData() {
  for (size_t i = 0; i < FPerfDataAccumulators.size(); ++i) {
    FPerfDataAccumulators[i] =
        std::make_unique<TPerfDataAccumulator>(std::string(kRestServicePerformanceCounterNames[i]));
  }
}

void TRestServicePerfData::Clear() {
  for (auto& accumulator : FPerfDataAccumulators) accumulator->Clear();
}

TPerfDataAccumulator& TRestServicePerfData::GetPerfDataAccumulator(
    TRestServicePerformanceCounters Index) {
  return *FPerfDataAccumulators.at(static_cast<size_t>(Index));
}

void TRestServicePerfData::WriteSummary(IWebLogManager& Log) const {
  for (const auto& accumulator : FPerfDataAccumulators) {
    Log.AddLog(FormatPerfSummaryLine(*accumulator));
  }
}

// Each getter takes the lock separately, so a value added meanwhile can show in one column and not
// in another.
std::string FormatPerfSummaryLine(const TPerfDataAccumulator& Accumulator) {
  // The process-wide decimal separator is '.', which is what %f writes.
  return rtl::Format("%-50s=%8.2f|%8.2f|%8.2f|%6d", Accumulator.Name(), Accumulator.Average(),
                     Accumulator.MinValue(), Accumulator.MaxValue(), Accumulator.Count());
}

TRestServicePerfData& GetRestServicePerfData() {
  static TRestServicePerfData perf_data;
  return perf_data;
}

}  // namespace kavet
