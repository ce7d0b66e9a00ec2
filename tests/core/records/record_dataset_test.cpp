// Records and collections to and from dataset rows.

#include <gtest/gtest.h>

#include "core/records/record_db_helper.h"
#include "core/values/object_value.h"
#include "tests/core/records/test_records.h"

namespace kavet {
namespace {

using dataset::TMemTable;
using dataset::Variant;
using testing::StoredPerson;
using testing::TPerson;
using testing::TPersonCollection;

// A table with the named columns, opened and empty.
template <typename T = TMemTable>
std::unique_ptr<T> Table(std::initializer_list<std::pair<const char*, dataset::TFieldType>> columns,
                         int size = 0) {
  auto table = std::make_unique<T>();
  for (const auto& [name, type] : columns) {
    // Text columns alone get a size, 50 unless the caller names another; for the other types it is
    // 0.
    table->FieldDefs().Add(name, type, type == dataset::ftString ? (size ? size : 50) : 0);
  }
  table->CreateDataSet();
  return table;
}

// Fields A and B in this order, so a table with its columns reversed tells reading by position
// from reading by name.
std::unique_ptr<TRecordBase> TwoFields() {
  auto record = std::make_unique<TRecordBase>();
  record->AddField("A", std::make_unique<TStringValue>());
  record->AddField("B", std::make_unique<TStringValue>());
  return record;
}

TEST(RecordDataSet, ReadsByPositionWhenColumnCountsMatchElseByName) {
  auto swapped = Table({{"B", dataset::ftString}, {"A", dataset::ftString}});
  swapped->AppendRecord({"b", "a"});
  swapped->First();
  auto owned = TwoFields();
  TRecordBase& record = *owned;
  // Two fields meet two columns, so they are paired by position without a look at the names, and A
  // receives "b". The second call asks for names explicitly.
  ASSERT_TRUE(record.LoadFromDataSet(*swapped));
  EXPECT_EQ(record.Fields(0)->GetAsString(), "b") << "A read from the first column";
  ASSERT_TRUE(record.LoadFromDataSet(*swapped, true));
  EXPECT_EQ(record.Fields(0)->GetAsString(), "a") << "matched by name";

  auto wider =
      Table({{"B", dataset::ftString}, {"A", dataset::ftString}, {"C", dataset::ftString}});
  wider->AppendRecord({"b", "a", "c"});
  wider->First();
  // Three columns no longer match two fields, so names are used although they were not asked for.
  // By position A would get "b".
  ASSERT_TRUE(record.LoadFromDataSet(*wider));
  EXPECT_EQ(record.Fields(0)->GetAsString(), "a");
  EXPECT_EQ(record.Fields(1)->GetAsString(), "b");
  // A loaded record counts as stored and unchanged, so saving it at once would write nothing.
  EXPECT_FALSE(record.IsNew());
  EXPECT_EQ(record.GetChangedFieldsCount(), 0);
}

TEST(RecordDataSet, AtTheEndOnlyAClientDataSetStillReads) {
  auto table = Table({{"A", dataset::ftString}, {"B", dataset::ftString}});
  auto client =
      Table<dataset::TClientDataSet>({{"A", dataset::ftString}, {"B", dataset::ftString}});
  for (auto* ds : {static_cast<dataset::TDataSet*>(table.get()),
                   static_cast<dataset::TDataSet*>(client.get())}) {
    ds->AppendRecord({"a", "b"});
    ds->First();
    // Stepping past the single row puts both datasets at their end.
    ds->Next();
    ASSERT_TRUE(ds->Eof());
  }
  auto owned = TwoFields();
  TRecordBase& record = *owned;
  // The plain dataset yields nothing there and the record stays new. The client dataset still
  // gives the values of the row it stands on.
  EXPECT_FALSE(record.LoadFromDataSet(*table));
  EXPECT_TRUE(record.IsNew());
  EXPECT_TRUE(record.LoadFromDataSet(*client));
  EXPECT_EQ(record.Fields(0)->GetAsString(), "a");
  auto empty = Table<dataset::TClientDataSet>({{"A", dataset::ftString}});
  // Without a row even a client dataset has nothing to read.
  EXPECT_FALSE(record.LoadFromDataSet(*empty));
}

TEST(RecordDataSet, FieldTypeAndValueKindPairs) {
  // The column size belongs to the case because it decides whether text can be a boolean: one
  // character is read as a flag, so "T" is True and "N" is False, while the same "T" in a column
  // of size 5 is refused.
  struct Case {
    dataset::TFieldType type;
    int size;
    Variant stored;
    TValueKind kind;
    std::string shown;  // "!" : incompatible
  };
  // Numbers become True when they are not zero, even 0.5, and 2.7 is rounded to 3, not cut to 2.
  // Integer columns do not fill Int64 or Byte values, and a number held as text is not parsed.
  const Case cases[] = {
      {dataset::ftString, 1, "T", vkBoolean, "True"},
      {dataset::ftString, 1, "N", vkBoolean, "False"},
      {dataset::ftInteger, 0, 2, vkBoolean, "True"},
      {dataset::ftInteger, 0, 0, vkBoolean, "False"},
      {dataset::ftFloat, 0, 0.5, vkBoolean, "True"},
      {dataset::ftBoolean, 0, true, vkBoolean, "True"},
      {dataset::ftFloat, 0, 2.7, vkInteger, "3"},
      {dataset::ftSmallint, 0, 12, vkInteger, "12"},
      {dataset::ftCurrency, 0, 1.25, vkFloat, "1.25"},
      {dataset::ftWideString, 20, "Иван", vkString, "Иван"},
      {dataset::ftInteger, 0, Variant(), vkInteger, ""},
      {dataset::ftString, 5, "T", vkBoolean, "!"},
      {dataset::ftInteger, 0, 5, vkInt64, "!"},
      {dataset::ftInteger, 0, 5, vkByte, "!"},
      {dataset::ftString, 10, "5", vkInteger, "!"},
      {dataset::ftFloat, 0, 1.5, vkDateTime, "!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(dataset::FieldTypeName(c.type)) + " to " +
                 TValueBase::GetValueKindName(c.kind));
    TMemTable table;
    table.FieldDefs().Add("F", c.type, c.size);
    table.CreateDataSet();
    table.AppendRecord({c.stored});
    auto value = TValueFactory::CreateObject(c.kind);
    // The value starts with content, so the null case proves that reading a null clears it instead
    // of leaving the old value.
    value->SetAsString("1");
    if (c.shown == "!") {
      try {
        TRecordDBHelper::GetValueFromField(table.Fields(0), *value);
        ADD_FAILURE() << "no error";
      } catch (const ERecordClassesException& e) {
        // The message names the value's class and the column, which is what locates a wrong
        // mapping in a wide table.
        EXPECT_EQ(e.Message(),
                  value->ClassName() + ".GetValueFromField(): incompatible type for field \"F\"");
      }
    } else {
      TRecordDBHelper::GetValueFromField(table.Fields(0), *value);
      EXPECT_EQ(value->GetAsString(), c.shown);
    }
  }
  try {
    // A blob has no matching value kind at all, so it fails before a value is involved.
    TRecordDBHelper::GetValueKind(dataset::ftBlob, "F");
    ADD_FAILURE() << "no error";
  } catch (const ERecordClassesException& e) {
    EXPECT_EQ(e.Message(), "GetValueKind(): invalid field type");
  }
}

TEST(RecordDataSet, ValuesToFields) {
  auto table = Table({{"I", dataset::ftInteger},
                      {"S", dataset::ftString},
                      {"B", dataset::ftBoolean},
                      {"N", dataset::ftFloat}});
  // Fields can be written while a row is being added or edited; Post below then stores it.
  table->Append();
  // A boolean takes the form of its column: 1 in an integer column, "F" in a text column, and a
  // real boolean in the third.
  TRecordDBHelper::SetValueToField(table->FieldByName("I"), TBoolValue(true, false));
  TRecordDBHelper::SetValueToField(table->FieldByName("S"), TBoolValue(false, false));
  TRecordDBHelper::SetValueToField(table->FieldByName("B"), TBoolValue(true, false));
  TRecordDBHelper::SetValueToField(table->FieldByName("N"), TFloatValue(2.5, false));
  table->Post();
  EXPECT_EQ(table->FieldByName("I").AsInteger(), 1);
  EXPECT_EQ(table->FieldByName("S").AsString(), "F");
  EXPECT_TRUE(table->FieldByName("B").AsBoolean());
  table->Edit();
  // This constructor call makes a float without a value, and writing it sets the column to null,
  // replacing the 2.5.
  TRecordDBHelper::SetValueToField(table->FieldByName("N"), TFloatValue(false));
  EXPECT_TRUE(table->FieldByName("N").IsNull());
  try {
    // Int64 is refused for an integer column even though 1 would fit, because the kind decides and
    // not the amount.
    TRecordDBHelper::SetValueToField(table->FieldByName("I"), TInt64Value(int64_t{1}, false));
    ADD_FAILURE() << "no error";
  } catch (const ERecordClassesException& e) {
    EXPECT_EQ(e.Message(), "SetValueToField(): unsupported type for field \"System.Int64\"");
  }
  // The exception left the row in edit mode, so the edit is given up before the test moves on.
  table->Cancel();

  // A null value in a client dataset leaves an empty text, not a null.
  auto client = Table<dataset::TClientDataSet>({{"S", dataset::ftString}});
  client->Append();
  TRecordDBHelper::SetValueToField(client->FieldByName("S"), TStringValue());
  EXPECT_FALSE(client->FieldByName("S").IsNull());
  EXPECT_EQ(client->FieldByName("S").AsString(), "");
}

// Six columns against the seven fields of TPerson: Note has none, so the counts differ. Rows 2 and
// 3 hold nulls to cover missing values.
std::unique_ptr<TMemTable> PeopleTable() {
  auto table = Table({{"Id", dataset::ftInteger},
                      {"Name", dataset::ftString},
                      {"Born", dataset::ftDate},
                      {"Active", dataset::ftBoolean},
                      {"Score", dataset::ftFloat},
                      {"Unit", dataset::ftString}});
  table->AppendRecord({1, "Ana", Variant::FromDateTime(45000), true, 1.5, "U1"});
  table->AppendRecord({2, "Bo", Variant(), false, Variant(), "U2"});
  table->AppendRecord({3, "Cy", Variant(), Variant(), 3.0, "U3"});
  return table;
}

TEST(RecordDataSet, SavesNewAndChangedRecords) {
  auto table = PeopleTable();
  TPerson fresh;
  fresh.Id->SetValue(4);
  fresh.Name->SetValue("Di");
  fresh.Unit->SetValue("not written");
  // The record is new, so a row is added without looking for an existing one.
  fresh.SaveToDataSet(*table);
  ASSERT_EQ(table->RecordCount(), 4);
  ASSERT_TRUE(table->Locate("Id", Variant(4)));
  EXPECT_EQ(table->FieldByName("Name").AsString(), "Di");
  EXPECT_TRUE(table->FieldByName("Unit").IsNull()) << "read-only fields are not written";

  auto stored = StoredPerson(2, "Bo");
  stored->Score->SetValue(9.5);
  // A stored record is found by its key and its changed field is written; the row count stays at
  // 4, so nothing was appended.
  stored->SaveToDataSet(*table);
  ASSERT_TRUE(table->Locate("Id", Variant(2)));
  EXPECT_EQ(table->FieldByName("Score").AsFloat(), 9.5);
  EXPECT_EQ(table->FieldByName("Name").AsString(), "Bo");
  EXPECT_EQ(table->RecordCount(), 4);

  // A changed record whose row is gone is an error, not a silent skip.
  auto missing = StoredPerson(99, "Zed");
  // The assignment makes the record changed. Without it the missing row would go unnoticed, as the
  // unchanged record further down shows.
  missing->Name->SetValue("Zoe");
  try {
    missing->SaveToDataSet(*table);
    ADD_FAILURE() << "no error";
  } catch (const ERecordClassesException& e) {
    EXPECT_EQ(e.Message(), "TPerson.SaveToDataSet: the record's row was not found in the dataset!");
  }
  StoredPerson(99, "Zed")->SaveToDataSet(*table);  // unchanged: nothing to write

  // A write that fails leaves no half-written row behind.
  TRecordBase odd;
  // The key can be written but no column takes an Int64, so the save fails after the new row was
  // begun. The row has to be cancelled: the dataset is back in browse state and still has 4 rows.
  odd.AddField("Id", std::make_unique<TIntValue>(5, false), rfKey);
  odd.AddField("Name", std::make_unique<TInt64Value>(int64_t{1}, false));
  EXPECT_THROW(odd.SaveToDataSet(*table), ERecordClassesException);
  EXPECT_EQ(table->State(), dataset::dsBrowse);
  EXPECT_EQ(table->RecordCount(), 4);

  // The row is located by the record's key; the record itself need not have been read from this
  // dataset.
  StoredPerson(3, "Cy")->DeleteFromDataSet(*table);
  EXPECT_EQ(table->RecordCount(), 3);
  EXPECT_FALSE(table->Locate("Id", Variant(3)));
}

TEST(RecordDataSet, ParametersFromARecord) {
  dataset::TParams params;
  // Note has no parameter here, and a record that never set it must still be accepted.
  for (const char* name : {"Id", "Name", "Born", "Active", "Score", "Unit"}) {
    params.CreateParam(dataset::ftUnknown, name);
  }
  TPerson fresh;
  fresh.Id->SetValue(5);
  fresh.Name->SetValue("Ana");
  TRecordDBHelper::SaveRecordToParams(params, fresh);
  // The key of a new record stays null although it was set to 5; a statement that needs it must be
  // given it separately.
  EXPECT_TRUE(params.ParamByName("Id").IsNull()) << "the key of a new record is not sent";
  EXPECT_EQ(params.ParamByName("Name").AsString(), "Ana");
  // A field without a value leaves its parameter null.
  EXPECT_TRUE(params.ParamByName("Born").IsNull());

  dataset::TParams stored_params;
  stored_params.CreateParam(dataset::ftUnknown, "Id");
  stored_params.CreateParam(dataset::ftUnknown, "Score");
  auto stored = StoredPerson(6, "Bo");
  // Score is the single changed field, so of the two parameters it alone receives a value.
  stored->Score->SetValue(1.25);
  TRecordDBHelper::SaveRecordToParams(stored_params,
                                      *stored);  // unchanged fields are not looked up
  EXPECT_TRUE(stored_params.ParamByName("Id").IsNull()) << "an unchanged key is not sent either";
  EXPECT_EQ(stored_params.ParamByName("Score").AsFloat(), 1.25);
}

TEST(RecordDataSet, ClientDataSetOfARecordAndRecordOfADataSet) {
  TPerson person;
  // Columns follow the order of the record's fields. A boolean becomes one-character text, the
  // form that reads back as a flag, and text gets 255 characters.
  auto cds = TRecordDBHelper::CreateDataSet(person);
  EXPECT_EQ(TRecordDBHelper::GetFieldList(*cds), "Id,Name,Born,Active,Score,Note,Unit");
  EXPECT_EQ(cds->FieldByName("Born").DataType(), dataset::ftTimeStamp);
  EXPECT_EQ(cds->FieldByName("Active").DataType(), dataset::ftString);
  EXPECT_EQ(cds->FieldByName("Active").Size(), 1);
  EXPECT_EQ(cds->FieldByName("Name").Size(), 255);

  person.Id->SetValue(1);
  person.Active->SetValue(true);
  person.Born->SetValue(45001.0);
  person.SaveToDataSet(*cds);
  // After saving, the cursor is moved to the row explicitly, so that the load reads it and does
  // not depend on where the save stopped.
  cds->First();
  TPerson back;
  ASSERT_TRUE(back.LoadFromDataSet(*cds, true));
  // True went out as a single character and must come back as True, which proves that writing and
  // reading agree.
  EXPECT_TRUE(back.Active->GetValue());
  EXPECT_EQ(back.Born->GetValue(), 45001.0);

  // The table is a temporary that is gone after this statement, so the new record must hold
  // everything it needs itself.
  auto plain = TRecordDBHelper::CreateRecordFromDataSet(*PeopleTable());
  EXPECT_EQ(plain->FieldCount(), 6);
  EXPECT_EQ(plain->FieldByName("Born")->GetValueKind(), vkDateTime);
  // The names choose columns without regard to case, but order and spelling come from the table:
  // "Id" is first although "name" was asked for first.
  auto named = TRecordDBHelper::CreateRecordFromDataSet(*PeopleTable(), {"name", "ID"});
  ASSERT_EQ(named->FieldCount(), 2);
  EXPECT_EQ(named->FieldNames(0), "Id");

  TRecordBase with_int64;
  // Reading and writing refuse Int64, and so does creating a column for it.
  with_int64.AddField("Big", std::make_unique<TInt64Value>(false));
  try {
    TRecordDBHelper::CreateDataSet(with_int64);
    ADD_FAILURE() << "no error";
  } catch (const ERecordClassesException& e) {
    EXPECT_EQ(e.Message(), "GetFieldType(): invalid value type \"System.Int64\"");
  }
}

// A record holding a related person after its own key, read by position.
class TPersonLink : public TRecordBase {
 public:
  TPersonLink() {
    RegisterField<TIntValue>("LinkId", rfKey, false);
    auto person = std::make_unique<TPerson>();
    // The pointer is taken before ownership moves into the field. It stays usable as long as this
    // record keeps that field, and it must not be deleted here.
    Person = person.get();
    RegisterField<TObjectValue>("Person", rfNotPersisted, std::move(person), "", false);
  }
  std::string ClassName() const override { return "TPersonLink"; }
  TPerson* Person;
};

TEST(RecordDataSet, RelatedRecordsContinueTheRunningPosition) {
  // No column name matches a field, so position alone can fill them. L goes to LinkId, and the
  // related person continues from P1 instead of starting again at the first column.
  auto table = Table({{"L", dataset::ftInteger},
                      {"P1", dataset::ftInteger},
                      {"P2", dataset::ftString},
                      {"P3", dataset::ftDate},
                      {"P4", dataset::ftBoolean},
                      {"P5", dataset::ftFloat},
                      {"P6", dataset::ftString}});
  table->AppendRecord({10, 1, "Ana", Variant(), true, 2.0, "U"});
  table->First();
  TPersonLink link;
  // The second argument keeps reading by position and the third includes related records.
  ASSERT_TRUE(link.LoadFromDataSet(*table, false, true));
  EXPECT_EQ(link.Fields(0)->GetAsString(), "10");
  EXPECT_EQ(link.Person->Name->GetValue(), "Ana");
  // P6 reaches Unit although Note stands before it among the fields, so counting fields alone does
  // not give the column.
  EXPECT_EQ(link.Person->Unit->GetValue(), "U");
  EXPECT_TRUE(link.Fields(1)->HasValue()) << "the related record holds values";
  // The related record is marked as loaded too; otherwise a later save would treat it as new.
  EXPECT_FALSE(link.Person->IsNew());
}

TEST(RecordDataSet, CollectionLoadsEveryRowAndSavesBack) {
  auto table = PeopleTable();
  // Starting on the last row makes it visible that the load goes through all rows and then returns
  // to this one.
  table->Last();
  TPersonCollection people(true);
  int progress = 0;
  // The callback receives the running number of loaded rows, so its last value equals the result,
  // 3.
  const int loaded = people.LoadFromDataSet(
      *table, [&](TRecordCollectionBase&, int count) { progress = count; }, true);
  EXPECT_EQ(loaded, 3);
  EXPECT_EQ(progress, 3);
  // The collection was made sorted, but loading switches that off and the records keep the order
  // of the rows.
  EXPECT_FALSE(people.Sorted());
  EXPECT_EQ(table->FieldByName("Id").AsInteger(), 3) << "the dataset is back where it was";
  EXPECT_EQ(people.Person(0)->Name->GetValue(), "Ana");
  // With the last argument true the rows are added to the records already held, 3 + 3 = 6, even
  // though their keys repeat.
  EXPECT_EQ(people.LoadFromDataSet(*table, nullptr, true, true), 3);
  EXPECT_EQ(people.Count(), 6);

  // Clearing empties the collection in memory; the table keeps its rows and can be loaded afresh.
  people.Clear();
  people.LoadFromDataSet(*table, nullptr, true);
  people.Person(1)->Score->SetValue(7.0);
  // This sets a mark, so the record keeps its place until DeleteMarkedRecords removes it.
  people.DeleteRecord(2);
  people.SaveToDataSet(*table);
  ASSERT_TRUE(table->Locate("Id", Variant(2)));
  EXPECT_EQ(table->FieldByName("Score").AsFloat(), 7.0);
  // Saving accepts the changes, so a second save has nothing to write for this record.
  EXPECT_EQ(people.Person(1)->GetChangedFieldsCount(), 0);
  // Given the dataset, this call leaves both sides without the marked record: two in memory and
  // two rows in the table.
  people.DeleteMarkedRecords(table.get());
  EXPECT_EQ(people.Count(), 2);
  EXPECT_EQ(table->RecordCount(), 2);
  EXPECT_FALSE(table->Locate("Id", Variant(3)));
}

TEST(RecordDataSet, CollectionLoadNeedsARecordClassAndKeepsRowsReadBeforeAnError) {
  class TPlainCollection : public TRecordCollectionBase {
   public:
    std::string ClassName() const override { return "TPlainCollection"; }
    // The plain base record has no fields of its own to fill, so a collection naming it must
    // supply its own creation method. The error names the collection class that lacks one.
    TRecordClass GetRecordClassType() const override { return RecordClassOf<TRecordBase>(); }
  };
  TPlainCollection plain;
  try {
    plain.LoadFromDataSet(*PeopleTable());
    ADD_FAILURE() << "no error";
  } catch (const ERecordClassesException& e) {
    EXPECT_EQ(e.Message(),
              "Method CreateEntityObject() not implemented for class TPlainCollection");
  }

  // Id is a float column so that the table can hold 1e20, which the person's integer key cannot.
  auto table = Table({{"Id", dataset::ftFloat}, {"Name", dataset::ftString}});
  table->AppendRecord({1.0, "Ana"});
  table->AppendRecord({1e20, "Bo"});  // no integer reading
  TPersonCollection people;
  // The first row is converted and kept, and the second raises. The exception type is left open on
  // purpose of the macro; the test fixes the state afterwards.
  EXPECT_ANY_THROW(people.LoadFromDataSet(*table, nullptr, true));
  EXPECT_EQ(people.Count(), 1);
  // Display updates must be switched on again on the error path too, or bound controls would stay
  // frozen after a failed load.
  EXPECT_FALSE(table->ControlsDisabled());
}

}  // namespace
}  // namespace kavet
