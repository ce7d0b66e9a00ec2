/*
 * Checks the JSON form of the single-object return data and the selection of leave balances from
 * the server's fixed block of slots. Most tests fill an object and compare its whole text; others
 * cover copying, error bits and reading with time offsets. The leave tests also need a codec from
 * the global container, which a fixture installs before each test and clears afterwards. A fixed
 * clock supplies the current year that the codec is asked about and that the entries are dated
 * from.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/di/kavet_container.h"
#include "core/di/kavet_resolver.h"
#include "platform/dbx/rest_json.h"
#include "platform/json/json_parser.h"
#include "web_model/clock/today_clock.h"
#include "web_model/leave_codec/abs_paid_prior.h"
#include "web_model/return_data/company_info.h"
#include "web_model/return_data/db_configurations_return_data.h"
#include "web_model/return_data/leaves_status.h"
#include "web_model/return_data/web_method_return_data.h"

namespace kavet {
namespace {

using dbx::TRestJson;

TEST(WebDbConfigurationsReturnData, AnArrayOfIdNameAndAuthType) {
  TWebDbConfigurationsReturnData data;
  EXPECT_EQ(TRestJson::ObjectToJsonString(data), R"({"dbConfigurations":[]})");
  data.Add(1, "Заплати", 2);
  data.Add(4, "Test", 0);
  EXPECT_EQ(TRestJson::ObjectToJsonString(data),
            R"({"dbConfigurations":[{"id":1,"name":"\u0417\u0430\u043F\u043B\u0430\u0442\u0438",)"
            R"("dbAuthType":2},{"id":4,"name":"Test","dbAuthType":0}]})");
}

// The stored time is written as it stands, down to the milliseconds; the Z is added without any
// shift from local time.
TEST(WebInitReturnData, DefaultFormWritesTheStoredDateWithZ) {
  TWebInitReturnData data;
  data.FDbServer = "srv";
  data.FDbName = "kavet";
  data.FWarnings = "w";
  data.FCurDate = rtl::EncodeDateTime(2024, 5, 2, 13, 4, 5, 6);
  EXPECT_EQ(TRestJson::ObjectToJsonString(data),
            R"({"dbServer":"srv","dbName":"kavet","dbUser":"","dbPassword":"","warnings":"w",)"
            R"("curDate":"2024-05-02T13:04:05.006Z"})");
}

// Each error takes the bit of its ordinal, so ordinals 0 and 14 give 1 + 16384 = 16385. Read back,
// the value 2 means ordinal 1 alone. Reordering the enumeration would change the numbers clients
// receive.
TEST(LeaveRequestValidateReturnData, ErrorBitsAreTheSetOrdinals) {
  TLeaveRequestValidateReturnData data;
  data.SetAbsRequestValidateErrors({arveInvBegDate, arveInvalidPlannedYear});
  EXPECT_EQ(data.FAbsRequestValidateErrors, (1 << 0) | (1 << 14));
  data.FAbsRequestValidateErrors = 2;
  EXPECT_TRUE(data.AbsRequestValidateErrors().Contains(static_cast<TAbsRequestValidateError>(1)));
  EXPECT_FALSE(data.AbsRequestValidateErrors().Contains(arveInvBegDate));
  data.FWorkDays = 3.5;
  EXPECT_EQ(TRestJson::ObjectToJsonString(data),
            R"({"workDays":3.5,"absRequestValidateErrors":2})");
}

// 22:00 at offset -02:00 is midnight UTC of the following day, so April 30 becomes May 1. The
// unknown member "more" is ignored. Comparing the two texts checks the copy over every member that
// is written.
TEST(CompanyInfo, ReadFromTheServersTextWithOffsetsTakenToUtc) {
  const auto info = TRestJson::JsonToObject<TCompanyInfo>(
      json::Parse(R"({"name":"Фирма","name2":"Firm","salaryMonth":"2024-04-30T22:00:00.000-02:00",)"
                  R"("dbId":3,"customerId":77,"portalUrl":"https://p","more":true})"));
  EXPECT_EQ(info->FName, "Фирма");
  EXPECT_EQ(info->FSalaryMonth, rtl::EncodeDate(2024, 5, 1));
  EXPECT_EQ(info->FCustomerId, 77);
  TCompanyInfo copy;
  copy.CopyFrom(*info);
  EXPECT_EQ(TRestJson::ObjectToJsonString(copy), TRestJson::ObjectToJsonString(*info));
}

// The target starts with one id to show that copying replaces and does not append, and the source
// is changed afterwards to show that the arrays are not shared.
TEST(PostFormsStatusUpdateReturnData, CopiesTheIdsIntoItsOwnArray) {
  TPostFormsStatusUpdateReturnData source;
  source.FFormsArray = {4, 2, 9};
  TPostFormsStatusUpdateReturnData copy;
  copy.FFormsArray = {1};
  copy.CopyFrom(source);
  source.FFormsArray[0] = 100;
  EXPECT_EQ(copy.FFormsArray, (std::vector<int32_t>{4, 2, 9}));
  EXPECT_EQ(TRestJson::ObjectToJsonString(copy), R"({"formsArray":[4,2,9]})");
}

// The codec with a fixed count of paid prior years.
class TThreePriorYears : public TAbsPaidPrior {
 public:
  // Records its arguments in static members, so the test can read them without holding the
  // instance registered in the container.
  uint8_t GetPaidPriorYearCount(uint16_t Year, bool Limit) override {
    AskedYear = Year;
    AskedLimit = Limit;
    return 3;
  }
  inline static uint16_t AskedYear = 0;
  inline static bool AskedLimit = false;
};

class LeavesStatusTest : public ::testing::Test {
 protected:
  // Registration has to come before Build, and the container is made global only once it is
  // complete. TearDown removes it so that later tests do not find this codec.
  void SetUp() override {
    auto container = std::make_shared<TKavetContainer>();
    container->RegisterInstance<IAbsPaidPrior>(std::make_shared<TThreePriorYears>());
    container->Build();
    TKavetDI::SetContainer(container);
  }
  void TearDown() override { TKavetDI::Clear(); }
};

// Slots up to 63 hold prior years and the current one. With a count of 3 only the last three are
// taken, dated back from 2024: 61 is 2022, 62 is 2023, 63 is 2024. They are taken even without a
// sum id, as slot 62 shows. From slot 64 on an entry needs a nonzero AbsSumId and gets this year.
// Slots 1 to 60 are left out although they have available days.
TEST_F(LeavesStatusTest, PriorYearSlotsThenLaterSumsWithThisYear) {
  TScopedTodayClock clock(rtl::EncodeDate(2024, 5, 20));
  TAbsentYearStatusArray block{};
  for (size_t i = 0; i < block.size(); ++i) {
    block[i].AbsSumNo = static_cast<int32_t>(i + 1);  // slot number
    block[i].AvDays = 20;
  }
  block[60].AbsSumId = 11;  // slot 61
  block[62].AbsSumId = 13;  // slot 63
  block[62].DaySum = 4.5;
  block[63].AbsSumId = 0;   // slot 64: no sum, left out
  block[64].AbsSumId = 65;  // slot 65
  block[77].AbsSumId = 78;  // slot 78, the last

  TLeavesStatusList list;
  TGetEmployeeAbsStatusReturnData::CopyLeavesStatus(block, list);
  EXPECT_EQ(TThreePriorYears::AskedYear, 2024);
  EXPECT_TRUE(TThreePriorYears::AskedLimit);
  const struct {
    int slot, year;
  } expected[] = {{61, 2022}, {62, 2023}, {63, 2024}, {65, 2024}, {78, 2024}};
  ASSERT_EQ(list.size(), std::size(expected));
  for (size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i]->AbsSumNo, expected[i].slot) << i;
    EXPECT_EQ(list[i]->Year, expected[i].year) << i;
  }
  // Place 2 is slot 63. Its daySum of 4.5 is copied from the block and not worked out from the 20
  // available days.
  EXPECT_EQ(TRestJson::ObjectToJsonString(*list[2]),
            R"({"absSumId":13,"absSumNo":63,"year":2024,"avDays":20,"usedDays":0,)"
            R"("paidDays":0,"daySum":4.5})");
}

// Stands outside the fixture, whose SetUp would install a codec. The block is empty, so the error
// shows that the codec is resolved whatever the slots hold.
TEST(LeavesStatus, AMissingCodecRaisesTheResolversError) {
  TKavetDI::Clear();
  TAbsentYearStatusArray block{};
  TLeavesStatusList list;
  EXPECT_ANY_THROW(TGetEmployeeAbsStatusReturnData::CopyLeavesStatus(block, list));
}

}  // namespace
}  // namespace kavet
