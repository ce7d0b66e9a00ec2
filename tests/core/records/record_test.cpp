// The record's fields, lookups, copies and keys.

#include <gtest/gtest.h>

#include "core/records/name_list.h"
#include "tests/core/records/test_records.h"

namespace kavet {
namespace {

using testing::TPerson;

// Field indexes follow the order in which TPerson registers its fields, so index 3 is Active, 5 is
// Note and 6 is Unit. The lookup by "NAME" shows that letter case does not matter.
TEST(Record, FieldsByNameAndIndex) {
  TPerson person;
  EXPECT_EQ(person.FieldCount(), 7);
  EXPECT_EQ(person.FieldByName("NAME"), person.Name);
  EXPECT_EQ(person.Fields(0), person.Id);
  EXPECT_EQ(person.FieldNames(3), "Active");
  EXPECT_EQ(person.JSONFieldNames(3), "active");
  EXPECT_EQ(person.GetValueName(person.Score), "Score");
  EXPECT_TRUE(person.IsPrimaryKey(0));
  EXPECT_FALSE(person.IsPersisted(5));
  EXPECT_TRUE(person.IsReadOnly(6));
  EXPECT_TRUE(person.IsNew());
  // This link from value to record is what lets a value's own error say "TPerson.Id" further down.
  EXPECT_EQ(person.Name->Parent(), &person);
  try {
    person.FieldByName("Missing");
    // Reached only when nothing was thrown. ADD_FAILURE records the failure without leaving the
    // test, so the checks below still run.
    ADD_FAILURE() << "no error";
  } catch (const ERecordClassesException& e) {
    EXPECT_EQ(e.Message(), "TPerson: Invalid field name \"Missing\"");
  }
  try {
    // With seven fields the last index is 6, which makes 7 the first invalid one.
    person.Fields(7);
    ADD_FAILURE() << "no error";
  } catch (const ERecordClassesException& e) {
    EXPECT_EQ(e.Message(), "TPerson: Invalid index 7");
  }
  // A null field read names its record and field.
  try {
    person.Id->GetValue();
    ADD_FAILURE() << "no error";
  } catch (const TValueClassException& e) {
    EXPECT_EQ(e.Message(), "TPerson.Id: Value not set for object of type \"System.integer\"");
  }
}

TEST(Record, JsonNamesLowerTheFirstLetterOnly) {
  TRecordBase record;
  record.AddField("EmpId", std::make_unique<TIntValue>(false));
  // The first letter takes two bytes in UTF-8, so it must be lowered as one character, not as a
  // byte. The closing X keeps its case.
  record.AddField("ИмеX", std::make_unique<TStringValue>());
  record.AddField("x", std::make_unique<TStringValue>());
  EXPECT_EQ(record.GetJSONFieldName(0), "empId");
  EXPECT_EQ(record.GetJSONFieldName(1), "имеX");
  EXPECT_EQ(record.GetJSONFieldName(2), "x");
}

TEST(Record, ChangesKeysAndFieldValues) {
  TPerson person;
  person.Name->SetValue("Ana");
  person.Score->SetValue(2.5);
  EXPECT_EQ(person.ModifiedFields(), "Name,Score");
  EXPECT_EQ(person.GetChangedFieldsCount(), 2);
  person.ResetValuesChanged();
  EXPECT_EQ(person.ModifiedFields(), "");

  person.Id->SetValue(7);
  auto id = person.GetId();
  // Fatal on a mismatch, because the next line reads element 0.
  ASSERT_EQ(id->Count(), 1);
  // Compares pointers: the key collection refers to the record's own value object, not to a copy
  // of it.
  EXPECT_EQ(id->Values(0), person.Id);
  EXPECT_EQ(person.GetIdFieldNames(), "Id");
  EXPECT_EQ(person.GetIdFieldValues().at(0).AsInteger(), 7);
  // The result follows the requested order, not the registered one: Score is at 0 and Name at 1.
  // Quotes and the space after the comma are not part of a name.
  auto values = person.GetFieldValues("Score, \"Name\"");
  ASSERT_EQ(values->Count(), 2);
  EXPECT_EQ(values->Values(1), person.Name);
  // A record without key fields gives null, not an empty collection.
  EXPECT_EQ(TRecordBase().GetId(), nullptr);
}

TEST(Record, AssignCopyAndCompare) {
  TPerson source;
  source.Id->SetValue(3);
  source.Name->SetValue("Ana");
  TPerson target;
  // Set beforehand so that the check after Assign proves the deleted state was reset.
  target.MarkAsDeleted();
  target.Assign(source);
  EXPECT_EQ(target.Name->GetValue(), "Ana");
  EXPECT_FALSE(target.IsDeleted());
  // For records CompareTo returns a bool, true meaning equal. For value collections it returns an
  // ordering number, where equal is 0.
  EXPECT_TRUE(target.CompareTo(source));
  target.Name->SetValue("Bob");
  EXPECT_FALSE(target.CompareTo(source));

  TPerson copy;
  ASSERT_TRUE(source.CopyTo(copy));
  EXPECT_EQ(copy.Name->GetValue(), "Ana");
  EXPECT_TRUE(copy.Name->ValueChanged()) << "changed flags are copied";
  TRecordBase other;
  // A plain TRecordBase is no match for a TPerson, and both calls report that with false instead
  // of throwing.
  EXPECT_FALSE(source.CopyTo(other));
  EXPECT_FALSE(source.CompareTo(other));

  // Moves the record out of its initial state first, so that ClearValues is seen to restore new
  // and not deleted as well as to empty the fields.
  source.MarkAsNotNew();
  source.MarkAsDeleted();
  source.ClearValues();
  EXPECT_FALSE(source.Name->HasValue());
  EXPECT_TRUE(source.IsNew());
  EXPECT_FALSE(source.IsDeleted());
}

TEST(Record, ValueCollectionsOrder) {
  TValueCollectionBase one, two, longer;
  one.AddOwnedValue(std::make_unique<TIntValue>(1, false));
  two.AddOwnedValue(std::make_unique<TIntValue>(2, false));
  // Both zeros are smaller than the 1 in the other collection, so a comparison by value alone
  // would give the opposite order.
  longer.AddOwnedValue(std::make_unique<TIntValue>(0, false));
  longer.AddOwnedValue(std::make_unique<TIntValue>(0, false));
  EXPECT_LT(one.CompareTo(&two), 0);
  EXPECT_GT(two.CompareTo(&one), 0);
  EXPECT_EQ(one.CompareTo(&one), 0);
  EXPECT_LT(one.CompareTo(&longer), 0) << "fewer values order first";
  // Null orders before a collection from either side: 1 when it is the argument, -1 when it comes
  // first.
  EXPECT_EQ(one.CompareTo(nullptr), 1);
  EXPECT_EQ(TValueCollectionBase::Compare(nullptr, &one), -1);
  EXPECT_THROW(one.Values(1), rtl::EListError);
  one.ClearValues();
  EXPECT_EQ(one.Count(), 0);
}

TEST(Record, NameLists) {
  EXPECT_EQ(SplitNameList("Id;Name", ';'), (std::vector<std::string>{"Id", "Name"}));
  EXPECT_EQ(SplitNameList(" A , B ", ','), (std::vector<std::string>{"A", "B"}));
  // A space separates names even when the separator passed is ';'. Only quotes keep it inside a
  // name, as in "First Name" below.
  EXPECT_EQ(SplitNameList("A B", ';'), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(SplitNameList("\"First Name\",Id", ','),
            (std::vector<std::string>{"First Name", "Id"}));
  EXPECT_EQ(SplitNameList("", ';'), std::vector<std::string>{});
}

}  // namespace
}  // namespace kavet
