#pragma once
// Accumulates timed values (sum, count, minimum, maximum) under a name.
// Concurrent updates are serialised, so none is lost.

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>

#include "platform/rtl/datetime.h"

namespace kavet {

class TPerfDataAccumulator {
 public:
  explicit TPerfDataAccumulator(std::string Name);
  virtual ~TPerfDataAccumulator() = default;

  // A value below 0 is ignored. A minimum of 0 means "none yet", so the next
  // value replaces it.
  void AddValue(double Value);
  void Clear();

  double Average() const;  // 0 while nothing was added
  int Count() const;
  double MinValue() const;
  double MaxValue() const;
  const std::string& Name() const { return FName; }

 private:
  mutable std::mutex FLock;
  double FValue = 0;
  int FCount = 0;
  double FMinValue = 0;
  double FMaxValue = 0;
  std::string FName;
};

// Times one interval and adds it (in days) to its own accumulator.
class TStopWatch : public TPerfDataAccumulator {
 public:
  explicit TStopWatch(std::string Name);

  void ResetStopWatch();
  void StartStopWatch();
  void EndStopWatchAndUpdate();
  // The measured time in whole milliseconds, rounded to the nearest.
  int64_t ElapsedMilliseconds() const;

  rtl::TDateTime StartTime() const { return FStartTime; }
  rtl::TDateTime ElapsedTime() const { return FElapsedTime; }

 private:
  rtl::TDateTime FStartTime = 0;
  rtl::TDateTime FElapsedTime = 0;
  // The interval itself is taken from a steady clock: the wall clock may jump
  // (clock adjustments, daylight-saving changes) while a request runs.
  std::chrono::steady_clock::time_point FStartTick;
};

}  // namespace kavet
