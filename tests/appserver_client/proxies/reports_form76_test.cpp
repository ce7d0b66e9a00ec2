// The form-76 sheet: its copy, which owns days of its own, and the reports
// client's answer over loopback, where a server error passes unchanged and
// an answer that cannot be read or copied raises the client's own text.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/json/json_parser.h"
#include "tests/appserver_client/proxies/simulator_client_fixture.h"

namespace kavet {
namespace {

// Derives each value from I, so a lost or swapped value shows up. Day(3) is a work day (3 % 7 is
// below 5) and a holiday, has 3.25, 3.5 and 3.75 hours, absence item 30 and shift 0. Quarters are
// exact in binary, so the hours can be compared with ==.
std::unique_ptr<TForm76Day> Day(int I) {
  auto day = std::make_unique<TForm76Day>();
  day->FIsWorkDay = I % 7 < 5;
  day->FIsHoliday = I == 3;
  day->FDayHours = I + 0.25;
  day->FNightHours = I + 0.5;
  day->FTotalHours = I + 0.75;
  day->FAbsItemIdx = I * 10;
  day->FShiftIdx = I % 3;
  day->FShiftName = "смяна " + std::to_string(I);
  day->FShiftName2 = "shift " + std::to_string(I);
  // A new day starts out empty, so a copy that skipped this flag would keep true and fail SameDay.
  day->FIsEmpty = false;
  return day;
}

// Compares all ten fields that Day sets. A field added to one of the two belongs in the other as
// well, or its copying goes unchecked.
bool SameDay(const TForm76Day& A, const TForm76Day& B) {
  return A.FIsWorkDay == B.FIsWorkDay && A.FIsHoliday == B.FIsHoliday &&
         A.FDayHours == B.FDayHours && A.FNightHours == B.FNightHours &&
         A.FTotalHours == B.FTotalHours && A.FAbsItemIdx == B.FAbsItemIdx &&
         A.FShiftIdx == B.FShiftIdx && A.FShiftName == B.FShiftName &&
         A.FShiftName2 == B.FShiftName2 && A.FIsEmpty == B.FIsEmpty;
}

TEST(Form76Test, ANewDayIsEmptyAndEverythingElseNeutral) {
  const TForm76Day day;
  EXPECT_TRUE(day.FIsEmpty);
  EXPECT_FALSE(day.FIsWorkDay || day.FIsHoliday);
  EXPECT_EQ(day.FDayHours + day.FNightHours + day.FTotalHours, 0.0);
  EXPECT_EQ(day.FAbsItemIdx + day.FShiftIdx, 0);
  EXPECT_TRUE(day.FShiftName.empty() && day.FShiftName2.empty());
}

TEST(Form76Test, CopyOwnsNewDaysAppendedAfterTheOnesItHeld) {
  auto source = std::make_unique<TForm76>();
  source->FEmpIdx = 17;
  source->FIsActive = true;
  source->FProfIdx = 4;
  double value = 1.5;
  // The order of this list decides the values: FTotal gets 1.5 and each later total one more, so
  // FSickLeave, the sixth, gets 6.5 and FStudentLeave, the eleventh, 11.5. Reordering it breaks
  // the expectations below.
  for (double* total : {&source->FTotal, &source->FHomeOffice, &source->FBusinessTrip,
                        &source->FPaidLeave, &source->FAbsAprovedByAdmin, &source->FSickLeave,
                        &source->FMaternity, &source->FNonPaidLeave, &source->FSelfExclusion,
                        &source->FCompensations, &source->FStudentLeave}) {
    *total = value++;
  }
  for (int i = 1; i <= 31; ++i) source->FDays.push_back(Day(i));

  TForm76 copy;
  copy.CopyFrom(*source);
  // This target already holds days 100 and 101, numbers outside 1 to 31, so they stay recognisable
  // in front of the copied ones: 2 + 31 gives the 33 days expected below.
  TForm76 held;
  held.FDays.push_back(Day(100));
  held.FDays.push_back(Day(101));
  held.CopyFrom(*source);

  // The copy survives its source.
  std::vector<std::unique_ptr<TForm76Day>> expected;
  // Built afresh because the source and its days are destroyed before the comparison; a copy that
  // shared them would then point at freed days.
  for (int i = 1; i <= 31; ++i) expected.push_back(Day(i));
  source.reset();

  EXPECT_EQ(copy.FEmpIdx, 17);
  EXPECT_TRUE(copy.FIsActive);
  EXPECT_EQ(copy.FProfIdx, 4);
  EXPECT_EQ(copy.FTotal, 1.5);
  EXPECT_EQ(copy.FStudentLeave, 11.5);
  EXPECT_EQ(copy.FSickLeave, 6.5);
  ASSERT_EQ(copy.FDays.size(), 31u);
  ASSERT_EQ(held.FDays.size(), 33u);
  EXPECT_TRUE(SameDay(*held.FDays[0], *Day(100)));
  EXPECT_TRUE(SameDay(*held.FDays[1], *Day(101)));
  for (int i = 0; i < 31; ++i) {
    EXPECT_TRUE(SameDay(*copy.FDays[i], *expected[i])) << "day " << i + 1;
    EXPECT_TRUE(SameDay(*held.FDays[i + 2], *expected[i])) << "day " << i + 1;
  }
}

class ReportsClientTest : public SimulatorClientTest {
 protected:
  void SetUp() override {
    // An ASSERT in the base SetUp only returns from that function. The wrapper makes this one
    // return too, as hub_ is still null when the connect fails.
    ASSERT_NO_FATAL_FAILURE(SimulatorClientTest::SetUp());
    reports_ = hub_->GetReportsDataSnap();
  }
  void TearDown() override {
    reports_.reset();
    SimulatorClientTest::TearDown();
  }
  // Sets what the server method answers from now on. Slots 0 and 1 carry the two arguments, so the
  // result goes into slot 2. The text "null" stands for a null value, not for a JSON document. The
  // handler keeps its own copy of Json, since it runs after this method has returned.
  void Answer(const std::string& Json) {
    simulator_.SetMethod("TKavetServerMethods.GenerateForm76", [Json](dbx::TServerCall& call) {
      if (Json == "null") {
        call.Out(2).SetNull();
      } else {
        call.Out(2).SetJSONValue(json::Parse(Json));
      }
    });
  }

  std::shared_ptr<IReportsDataSnap> reports_;
};

TEST_F(ReportsClientTest, TheSheetArrivesAsACopyWithItsDays) {
  Answer(R"({"type":"Reports.KavetServer.Form76Classes.TForm76","id":1,"fields":{)"
         R"("FEmpIdx":17,"FIsActive":true,"FDays":[)"
         R"({"type":"Reports.KavetServer.Form76Classes.TForm76Day","id":2,"fields":{)"
         R"("FIsWorkDay":true,"FIsHoliday":false,"FDayHours":8,"FNightHours":0,"FTotalHours":8,)"
         R"("FAbsItemIdx":0,"FShiftIdx":1,"FShiftName":"Дневна","FShiftName2":"Day",)"
         R"("FIsEmpty":false}}],"FProfIdx":3,"FTotal":8,"FHomeOffice":0,"FBusinessTrip":0,)"
         R"("FPaidLeave":0,"FAbsAprovedByAdmin":0,"FSickLeave":0,"FMaternity":0,)"
         R"("FNonPaidLeave":0,"FSelfExclusion":0,"FCompensations":0,"FStudentLeave":0}})");
  // 46357 is 1 December 2026 as a day number; the call log below must show it unchanged as the
  // second argument.
  const std::unique_ptr<TForm76> sheet = reports_->GenerateForm76(17, 46357);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->FEmpIdx, 17);
  EXPECT_EQ(sheet->FProfIdx, 3);
  ASSERT_EQ(sheet->FDays.size(), 1u);
  EXPECT_EQ(sheet->FDays[0]->FShiftName, "Дневна");
  const auto calls = simulator_.CallLog().CallsOf("TKavetServerMethods.GenerateForm76");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].Params[0].GetInt32(), 17);
  EXPECT_EQ(calls[0].Params[1].GetDateTime(), 46357);
}

TEST_F(ReportsClientTest, ServerErrorsPassAndUnreadableAnswersRaiseTheClientsText) {
  appserver_sim::TSimFault fault;
  fault.ErrorText = "Няма лист за месеца";
  // The fault is used up by one call, so the cases below reach the handler that Answer installs.
  fault.Times = 1;
  simulator_.Faults().Set("TKavetServerMethods.GenerateForm76", fault);
  EXPECT_EQ(Raised([&] { reports_->GenerateForm76(17, 46357); }), "Няма лист за месеца");

  const std::string prefix = "Exception in TReportsDataSnap.GenerateForm76:\r";
  struct TCase {
    const char* What;
    const char* Answer;
  };
  // Three answers that arrive without a server error but give no sheet: an object of another
  // class, text in an integer field, and null.
  for (const TCase& c : {
           TCase{"another class", R"({"type":"KavetDSCommon.TArrayWrapper<System.Integer>","id":1,)"
                                  R"("fields":{"FArray":[1]}})"},
           TCase{"a field of the wrong kind",
                 R"({"type":"Reports.KavetServer.Form76Classes.TForm76","id":1,)"
                 R"("fields":{"FEmpIdx":"седемнадесет"}})"},
           TCase{"no object", "null"},
       }) {
    SCOPED_TRACE(c.What);
    Answer(c.Answer);
    std::string class_name;
    const std::string message = Raised([&] { reports_->GenerateForm76(17, 46357); }, &class_name);
    EXPECT_EQ(class_name, "EInvalidOperation");
    // rfind with position 0 can match only at the very start, so this checks that the message
    // begins with the prefix.
    EXPECT_EQ(message.rfind(prefix, 0), 0u) << message;
    EXPECT_GT(message.size(), prefix.size()) << "the reason follows the prefix";
  }
}

}  // namespace
}  // namespace kavet
