// Cursor, editing, search, bookmarks and sort order of the in-memory dataset.

#include <gtest/gtest.h>

#include "platform/dataset/dataset.h"

namespace dataset {
namespace {

// Id, Name, Amount with the rows (1,"Ana",2.5) (2,"Boris",null) (3,"vera",7).
void MakePeople(TDataSet& ds) {
  // The last argument makes Id required, which the test of Post relies on.
  ds.FieldDefs().Add("Id", ftInteger, 0, true);
  ds.FieldDefs().Add("Name", ftString, 40);
  ds.FieldDefs().Add("Amount", ftFloat);
  ds.Open();
  ds.AppendRecord({1, "Ana", 2.5});
  ds.AppendRecord({2, "Boris", Variant()});
  ds.AppendRecord({3, "vera", 7.0});
  // Appending leaves the cursor on the new row, so it is moved back for tests that start at row 1.
  ds.First();
}

// Lists the ids in the current order. It moves the cursor and leaves it at the end, so a caller
// that needs its old place must go back there itself.
std::vector<int> Ids(TDataSet& ds) {
  std::vector<int> ids;
  for (ds.First(); !ds.Eof(); ds.Next()) ids.push_back(ds.FieldByName("Id").AsInteger());
  return ids;
}

TEST(DataSetTest, FieldLookupIgnoresCaseAndReportsMissingFields) {
  TMemTable ds;
  MakePeople(ds);
  // Compares addresses: both ways of access must give the same field object, not an equal copy.
  EXPECT_EQ(&ds.FieldByName("NAME"), &ds.Fields(1));
  EXPECT_EQ(ds.FindField("amount"), &ds.Fields(2));
  EXPECT_EQ(ds.FindField("Nope"), nullptr);
  try {
    ds.FieldByName("Nope");
    FAIL();
  } catch (const rtl::EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "Field 'Nope' not found");
  }
  EXPECT_THROW(ds.Fields(3), rtl::EListError);
  EXPECT_EQ(ds.GetFieldNames(), (std::vector<std::string>{"Id", "Name", "Amount"}));
  EXPECT_THROW(ds.FieldDefs().Add("id", ftString), rtl::EDatabaseError);
}

TEST(DataSetTest, CursorWalksLikeTheRuntimeLibrary) {
  TMemTable ds;
  MakePeople(ds);
  EXPECT_TRUE(ds.Bof());
  EXPECT_FALSE(ds.Eof());
  EXPECT_EQ(ds.RecNo(), 1);
  EXPECT_EQ(ds.RecordCount(), 3);
  ds.Next();
  ds.Next();
  EXPECT_EQ(ds.RecNo(), 3);
  // Standing on the last row is not yet Eof; it takes a further Next.
  EXPECT_FALSE(ds.Eof());
  // Next on the last row sets Eof and stays on it.
  ds.Next();
  EXPECT_TRUE(ds.Eof());
  EXPECT_EQ(ds.RecNo(), 3);
  EXPECT_EQ(ds.FieldByName("Name").AsString(), "vera");
  // Eof was reported while on row 3, so Prior goes straight to row 2.
  ds.Prior();
  EXPECT_EQ(ds.RecNo(), 2);
  EXPECT_FALSE(ds.Eof());
  ds.Last();
  EXPECT_TRUE(ds.Eof());
  // MoveBy returns how far it really went. From row 3 just two rows lie before the cursor, so -5
  // gives -2.
  EXPECT_EQ(ds.MoveBy(-5), -2);
  EXPECT_EQ(ds.RecNo(), 1);
  ds.SetRecNo(2);
  EXPECT_EQ(ds.FieldByName("Id").AsInteger(), 2);
  // Record numbers start at 1, so with three rows 4 is out of range.
  EXPECT_THROW(ds.SetRecNo(4), rtl::EDatabaseError);
  EXPECT_EQ(Ids(ds), (std::vector<int>{1, 2, 3}));
}

TEST(DataSetTest, EmptyAndClosedDatasets) {
  TMemTable ds;
  EXPECT_THROW(ds.Open(), rtl::EDatabaseError);  // no fields
  ds.FieldDefs().Add("A", ftInteger);
  // A closed dataset still answers Eof and RecordCount, while moving the cursor raises an error.
  EXPECT_TRUE(ds.Eof());
  EXPECT_EQ(ds.RecordCount(), 0);
  try {
    ds.First();
    FAIL();
  } catch (const rtl::EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "Cannot perform this operation on a closed dataset");
  }
  ds.CreateDataSet();
  EXPECT_TRUE(ds.Eof() && ds.Bof() && ds.IsEmpty());
  EXPECT_EQ(ds.RecNo(), 0);
  // Next on an empty dataset is allowed and its fields read as null, but Delete needs a row.
  ds.Next();
  EXPECT_TRUE(ds.FieldByName("A").IsNull());
  EXPECT_THROW(ds.Delete(), rtl::EDatabaseError);
  ds.AppendRecord({5});
  ds.Close();
  EXPECT_FALSE(ds.Active());
  ds.Open();
  EXPECT_TRUE(ds.IsEmpty());  // closing an in-memory table drops its rows
}

TEST(DataSetTest, EditingStatesPostAndCancel) {
  TMemTable ds;
  MakePeople(ds);
  try {
    ds.FieldByName("Name").SetAsString("x");
    FAIL();
  } catch (const rtl::EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "Dataset not in edit or insert mode");
  }
  ds.Next();
  ds.Edit();
  EXPECT_EQ(ds.State(), dsEdit);
  ds.FieldByName("Name").SetAsString("Bob");
  // Cancel drops the edit buffer, so the stored name comes back.
  ds.Cancel();
  EXPECT_EQ(ds.FieldByName("Name").AsString(), "Boris");
  ds.Edit();
  ds.FieldByName("Name").SetAsString("Bob");
  ds.Next();  // moving posts the pending edit
  EXPECT_EQ(ds.State(), dsBrowse);
  ds.Prior();
  EXPECT_EQ(ds.FieldByName("Name").AsString(), "Bob");

  ds.Append();
  EXPECT_EQ(ds.State(), dsInsert);
  EXPECT_TRUE(ds.FieldByName("Id").IsNull());
  try {
    ds.Post();
    FAIL();
  } catch (const rtl::EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "Field 'Id' must have a value");
  }
  // The failed Post leaves the dataset in insert state with the new row intact, so filling in Id
  // and posting again is enough.
  ds.FieldByName("Id").SetAsInteger(4);
  ds.Post();
  EXPECT_EQ(ds.RecNo(), 4);
  EXPECT_EQ(ds.RecordCount(), 4);

  ds.First();
  ds.Next();
  // The cursor is on Id 2, so the new row takes position 2 and pushes Id 2 to position 3.
  ds.Insert();  // before the current row
  ds.FieldByName("Id").SetAsInteger(9);
  ds.Post();
  EXPECT_EQ(ds.RecNo(), 2);
  EXPECT_EQ(Ids(ds), (std::vector<int>{1, 9, 2, 3, 4}));

  ds.Append();
  ds.Cancel();
  // The cancelled append leaves the five rows listed above.
  EXPECT_EQ(ds.RecordCount(), 5);
}

TEST(DataSetTest, DeleteKeepsTheCursorOnTheFollowingRow) {
  TMemTable ds;
  MakePeople(ds);
  ds.Next();
  ds.Delete();
  EXPECT_EQ(ds.FieldByName("Id").AsInteger(), 3);
  EXPECT_FALSE(ds.Eof());
  ds.Delete();  // the last row: the cursor ends at the new end
  EXPECT_TRUE(ds.Eof());
  EXPECT_EQ(ds.FieldByName("Id").AsInteger(), 1);
  // The usual "delete what matches" loop visits every row once.
  TMemTable all;
  MakePeople(all);
  all.First();
  // Delete already brings up the following row, so Next is called just for a row that is kept;
  // calling it after Delete would skip one. Here 1 is deleted, 2 is kept, and deleting 3 sets Eof
  // with the cursor back on 2.
  while (!all.Eof()) {
    if (all.FieldByName("Id").AsInteger() != 2) {
      all.Delete();
    } else {
      all.Next();
    }
  }
  EXPECT_EQ(Ids(all), (std::vector<int>{2}));
}

TEST(DataSetTest, LocateByOneOrSeveralKeys) {
  TMemTable ds;
  MakePeople(ds);
  struct Case {
    // Field names separated by semicolons, with one entry in values for each name.
    const char* keys;
    TVariantArray values;
    TLocateOptions options;
    int found_id;  // 0 = not found
  } cases[] = {
      {"Id", {2}, 0, 2},
      {"id", {"3"}, 0, 3},  // text converts to the field's type
      {"Name", {"VERA"}, 0, 0},
      {"Name", {"VERA"}, loCaseInsensitive, 3},
      {"Name", {"Bo"}, loPartialKey, 2},
      {"Name", {"bo"}, loPartialKey | loCaseInsensitive, 2},
      {"Id;Name", {1, "Ana"}, 0, 1},
      {"Id; Name", {1, "Boris"}, 0, 0},
      {"Amount", {Variant()}, 0, 2},  // null matches null
      {"Amount", {2.5}, 0, 1},
      {"Amount", {"abc"}, 0, 0},  // a value that does not convert matches nothing
  };
  for (const auto& c : cases) {
    // Starting from the last row shows that the search covers the rows before the cursor too, and
    // gives a known place to stay when nothing is found: Id 3.
    ds.Last();
    bool found = ds.Locate(c.keys, c.values, c.options);
    EXPECT_EQ(found, c.found_id != 0) << c.keys;
    EXPECT_EQ(ds.FieldByName("Id").AsInteger(), c.found_id ? c.found_id : 3) << c.keys;
  }
  // A wrong number of values or an unknown field is an error, unlike a value that cannot be
  // converted, which is simply not found.
  EXPECT_THROW(ds.Locate("Id;Name", TVariantArray{1}), rtl::EDatabaseError);
  EXPECT_THROW(ds.Locate("Missing", Variant(1)), rtl::EDatabaseError);
}

TEST(DataSetTest, BookmarksSurviveReorderingAndDieWithTheirRow) {
  TMemTable ds;
  MakePeople(ds);
  ds.Next();
  TBookmark mark = ds.GetBookmark();
  // The suffix ":D" sorts in descending order.
  ds.SetIndexFieldNames("Id:D");
  EXPECT_EQ(ds.FieldByName("Id").AsInteger(), 2);  // the cursor keeps its row
  EXPECT_EQ(Ids(ds), (std::vector<int>{3, 2, 1}));
  EXPECT_TRUE(ds.BookmarkValid(mark));
  // Ids left the cursor at the end, on Id 1, so the bookmark really has to move it.
  ds.GotoBookmark(mark);
  EXPECT_EQ(ds.FieldByName("Name").AsString(), "Boris");
  ds.Delete();
  EXPECT_FALSE(ds.BookmarkValid(mark));
  EXPECT_THROW(ds.GotoBookmark(mark), rtl::EDatabaseError);
  // Bytes that never came from GetBookmark are reported as invalid and do not raise an error.
  EXPECT_FALSE(ds.BookmarkValid(TBookmark{1, 2, 3}));
}

TEST(DataSetTest, IndexFieldNamesSortAndIndexNameReplacesThem) {
  TMemTable ds;
  MakePeople(ds);
  ds.AppendRecord({0, "ana", Variant()});
  ds.SetIndexFieldNames("Amount");  // nulls first
  // Ids 2 and 0 both have a null Amount and stay in the order they were added; 2.5 and 7 follow.
  EXPECT_EQ(Ids(ds), (std::vector<int>{2, 0, 1, 3}));
  ds.SetIndexFieldNames("Name");  // byte order: upper case first
  EXPECT_EQ(Ids(ds), (std::vector<int>{1, 2, 0, 3}));
  // The suffix ":N" ignores case, so "Ana" and "ana" tie and the descending Id puts 1 before 0.
  ds.SetIndexFieldNames("Name:N;Id:D");
  EXPECT_EQ(Ids(ds), (std::vector<int>{1, 0, 2, 3}));
  ds.AppendRecord({-1, "Aaa", 1.0});  // a posted row takes its sorted place
  EXPECT_EQ(ds.RecNo(), 1);
  // A bad field name must leave the earlier sort order in force, as the next check shows.
  EXPECT_THROW(ds.SetIndexFieldNames("Nope"), rtl::EDatabaseError);
  EXPECT_EQ(ds.IndexFieldNames(), "Name:N;Id:D");
  ds.SetIndexName("ByAmount");
  EXPECT_EQ(ds.IndexFieldNames(), "");
  EXPECT_EQ(ds.IndexName(), "ByAmount");
  EXPECT_EQ(Ids(ds), (std::vector<int>{1, 2, 3, 0, -1}));  // storage order
  // The two settings exclude each other: setting one clears the other.
  ds.SetIndexFieldNames("Id");
  EXPECT_EQ(ds.IndexName(), "");
}

TEST(DataSetTest, ControlsNestAndQueryParametersFollowTheStatement) {
  TClientDataSet ds;
  ds.DisableControls();
  ds.DisableControls();
  // Disabling is counted, so two calls need two matching enables. The surplus enable further down
  // leaves the controls enabled.
  ds.EnableControls();
  EXPECT_TRUE(ds.ControlsDisabled());
  ds.EnableControls();
  ds.EnableControls();
  EXPECT_FALSE(ds.ControlsDisabled());

  TSQLQuery q;
  q.SetSQL("update T set Name=:Name, Note=':no' where Id=:Id and Id2=:id");
  // ":Id" and ":id" are one parameter, and ":no" does not count because it stands inside a quoted
  // string. Parameters keep the order and the spelling of their first use.
  ASSERT_EQ(q.Params().Count(), 2);
  q.ParamByName("NAME").SetAsString("O'Brien");
  // The quote in the name is kept as given, without doubling, and setting text also sets the
  // parameter's type.
  EXPECT_EQ(q.Params().Items(0).AsString(), "O'Brien");
  EXPECT_EQ(q.Params().Items(0).DataType(), ftString);
  EXPECT_EQ(q.Params().Items(1).Name(), "Id");
}

}  // namespace
}  // namespace dataset
