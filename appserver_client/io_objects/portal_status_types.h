#pragma once
// Portal answers that reach the gateway as JSON text in a string result: the
// absence-sum states, the user flags and the pending-request numbers. The
// processors read the text into these classes.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/dbx/marshal_object.h"

namespace kavet {

// The state of one absence sum (a leave entitlement) of an employee.
class TAbsSumStatus {
 public:
  TAbsSumStatus() = default;
  TAbsSumStatus(const TAbsSumStatus& Value) = default;

  int32_t FAbsSumId = 0;
  double FAvailableDays = 0;
  double FCurrentlyRequestedDays = 0;
  bool FIncludeNextYearDays = false;
  bool FIncludeNextYearStudentsDays = false;
  double FIncludedNextYearStudentsDays = 0;
};

// The states of an employee's absence sums; it owns them, and a copy owns
// copies of its own (an empty slot stays empty).
class TAbsSumStatuses {
 public:
  TAbsSumStatuses() = default;
  TAbsSumStatuses(const TAbsSumStatuses& Value) {
    FAbsSumStatus.reserve(Value.FAbsSumStatus.size());
    for (const std::unique_ptr<TAbsSumStatus>& status : Value.FAbsSumStatus) {
      FAbsSumStatus.push_back(status ? std::make_unique<TAbsSumStatus>(*status) : nullptr);
    }
  }
  TAbsSumStatuses& operator=(const TAbsSumStatuses&) = delete;

  std::vector<std::unique_ptr<TAbsSumStatus>> FAbsSumStatus;
};

// Described for the REST conversion: the user-flags processor reads the
// server's text into it and writes it back out.
class TWebUserFlags : public dbx::TMarshalObject {
  DBX_CLASS(TWebUserFlags, dbx::TMarshalObject)
 public:
  bool FNoSubstitute = false;
  bool FNoManager = false;
};

class TPendingRequests {
 public:
  int32_t FPendingApprovalsFromSubstitute = 0;
  int32_t FPendingApprovalsFromManager = 0;
  int32_t FPendingApprovalsForSubstitution = 0;
};

}  // namespace kavet
