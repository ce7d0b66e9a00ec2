/*
 * Gathers samples into a sum, count, minimum and maximum under one mutex. A stopwatch inherits
 * this store and feeds its measured interval into it when it is ended. Its own start and elapsed
 * fields lie outside the mutex, so one thread at a time must drive a stopwatch.
 */
#include "gateway/counters/perf_data_accumulator.h"

#include <cmath>

namespace kavet {

TPerfDataAccumulator::TPerfDataAccumulator(std::string Name) : FName(std::move(Name)) {}

void TPerfDataAccumulator::AddValue(double Value) {
  if (Value < 0) return;
  std::lock_guard lock(FLock);
  FValue += Value;
  ++FCount;
  if (Value < FMinValue || FMinValue == 0) FMinValue = Value;
  if (Value > FMaxValue) FMaxValue = Value;
}

void TPerfDataAccumulator::Clear() {
  std::lock_guard lock(FLock);
  FValue = 0;
  FCount = 0;
  FMinValue = 0;
  FMaxValue = 0;
}

double TPerfDataAccumulator::Average() const {
  std::lock_guard lock(FLock);
  // Sum and count are read under one lock so that both cover the same samples; 2 and 4 give 6 / 2
  // = 3.
  return FCount < 1 ? 0 : FValue / FCount;
}

int TPerfDataAccumulator::Count() const {
  std::lock_guard lock(FLock);
  return FCount;
}

double TPerfDataAccumulator::MinValue() const {
  std::lock_guard lock(FLock);
  return FMinValue;
}

double TPerfDataAccumulator::MaxValue() const {
  std::lock_guard lock(FLock);
  return FMaxValue;
}

TStopWatch::TStopWatch(std::string Name) : TPerfDataAccumulator(std::move(Name)) {}

void TStopWatch::ResetStopWatch() {
  FStartTime = 0;
  FElapsedTime = 0;
}

void TStopWatch::StartStopWatch() {
  FElapsedTime = 0;
  FStartTime = rtl::Now();
  FStartTick = std::chrono::steady_clock::now();
}

void TStopWatch::EndStopWatchAndUpdate() {
  if (FStartTime > 0) {
    const std::chrono::duration<double, std::milli> elapsed =
        std::chrono::steady_clock::now() - FStartTick;
    FElapsedTime += elapsed.count() / rtl::kMSecsPerDay;
  }
  AddValue(FElapsedTime);
}

int64_t TStopWatch::ElapsedMilliseconds() const {
  // Converting to days and back can leave 1499.9999 for 1500, which truncation would turn into
  // 1499.
  return std::llround(FElapsedTime * rtl::kMSecsPerDay);
}

}  // namespace kavet
