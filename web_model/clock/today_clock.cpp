/*
 * One optional fixed time, shared by the whole process under one mutex, overrides the machine's
 * clock; Today() takes its date from Now(), so a fixed value reaches both.
 */
#include "web_model/clock/today_clock.h"

#include <mutex>
#include <optional>

namespace kavet {

namespace {

std::mutex& ClockMutex() {
  // Created on the first call, so it is ready even during another file's static initialization.
  static std::mutex mutex;
  return mutex;
}

std::optional<rtl::TDateTime>& FixedNow() {
  static std::optional<rtl::TDateTime> value;
  return value;
}

}  // namespace

rtl::TDateTime TTodayClock::Now() {
  {
    std::lock_guard lock(ClockMutex());
    if (FixedNow()) return *FixedNow();
  }
  return rtl::Now();
}

rtl::TDateTime TTodayClock::Today() { return rtl::DateOf(Now()); }

void TTodayClock::Set(rtl::TDateTime Value) {
  std::lock_guard lock(ClockMutex());
  FixedNow() = Value;
}

void TTodayClock::Reset() {
  std::lock_guard lock(ClockMutex());
  FixedNow().reset();
}

}  // namespace kavet
