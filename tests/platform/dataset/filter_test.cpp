// Filter expressions and the filter predicate.

#include <gtest/gtest.h>

#include "platform/dataset/dataset.h"

namespace dataset {
namespace {

// Runs filter expressions and a filter predicate against a dataset of four rows and checks which
// rows stay visible. SetUp builds the dataset afresh for each test, so edits made in one test do
// not reach the next. Visible walks the rows the filter lets through and turns them into text,
// which the tests compare with the expected rows.
class FilterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ds.FieldDefs().Add("EMPIDX", ftInteger);
    ds.FieldDefs().Add("EMPABSIDX", ftInteger);
    ds.FieldDefs().Add("Name", ftString, 20);
    ds.FieldDefs().Add("Day", ftDate);
    ds.FieldDefs().Add("Paid", ftBoolean);
    ds.CreateDataSet();
    ds.AppendRecord({7, 1, "a", Variant::FromDateTime(rtl::EncodeDate(2024, 1, 5)), true});
    ds.AppendRecord({7, 2, "b'c", Variant::FromDateTime(rtl::EncodeDate(2024, 2, 5)), false});
    // Name, Day and Paid are null here, which shows how null compares: neither "Paid = False" nor
    // "Day < '2024-02-01'" selects this row.
    ds.AppendRecord({8, 1, Variant(), Variant(), Variant()});
    ds.AppendRecord({7, 1, "d", Variant::FromDateTime(rtl::EncodeDate(2024, 3, 5)), true});
  }

  // RecNo counts visible rows only, so this row 8/1 reads "3:8/1" unfiltered but "1:8/1" under
  // "EMPIDX <> 7". The walk leaves the cursor at the end.
  std::string Visible() {
    std::string out;
    for (ds.First(); !ds.Eof(); ds.Next()) {
      out += std::to_string(ds.RecNo()) + ":" + ds.FieldByName("EMPIDX").AsString() + "/" +
             ds.FieldByName("EMPABSIDX").AsString() + " ";
    }
    return out;
  }

  TClientDataSet ds;
};

TEST_F(FilterTest, ExpressionsSelectRows) {
  struct Case {
    const char* filter;
    const char* visible;
  } cases[] = {
      {"EMPIDX=7 AND EMPABSIDX=1", "1:7/1 2:7/1 "},
      {"empidx = 8 or EMPABSIDX = 2", "1:7/2 2:8/1 "},
      {"NOT (EMPIDX=7)", "1:8/1 "},
      {"EMPIDX <> 7", "1:8/1 "},
      {"Name = 'b''c'", "1:7/2 "},
      {"Name IS NULL", "1:8/1 "},
      {"Name is not null and Name >= 'b'", "1:7/2 2:7/1 "},
      {"Day > '01.02.2024'", "1:7/2 2:7/1 "},
      {"Day < '2024-02-01'", "1:7/1 "},
      {"Paid", "1:7/1 2:7/1 "},
      {"Paid = False", "1:7/2 "},
      {"[EMPABSIDX] >= 2", "1:7/2 "},
      {"EMPIDX = '7' and EMPABSIDX <= 1.5", "1:7/1 2:7/1 "},
      {"", "1:7/1 2:7/2 3:8/1 4:7/1 "},
  };
  for (const auto& c : cases) {
    ds.SetFilter(c.filter);
    ds.SetFiltered(true);
    EXPECT_EQ(Visible(), c.visible) << c.filter;
    EXPECT_EQ(ds.Filter(), c.filter);
    ds.SetFiltered(false);
  }
  EXPECT_EQ(ds.RecordCount(), 4);
}

TEST_F(FilterTest, MalformedExpressionsRaiseAndLeaveTheFilterOff) {
  for (const char* bad : {"EMPIDX=", "EMPIDX=7 AND", "(EMPIDX=7", "Missing=1", "Name='open",
                          "EMPIDX='x'", "Day='yesterday'", "Name", "EMPIDX=7 7", "EMPIDX # 7"}) {
    ds.SetFilter(bad);
    EXPECT_THROW(ds.SetFiltered(true), rtl::EDatabaseError) << bad;
    EXPECT_FALSE(ds.Filtered()) << bad;
    EXPECT_EQ(ds.RecordCount(), 4) << bad;
  }
  // The parentheses balance, so the nesting depth is the only thing left to refuse.
  std::string deep(1000, '(');
  ds.SetFilter(deep + "EMPIDX=7" + std::string(1000, ')'));
  EXPECT_THROW(ds.SetFiltered(true), rtl::EDatabaseError);
}

TEST_F(FilterTest, PredicateAndExpressionBothApplyAndNewRowsAreFiltered) {
  ds.SetFilter("EMPIDX=7");
  ds.SetOnFilterRecord([](TDataSet& d) { return d.FieldByName("Name").AsString() != "d"; });
  ds.SetFiltered(true);
  EXPECT_EQ(Visible(), "1:7/1 2:7/2 ");
  ds.AppendRecord({9, 9, "z"});
  EXPECT_EQ(ds.RecordCount(), 2);  // posted, but hidden by the filter
  // The last visible row is 7/2. Changing its EMPIDX to 8 takes it out of the filter as soon as it
  // is posted.
  ds.Last();
  ds.Edit();
  ds.FieldByName("EMPIDX").SetAsInteger(8);
  ds.Post();
  EXPECT_EQ(Visible(), "1:7/1 ");
  ds.SetFiltered(false);
  // Four rows from SetUp and the appended one: hidden rows are still stored.
  EXPECT_EQ(ds.RecordCount(), 5);
}

TEST_F(FilterTest, ChangingTheFilterWhileFilteredGoesToTheFirstRow) {
  ds.SetFiltered(true);
  ds.Last();
  ds.SetFilter("EMPABSIDX=1");
  EXPECT_EQ(ds.RecNo(), 1);
  // Rows 7/1, 8/1 and 7/1 match; only 7/2 is hidden.
  EXPECT_EQ(ds.RecordCount(), 3);
  EXPECT_TRUE(ds.Locate("EMPIDX", Variant(8)));
  EXPECT_FALSE(ds.Locate("EMPABSIDX", Variant(2)));  // hidden rows are not found
}

}  // namespace
}  // namespace dataset
