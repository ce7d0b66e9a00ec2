#include "web_model/return_data/leaves_status.h"

#include "core/di/kavet_resolver.h"
#include "platform/rtl/datetime.h"
#include "web_model/clock/today_clock.h"
#include "web_model/leave_codec/abs_paid_prior_intf.h"
#include "web_model/return_data/web_method_return_data.h"

namespace kavet {

DBX_DEFINE_CLASS(TLeavesStatus, kKavetWebIOUnit, DBX_FIELD(AbsSumId), DBX_FIELD(AbsSumNo),
                 DBX_FIELD(Year), DBX_FIELD(AvDays), DBX_FIELD(UsedDays), DBX_FIELD(PaidDays),
                 DBX_FIELD(DaySum))
DBX_DEFINE_CLASS(TGetEmployeeAbsStatusReturnData, kKavetWebIOUnit, DBX_FIELD(FStatusByYear))

void TLeavesStatus::CopyFromYearStatus(const TAbsentYearStatus& YearStatus) {
  AbsSumId = YearStatus.AbsSumId;
  AbsSumNo = YearStatus.AbsSumNo;
  AvDays = YearStatus.AvDays;
  UsedDays = YearStatus.UsedDays;
  PaidDays = YearStatus.PaidDays;
  DaySum = YearStatus.DaySum;
}

void TGetEmployeeAbsStatusReturnData::CopyLeavesStatus(const TAbsentYearStatusArray& StatusArr,
                                                       TLeavesStatusList& LeaveStatusList) {
  // Slots are numbered from 1: slot 63 is this year, 62 the year before, ...
  constexpr int kMaxPaidPrior = 63;
  const int current_year = rtl::DecodeDateTime(TTodayClock::Today()).year;
  const auto codec = GetResolver()->Resolve<IAbsPaidPrior>();
  const int count = codec->GetPaidPriorYearCount(static_cast<uint16_t>(current_year), true);
  auto add = [&](int slot, int year) {
    auto status = std::make_unique<TLeavesStatus>();
    status->Year = year;
    status->CopyFromYearStatus(StatusArr[slot - 1]);
    LeaveStatusList.push_back(std::move(status));
  };
  for (int slot = kMaxPaidPrior - count + 1; slot <= kMaxPaidPrior; ++slot) {
    if (slot >= 1) add(slot, current_year - kMaxPaidPrior + slot);
  }
  for (int slot = kMaxPaidPrior + 1; slot <= static_cast<int>(kAbsentYearStatusCount); ++slot) {
    if (StatusArr[slot - 1].AbsSumId != 0) add(slot, current_year);
  }
}

}  // namespace kavet
