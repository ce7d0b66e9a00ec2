#pragma once
// The clock that the web model reads for "today" (the leave statuses, the
// next-period rules, the employee-list period). Production reads the
// machine's local time; tests fix it.

#include "platform/rtl/datetime.h"

namespace kavet {

struct TTodayClock {
  // The local date and time: the fixed value when one is set.
  static rtl::TDateTime Now();
  // The date part of Now().
  static rtl::TDateTime Today();

  // From now on Now() gives `Value` (for tests); Reset goes back to the
  // machine's clock.
  static void Set(rtl::TDateTime Value);
  static void Reset();
};

// Fixes the clock for a scope and puts the machine's clock back after it.
class TScopedTodayClock {
 public:
  explicit TScopedTodayClock(rtl::TDateTime Value) { TTodayClock::Set(Value); }
  ~TScopedTodayClock() { TTodayClock::Reset(); }
  TScopedTodayClock(const TScopedTodayClock&) = delete;
  TScopedTodayClock& operator=(const TScopedTodayClock&) = delete;
};

}  // namespace kavet
