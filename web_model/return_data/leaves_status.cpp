/*
 * Builds the list of leave balances from two sources: the fixed block of year slots and the
 * dataset of the next period. CopyLeavesStatus adds this year's and earlier balances;
 * AddNextPeriodStatus then appends next year's and may remove one of this year's. It must
 * therefore run second on the same list, or there is nothing to replace. Today's date comes from
 * TTodayClock throughout.
 */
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
  // With a count of 3 in 2024 this visits slots 61, 62 and 63, giving the years 2022, 2023 and
  // 2024. A count of 0 starts at slot 64 and adds nothing.
  for (int slot = kMaxPaidPrior - count + 1; slot <= kMaxPaidPrior; ++slot) {
    // A count above 63 would start below slot 1, and slot - 1 would then index before the array.
    if (slot >= 1) add(slot, current_year - kMaxPaidPrior + slot);
  }
  for (int slot = kMaxPaidPrior + 1; slot <= static_cast<int>(kAbsentYearStatusCount); ++slot) {
    // Slots past 63 stand for no particular year, so AbsSumId 0 marks one as unused and it is left
    // out.
    if (StatusArr[slot - 1].AbsSumId != 0) add(slot, current_year);
  }
}

namespace {

int TodayMonth() { return rtl::DecodeDateTime(TTodayClock::Today()).month; }

}  // namespace

bool TGetEmployeeAbsStatusReturnData::WantsNextYearStatus() { return TodayMonth() == 12; }

bool TGetEmployeeAbsStatusReturnData::MayWantStudentStatus() {
  const int month = TodayMonth();
  return month >= 7 && month <= 9;
}

void TGetEmployeeAbsStatusReturnData::AddNextPeriodStatus(dataset::TDataSet& Rows,
                                                          TLeavesStatusList& LeaveStatusList) {
  const rtl::DateParts today = rtl::DecodeDateTime(TTodayClock::Today());
  bool replaces = false;
  int32_t replaced_sum = 0;
  for (Rows.First(); !Rows.Eof(); Rows.Next()) {
    auto status = std::make_unique<TLeavesStatus>();
    status->AbsSumId = Rows.FieldByName("SumIdx").AsInteger();
    status->AbsSumNo = Rows.FieldByName("SUMNO").AsInteger();
    status->AvDays = Rows.FieldByName("MaxDays").AsFloat();
    status->UsedDays = Rows.FieldByName("Used").AsFloat();
    status->PaidDays = Rows.FieldByName("Payed").AsFloat();
    // The balance is computed here, not read from the row: 20 available, 5 used and 2 paid days
    // leave 13.
    status->DaySum = status->AvDays - status->UsedDays - status->PaidDays;
    status->Year = today.year + 1;
    // The sum of the type-3 row itself, not of whichever row comes last.
    if (today.month > 8 && Rows.FieldByName("AbsSumType").AsInteger() == 3) {
      // If several rows have type 3, the last of them decides which sum is replaced.
      replaces = true;
      replaced_sum = status->AbsSumId;
    }
    LeaveStatusList.push_back(std::move(status));
  }
  if (!replaces) return;
  // The search runs backwards to find the last match. Rows appended above carry next year, so the
  // year test keeps them from being removed.
  for (auto it = LeaveStatusList.rbegin(); it != LeaveStatusList.rend(); ++it) {
    if ((*it)->AbsSumId == replaced_sum && (*it)->Year == today.year) {
      // base() of a reverse iterator points one past its element, so the iterator is advanced
      // first: for index 3, std::next(it).base() is index 3 again. Erasing invalidates iterators,
      // hence the immediate return.
      LeaveStatusList.erase(std::next(it).base());
      return;
    }
  }
}

}  // namespace kavet
