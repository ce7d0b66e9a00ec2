/*
 * Checks how absence records pick up their day rows from a second dataset, write changes back to
 * both tables and list their columns. Two small in-memory tables feed the tests, one with absences
 * and one with days. A day belongs to an absence when both the employee and the absence key agree,
 * and a load must hand the days table back with its filter and position unchanged. Further tests
 * cover null keys, loading without days, and whole collections with progress callbacks.
 */
#include "web_model/entities/emp_abs_entity.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/dataset/dataset.h"

namespace kavet {
namespace {

using dataset::TMemTable;

// Both absences belong to employee 5. They differ in APPLYKIND, 1 for absence 10 and 0 for absence
// 11, which the manual postponement checks rely on.
std::unique_ptr<TMemTable> Absences() {
  auto table = std::make_unique<TMemTable>();
  table->FieldDefs().Add("IDX", dataset::ftInteger);
  table->FieldDefs().Add("EMPIDX", dataset::ftInteger);
  table->FieldDefs().Add("FROMDATE", dataset::ftDateTime);
  table->FieldDefs().Add("APPLYKIND", dataset::ftInteger);
  table->CreateDataSet();
  table->AppendRecord({10, 5, rtl::EncodeDate(2024, 7, 1), 1});
  table->AppendRecord({11, 5, rtl::EncodeDate(2024, 8, 1), 0});
  return table;
}

// Rows 1 and 4 are the days of employee 5's absence 10. They are not adjacent, so a load that
// stops at the first non-matching row would lose row 4.
std::unique_ptr<TMemTable> Days() {
  auto table = std::make_unique<TMemTable>();
  table->FieldDefs().Add("IDX", dataset::ftInteger);
  table->FieldDefs().Add("EMPIDX", dataset::ftInteger);
  table->FieldDefs().Add("EMPABSIDX", dataset::ftInteger);
  table->FieldDefs().Add("EMPABSSUMIDX", dataset::ftInteger);
  table->FieldDefs().Add("ACTUALDAYS", dataset::ftFloat);
  table->FieldDefs().Add("PLANNEDDAYS", dataset::ftFloat);
  table->CreateDataSet();
  table->AppendRecord({1, 5, 10, 100, 2.0, 2.0});
  table->AppendRecord({2, 6, 10, 100, 9.0, 9.0});  // another employee's absence 10
  table->AppendRecord({3, 5, 11, 101, 1.0, 1.0});
  table->AppendRecord({4, 5, 10, 102, 3.0, 3.0});
  return table;
}

// The absence must have a day collection; for one loaded without days AbsDaysColl() is null and
// this would dereference it.
std::vector<int> DayIds(const TEmpAbsDbEntity& absence) {
  std::vector<int> ids;
  for (int i = 0; i < absence.AbsDaysColl()->Count(); ++i) {
    ids.push_back(absence.AbsDaysColl()->EmpAbsDays(i)->Idx()->GetValue());
  }
  return ids;
}

TEST(EmpAbsEntity, DaysAreThoseOfItsEmployeeAndAbsenceAndTheDaysFilterIsBack) {
  auto absences = Absences();
  auto days = Days();
  // SetFilter stores the text without turning filtering on. Together with the move to the last
  // row, this gives the load a state to restore that differs from the defaults.
  days->SetFilter("EMPABSSUMIDX=101");  // an old filter, switched off
  days->Last();

  absences->First();
  TEmpAbsDbEntity absence;
  ASSERT_TRUE(absence.LoadFromDataSet(*absences, days.get(), true));
  EXPECT_EQ(absence.Idx()->GetValue(), 10);
  EXPECT_EQ(absence.FromDate()->GetValue(), rtl::EncodeDate(2024, 7, 1));
  EXPECT_EQ(DayIds(absence), (std::vector<int>{1, 4}));
  EXPECT_TRUE(absence.IsManualPostpone());

  EXPECT_EQ(days->Filter(), "EMPABSSUMIDX=101");
  EXPECT_FALSE(days->Filtered());
  // Four rows are visible again, so no filter used during the load is still in force.
  EXPECT_EQ(days->RecordCount(), 4);
  EXPECT_EQ(days->FieldByName("IDX").AsInteger(), 4);  // still on the last row
}

// An absence with null keys, or one without day rows, loads no days and
// raises nothing; days with null keys belong to no absence.
TEST(EmpAbsEntity, NullKeysAndMissingDaysLoadNoDays) {
  auto absences = Absences();
  absences->AppendRecord({dataset::Variant(), dataset::Variant(), rtl::EncodeDate(2024, 9, 1), 0});
  absences->AppendRecord({12, 5, rtl::EncodeDate(2024, 10, 1), 0});
  auto days = Days();
  days->AppendRecord({5, dataset::Variant(), dataset::Variant(), 103, 1.0, 1.0});
  // Record numbers start at 1: after the two standard absences, row 3 has null keys and row 4 is
  // absence 12, which has no days. Day row 5 has null keys as well, and would be picked up for row
  // 3 if null were taken to equal null.
  for (int row : {3, 4}) {
    SCOPED_TRACE(row);
    absences->SetRecNo(row);
    TEmpAbsDbEntity absence;
    ASSERT_NO_THROW(absence.LoadFromDataSet(*absences, days.get(), true));
    EXPECT_EQ(absence.Idx()->HasValue(), row == 4);
    // The collection exists but is empty, unlike after a load that is given no days table, where
    // it is null.
    ASSERT_NE(absence.AbsDaysColl(), nullptr);
    EXPECT_EQ(DayIds(absence), std::vector<int>{});
    EXPECT_FALSE(absence.IsManualPostpone());
  }
}

// ApplyKind is 1 here, so the false result comes from the missing days alone, and IsManualPostpone
// has to cope with a null collection.
TEST(EmpAbsEntity, WithoutDaysThereIsNoManualPostponement) {
  auto absences = Absences();
  absences->First();
  TPortalEmpAbsEntity absence;
  ASSERT_TRUE(absence.LoadFromDataSet(*absences, true));
  EXPECT_EQ(absence.ApplyKind()->GetValue(), 1);
  EXPECT_EQ(absence.AbsDaysColl(), nullptr);
  EXPECT_FALSE(absence.IsManualPostpone());
}

// While loading, the callback receives the number of records read so far, hence 1 and 2. Absence
// 11 must get day 3 and none of absence 10's days.
TEST(EmpAbsEntity, CollectionLoadsEveryAbsenceWithItsDaysAndReportsProgress) {
  auto absences = Absences();
  auto days = Days();
  TEmpAbsDbCollection collection;
  std::vector<int> progress;
  EXPECT_EQ(collection.LoadFromDataSet(
                *absences, days.get(),
                [&](TRecordCollectionBase&, int count) { progress.push_back(count); }, true),
            2);
  EXPECT_EQ(progress, (std::vector<int>{1, 2}));
  EXPECT_EQ(DayIds(*collection.GetEmpAbsRec(1)), (std::vector<int>{3}));
  EXPECT_FALSE(collection.GetEmpAbsRec(1)->IsManualPostpone());  // ApplyKind 0
}

// One change is made at each level: the absence's start date and the actual days of day 1, from
// 2.0 to 4.0. Saving the collection has to write both tables. Its callback receives the zero-based
// index, 0 and 1, not the running count that loading reports.
TEST(EmpAbsEntity, CollectionSavesAbsencesWithTheirDaysAndClearsTheChanges) {
  auto absences = Absences();
  auto days = Days();
  TEmpAbsDbCollection collection;
  collection.LoadFromDataSet(*absences, days.get(), nullptr, true);
  collection.GetEmpAbsRec(0)->FromDate()->SetValue(rtl::EncodeDate(2024, 7, 2));
  collection.GetEmpAbsRec(0)->AbsDaysColl()->EmpAbsDays(0)->ActualDays()->SetValue(4.0);

  std::vector<int> progress;
  collection.SaveToDataSet(*absences, days.get(),
                           [&](TRecordCollectionBase&, int index) { progress.push_back(index); });
  EXPECT_EQ(progress, (std::vector<int>{0, 1}));
  EXPECT_EQ(collection.GetEmpAbsRec(0)->GetChangedFieldsCount(), 0);
  absences->First();
  EXPECT_EQ(absences->FieldByName("FROMDATE").AsDateTime(), rtl::EncodeDate(2024, 7, 2));
  // Looks the day up by key, so the check does not depend on where saving left the cursor.
  ASSERT_TRUE(days->Locate("IDX", 1));
  EXPECT_EQ(days->FieldByName("ACTUALDAYS").AsFloat(), 4.0);
}

// Other code can address fields by index, so a new column in the middle shifts those after it.
// Index 0 must stay the primary key IDX. The expected text ends in a comma because the loop adds
// one after each name.
TEST(EmpAbsEntity, ColumnsInRegistrationOrder) {
  TPortalEmpAbsEntity absence;
  std::string names;
  for (int i = 0; i < absence.FieldCount(); ++i) names += absence.FieldNames(i) + ",";
  EXPECT_EQ(names,
            "IDX,ITEMIDX,EMPIDX,PARAM3,PARAM4,FROMDATE,TODATE,PAYEDTO,ABSDAYSCOUNT,ABSREPLACE,"
            "ABSONDATE,CALCMSR,CALCVALUE,DOCDATE,PRINTABLE,REPLEMPIDX,ABSREASIDX,CALCMSRK,"
            "CALCVALUEK,ABSSTATUS,APPLYKIND,TEMPIDX,PLANNEDIDX,POSTPONEYEAR,CU,MU,NOTES,"
            "REQUESTNO,REQUESTDATE,IsRequestSigned,IsOrderSigned,FromDate2,ToDate2,");
  EXPECT_TRUE(absence.IsReadOnly(absence.IndexOfField("ToDate2")));
  EXPECT_TRUE(absence.IsPrimaryKey(0));
}

}  // namespace
}  // namespace kavet
