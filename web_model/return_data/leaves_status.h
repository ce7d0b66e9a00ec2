#pragma once
// An employee's leave balances per year and absence sum, as the portal shows
// them.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/shared/absent_year_status.h"
#include "platform/dataset/dataset.h"
#include "platform/dbx/json_marshal.h"

namespace kavet {

class TLeavesStatus : public dbx::TMarshalObject {
  DBX_CLASS(TLeavesStatus, dbx::TMarshalObject)
 public:
  int32_t AbsSumId = 0;
  int32_t AbsSumNo = 0;
  int32_t Year = 0;
  double AvDays = 0;
  double UsedDays = 0;
  double PaidDays = 0;
  double DaySum = 0;

  // Everything but Year, which the caller sets.
  void CopyFromYearStatus(const TAbsentYearStatus& YearStatus);
};

using TLeavesStatusList = std::vector<std::unique_ptr<TLeavesStatus>>;

class TGetEmployeeAbsStatusReturnData : public dbx::TMarshalObject {
  DBX_CLASS(TGetEmployeeAbsStatusReturnData, dbx::TMarshalObject)
 public:
  TLeavesStatusList FStatusByYear;

  // Appends the balances of this year and the paid prior years that the
  // leave codec counts (slots 64 - count to 63 of the block, slot 63 being
  // this year), then every later slot with an absence sum, with this year.
  // The codec comes from the resolver; its error passes when it is missing.
  static void CopyLeavesStatus(const TAbsentYearStatusArray& StatusArr,
                               TLeavesStatusList& LeaveStatusList);

  // The next period's balances: in December the next year's; from July to
  // September the students' next month's, when the salary month is before
  // September (the caller reads the salary date only in those months).
  static bool WantsNextYearStatus();
  static bool MayWantStudentStatus();
  // One entry per row of the server's next-period dataset ("SumIdx",
  // "SUMNO", "MaxDays", "Used", "Payed"), with next year. From September on,
  // this year's last entry of the sum of the row whose "AbsSumType" is 3 is
  // removed: the next period replaces it.
  static void AddNextPeriodStatus(dataset::TDataSet& Rows, TLeavesStatusList& LeaveStatusList);
};

}  // namespace kavet
