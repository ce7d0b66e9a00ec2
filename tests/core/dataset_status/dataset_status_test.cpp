// Saving and restoring the browse state around a filtered walk.

#include <gtest/gtest.h>

#include "core/dataset_status/dataset_status.h"

namespace kavet {
namespace {

// A template, because the tests fill both a TClientDataSet and a TMemTable. Days differs in each
// row and so identifies it: 1, 2 and 4 belong to EMPIDX 7, and 3 to EMPIDX 8.
template <typename DataSet>
void MakeDays(DataSet& ds) {
  ds.FieldDefs().Add("EMPIDX", dataset::ftInteger);
  ds.FieldDefs().Add("EMPABSIDX", dataset::ftInteger);
  ds.FieldDefs().Add("Days", dataset::ftFloat);
  ds.CreateDataSet();
  ds.AppendRecord({7, 1, 1.0});
  ds.AppendRecord({7, 2, 2.0});
  ds.AppendRecord({8, 1, 3.0});
  ds.AppendRecord({7, 1, 4.0});
}

TEST(DataSetStatusTest, RestoresIndexFilterAndPositionOfAClientDataset) {
  dataset::TClientDataSet ds;
  MakeDays(ds);
  ds.SetIndexFieldNames("Days:D");
  ds.SetFilter("EMPIDX=7");
  ds.SetFiltered(true);
  ds.SetRecNo(2);  // the rows read 4, 2, 1
  ASSERT_EQ(ds.FieldByName("Days").AsFloat(), 2.0);

  TDataSetStatus status;
  status.Save(ds);
  EXPECT_EQ(status.IndexFieldNames, "Days:D");
  EXPECT_EQ(status.IndexName, "");
  EXPECT_EQ(status.Filter, "EMPIDX=7");
  // Save also disables the controls, so each Save needs its Restore to enable them again.
  EXPECT_TRUE(ds.ControlsDisabled());

  // What a caller does in between: filter for one absence and walk it.
  ds.SetIndexFieldNames("");
  ds.SetFilter("EMPIDX=7 AND EMPABSIDX=1");
  double sum = 0;
  for (ds.First(); !ds.Eof(); ds.Next()) sum += ds.FieldByName("Days").AsFloat();
  // Two rows match both conditions, with Days 1.0 and 4.0.
  EXPECT_EQ(sum, 5.0);

  status.Restore(ds);
  EXPECT_EQ(ds.IndexFieldNames(), "Days:D");
  EXPECT_EQ(ds.Filter(), "EMPIDX=7");
  // The walk ended behind the last row, so standing on 2.0 again shows that the position came back
  // along with index and filter.
  EXPECT_EQ(ds.FieldByName("Days").AsFloat(), 2.0);
  EXPECT_TRUE(status.Bookmark.empty());
  EXPECT_FALSE(ds.ControlsDisabled());
}

TEST(DataSetStatusTest, KeepsTheIndexNameOnlyWithoutIndexFieldNames) {
  dataset::TClientDataSet ds;
  MakeDays(ds);
  ds.SetIndexName("ByDay");
  TDataSetStatus status;
  status.Save(ds);
  EXPECT_EQ(status.IndexName, "ByDay");
  // Sorting by fields takes the place of the named index, which Restore must bring back while
  // clearing the field names.
  ds.SetIndexFieldNames("Days");
  status.Restore(ds);
  EXPECT_EQ(ds.IndexName(), "ByDay");
  EXPECT_EQ(ds.IndexFieldNames(), "");
}

TEST(DataSetStatusTest, OtherDatasetsKeepTheirIndexAndAGoneRowIsSkipped) {
  dataset::TMemTable ds;  // not a client dataset: the index is not kept
  MakeDays(ds);
  ds.SetIndexFieldNames("Days:D");
  // In descending order the last row is the one with Days 1.0, and Save remembers that position.
  ds.Last();
  TDataSetStatus status;
  status.Save(ds);
  EXPECT_EQ(status.IndexFieldNames, "");
  ds.SetIndexFieldNames("EMPABSIDX");
  ds.Locate("Days", dataset::Variant(1.0));
  // The saved position now points to a row that is gone. Restore must pass over it without an
  // exception and still enable the controls.
  ds.Delete();  // the saved row
  status.Restore(ds);
  // The index set after Save stays, since none was saved for this kind of dataset.
  EXPECT_EQ(ds.IndexFieldNames(), "EMPABSIDX");
  EXPECT_EQ(ds.RecordCount(), 3);
  EXPECT_FALSE(ds.ControlsDisabled());
}

}  // namespace
}  // namespace kavet
