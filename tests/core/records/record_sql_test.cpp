// Insert, update and delete statements of records and base entities.

#include <gtest/gtest.h>

#include "tests/core/records/test_records.h"

namespace kavet {
namespace {

using testing::StoredPerson;
using testing::TPerson;

// Checks the SQL text that GetSaveSQL builds from a record's state. The new and deleted flags
// choose between insert, update, delete and no statement, and the changed fields decide which
// columns are written. Without a query the values are written as literals; with one, the insert
// and update statements hold named parameters and the query receives the text and the typed
// values. The later tests cover refused names and keys, value types that cannot be parameters, and
// the columns that TBaseEntity adds by itself.
TEST(RecordSql, StatementsOfNewStoredAndDeletedRecords) {
  struct Case {
    const char* what;
    // Builds the record on demand, because each case needs it twice: once for literals and once
    // for parameters.
    std::function<std::unique_ptr<TPerson>()> make;
    const char* sql;
    const char* sql_with_params;
  };
  const Case cases[] = {
      {"new record, unset key",
       [] {
         auto p = std::make_unique<TPerson>();
         // A key of -1 counts as not set, so Id is left out of the insert; the next case shows
         // that 7 is written.
         p->Id->SetValue(-1);
         p->Name->SetValue("Ana");
         p->Score->SetValue(1.5);
         return p;
       },
       "insert into T (Name,Score) values('Ana',1.5)",
       "insert into T (Name,Score) values(:Name,:Score)"},
      {"new record, key set",
       [] {
         auto p = std::make_unique<TPerson>();
         p->Id->SetValue(7);
         p->Active->SetValue(true);
         return p;
       },
       "insert into T (Id,Active) values(7,'T')", "insert into T (Id,Active) values(:Id,:Active)"},
      {"stored record",
       [] {
         auto p = StoredPerson(7, "x");
         // The quote inside the value is doubled in the literal. With a parameter the value stays
         // out of the text altogether.
         p->Name->SetValue("O'Brien");
         return p;
       },
       "update T set Name='O''Brien' where Id=7", "update T set Name=:Name where Id=:Id"},
      {"stored record, a field set to null",
       [] {
         auto p = StoredPerson(7, "x");
         // Clearing a field counts as a change, so the column is set to null rather than skipped.
         p->Name->Clear();
         return p;
       },
       "update T set Name=null where Id=7", "update T set Name=:Name where Id=:Id"},
      {"stored record marked deleted",
       [] {
         auto p = StoredPerson(7, "x");
         // The deleted flag wins over the changed name. The key is written as a literal in a
         // delete even when a query is passed.
         p->Name->SetValue("changed");
         p->MarkAsDeleted();
         return p;
       },
       "delete from T where Id=7", "delete from T where Id=7"},
      {"stored record, nothing changed", [] { return StoredPerson(7, "x"); }, "", ""},
      {"stored record, only a read-only and a not persisted field changed",
       [] {
         auto p = StoredPerson(7, "x");
         p->Unit->SetValue("u");
         p->Note->SetValue("n");
         return p;
       },
       "", ""},
      {"new record, nothing set", [] { return std::make_unique<TPerson>(); }, "", ""},
      {"new record deleted before it was stored",
       [] {
         auto p = std::make_unique<TPerson>();
         p->Name->SetValue("gone");
         // The record was never stored, so there is no row to delete and no insert either.
         p->MarkAsDeleted();
         return p;
       },
       "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.make()->GetSaveSQL("T"), c.sql);
    dataset::TSQLQuery query;
    EXPECT_EQ(c.make()->GetSaveSQL("T", false, &query), c.sql_with_params);
  }
}

TEST(RecordSql, IncludeNullFieldsWritesEveryPersistedField) {
  auto person = std::make_unique<TPerson>();
  person->Name->SetValue("Ana");
  // Unset fields are written as null. Id is still left out because it has no value, and Note
  // because it is not persisted.
  EXPECT_EQ(person->GetSaveSQL("T", true),
            "insert into T (Name,Born,Active,Score,Unit) values('Ana',null,null,null,null)");
  // Nothing has changed in this record, yet the flag makes it an update of all persisted columns.
  // The key appears in the where clause alone.
  auto stored = StoredPerson(4, "Bo");
  EXPECT_EQ(stored->GetSaveSQL("T", true),
            "update T set Name='Bo',Born=null,Active=null,Score=null,Unit=null where Id=4");
}

TEST(RecordSql, QueryReceivesTheStatementAndTypedParameters) {
  auto person = StoredPerson(7, "x");
  person->Name->SetValue("Ana");
  person->Active->SetValue(false);
  person->Score->Clear();
  person->Score->SetValue(2.5);
  // Born is set last but comes second in the statement: columns follow the order of the fields,
  // not the order of the changes.
  person->Born->SetValue(45000.0);
  dataset::TSQLQuery query;
  const std::string sql = person->GetSaveSQL("T", false, &query);
  EXPECT_EQ(sql, "update T set Name=:Name,Born=:Born,Active=:Active,Score=:Score where Id=:Id");
  EXPECT_EQ(query.SQL(), sql);
  EXPECT_EQ(query.ParamByName("Name").AsString(), "Ana");
  EXPECT_EQ(query.ParamByName("Born").AsDateTime(), 45000.0);
  EXPECT_FALSE(query.ParamByName("Active").AsBoolean());
  // The parameter keeps the Boolean type instead of the letter F that a literal would use.
  EXPECT_EQ(query.ParamByName("Active").DataType(), dataset::ftBoolean);
  EXPECT_EQ(query.ParamByName("Score").AsFloat(), 2.5);
  EXPECT_EQ(query.ParamByName("Id").AsInteger(), 7);

  auto cleared = StoredPerson(8, "x");
  cleared->Name->Clear();
  // The same query is used again, so the new statement and its parameters replace the previous
  // ones. A cleared field must arrive as a null parameter, not as empty text.
  cleared->GetSaveSQL("T", false, &query);
  EXPECT_TRUE(query.ParamByName("Name").IsNull());
}

TEST(RecordSql, UnsafeNamesAndMissingKeysAreRefused) {
  // Names cannot be passed as parameters and go into the statement as plain text, so a table or
  // field name that is not an identifier raises an error. The message starts with the class name
  // of the record.
  struct Case {
    const char* what;
    std::function<std::string()> build;
    const char* message;
  };
  const Case cases[] = {
      {"table name with a statement in it",
       [] {
         auto p = StoredPerson(1, "x");
         // An unchanged stored record gives no statement at all, so a field is changed to make an
         // update necessary.
         p->Name->SetValue("y");
         return p->GetSaveSQL("T; drop table U");
       },
       "TPerson: invalid SQL identifier \"T; drop table U\""},
      {"table name starting with a digit",
       [] {
         auto p = std::make_unique<TPerson>();
         p->Name->SetValue("y");
         return p->GetSaveSQL("1T");
       },
       "TPerson: invalid SQL identifier \"1T\""},
      {"field name from outside",
       [] {
         TRecordBase record;
         record.AddField("Name=1 --", std::make_unique<TStringValue>());
         record.Fields(0)->SetAsString("x");
         return record.GetSaveSQL("T");
       },
       "TRecordBase: invalid SQL identifier \"Name=1 --\""},
      {"update of a record whose key is null",
       [] {
         auto p = StoredPerson(1, "x");
         // The where clause is built from the key. With no key value the row cannot be named, so
         // an exception is raised instead of a statement.
         p->Id->Clear();
         p->Name->SetValue("y");
         return p->GetSaveSQL("T");
       },
       "TPerson.GetUpdateSQL: key field \"Id\" has no value!"},
      {"delete of a record whose key is null",
       [] {
         auto p = StoredPerson(1, "x");
         p->Id->Clear();
         p->MarkAsDeleted();
         return p->GetSaveSQL("T");
       },
       "TPerson.GetDeleteSQL: key field \"Id\" has no value!"},
      {"update of a record without key fields",
       [] {
         TRecordBase record;
         record.AddField("Name", std::make_unique<TStringValue>());
         // Marking the record as not new leads to the update path, where a key is required. As a
         // new record it would be inserted, which works without one.
         record.MarkAsNotNew();
         record.Fields(0)->SetAsString("x");
         return record.GetSaveSQL("T");
       },
       "TRecordBase.GetUpdateSQL: the record has no key fields!"},
      {"delete of a record without key fields",
       [] {
         TRecordBase record;
         record.AddField("Name", std::make_unique<TStringValue>());
         record.MarkAsNotNew();
         record.MarkAsDeleted();
         return record.GetSaveSQL("T");
       },
       "TRecordBase.GetDeleteSQL: the record has no key fields!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.build();
      ADD_FAILURE() << "no error";
    } catch (const ERecordClassesException& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
  auto person = std::make_unique<TPerson>();
  person->Name->SetValue("y");
  // A blank table name raises EArgumentException, not the ERecordClassesException caught in the
  // loop, so it is checked apart from the table.
  try {
    person->GetSaveSQL("");
    ADD_FAILURE() << "no error";
  } catch (const rtl::EArgumentException& e) {
    EXPECT_EQ(e.Message(), "TPerson.GetInsertSQL: TableName may not be blank!");
  }
}

TEST(RecordSql, ValuesThatCannotBeParametersAreRefused) {
  TRecordBase record;
  record.AddField("Big", std::make_unique<TInt64Value>(int64_t{5}, false));
  // The value came in through the constructor, not through a setter, so the field is marked as
  // changed by hand to be included in the statement.
  record.Fields(0)->SetValueChanged(true);
  EXPECT_EQ(record.GetSaveSQL("T"), "insert into T (Big) values(5)");
  dataset::TSQLQuery query;
  try {
    // The same record that worked with a literal fails here: a 64-bit integer has no parameter
    // type in SetParamsToQuery.
    record.GetSaveSQL("T", false, &query);
    ADD_FAILURE() << "no error";
  } catch (const rtl::EArgumentException& e) {
    EXPECT_EQ(e.Message(), "TRecordBase.SetParamsToQuery: unknown value type \"System.Int64\"!");
  }
  TRecordBase bytes;
  bytes.AddField("Flags", std::make_unique<TByteValue>(uint8_t{3}, false));
  bytes.Fields(0)->SetValueChanged(true);
  bytes.GetSaveSQL("T", false, &query);
  // A byte, unlike the 64-bit integer, is accepted and passed on as an integer parameter.
  EXPECT_EQ(query.ParamByName("Flags").AsInteger(), 3);
}

TEST(RecordSql, BaseEntityStatements) {
  TBaseEntity stored;
  stored.Id()->SetValue(7);
  stored.MarkAsNotNew();
  // Resets the change made by setting Id, so that Mu is the one changed field when the update is
  // built.
  stored.ResetValuesChanged();
  stored.Mu()->SetValue("ana");
  // The update adds PreserveTS as false although the test never set it.
  EXPECT_EQ(stored.GetSaveSQL("T"), "update T set Mu='ana',PreserveTS='F' where Id=7");
  dataset::TSQLQuery query;
  EXPECT_EQ(stored.GetSaveSQL("T", false, &query),
            "update T set Mu=:Mu,PreserveTS=:PreserveTS where Id=:Id");
  EXPECT_FALSE(query.ParamByName("PreserveTS").AsBoolean());
  EXPECT_EQ(query.ParamByName("PreserveTS").DataType(), dataset::ftBoolean);

  TBaseEntity fresh;
  fresh.Mu()->SetValue("o'neil");
  // An insert copies the text of Mu into CU as well and has no PreserveTS column.
  EXPECT_EQ(fresh.GetSaveSQL("T"), "insert into T (Mu,CU) values('o''neil','o''neil')");
  EXPECT_EQ(fresh.GetSaveSQL("T", false, &query), "insert into T (Mu,CU) values(:Mu,:CU)");
  EXPECT_EQ(query.ParamByName("CU").AsString(), "o'neil");

  // Passing true renames the key field to Idx, which affects the SQL and the JSON name, while the
  // display name stays Id.
  TBaseEntity indexed(true);
  indexed.Id()->SetValue(3);
  indexed.MarkAsNotNew();
  indexed.MarkAsDeleted();
  EXPECT_EQ(indexed.GetSaveSQL("T"), "delete from T where Idx=3");
  EXPECT_EQ(indexed.FieldNames(0), "Idx");
  EXPECT_EQ(indexed.DisplayFieldNames(0), "Id");
  EXPECT_EQ(indexed.JSONFieldNames(0), "idx");
  EXPECT_EQ(TBaseEntity().FieldNames(0), "Id");
}

}  // namespace
}  // namespace kavet
