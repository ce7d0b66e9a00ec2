// Cursor, sorting, lookups, deletion marks and statements of collections.

#include <gtest/gtest.h>

#include "tests/core/records/test_records.h"

namespace kavet {
namespace {

using testing::StoredPerson;
using testing::TPerson;
using testing::TPersonCollection;

// Values are assigned through the fields, so the record still counts as new and is saved with an
// insert. StoredPerson is used where a record must look as if it was read from the database.
std::unique_ptr<TPerson> NewPerson(int id, const std::string& name) {
  auto person = std::make_unique<TPerson>();
  person->Id->SetValue(id);
  person->Name->SetValue(name);
  return person;
}

// Lists the ids in position order. The cast is unchecked, so the collection passed in must hold
// TPerson records.
std::vector<int> Ids(const TRecordCollectionBase& people) {
  std::vector<int> ids;
  for (int i = 0; i < people.Count(); ++i)
    ids.push_back(static_cast<TPerson*>(people.Records(i))->Id->GetValue());
  return ids;
}

// Lookups take a collection of key values, here a single one. The caller owns it; in Key(3).get()
// the temporary lives until the whole call has finished.
std::unique_ptr<TValueCollectionBase> Key(int id) {
  auto key = std::make_unique<TValueCollectionBase>();
  key->AddOwnedValue(std::make_unique<TIntValue>(id, false));
  return key;
}

TEST(Collection, CursorSkipsRecordsMarkedForDeletion) {
  TPersonCollection people;
  for (int id : {1, 2, 3, 4}) people.AddRecord(NewPerson(id, "p"));
  // Deleting by index or by pointer sets a mark and moves nothing, so the records keep positions 0
  // to 3 and the cursor has to step over the first two.
  people.DeleteRecord(0);
  people.DeleteRecord(people.Records(1));
  people.First();
  EXPECT_EQ(people.CurrentRecord(), people.Records(2));
  EXPECT_TRUE(people.Next());
  EXPECT_EQ(people.CurrentRecord(), people.Records(3));
  // Moving on from the last unmarked record returns false and sets Eof.
  EXPECT_FALSE(people.Next());
  EXPECT_TRUE(people.Eof());
  EXPECT_EQ(people.ActiveRecordCount(), 2);
  EXPECT_EQ(people.DeletedRecordCount(), 2);
  // A position outside the collection is answered with false, not with an exception.
  EXPECT_FALSE(people.DeleteRecord(9));

  // With every record marked, the cursor has nowhere to stand, and a marked record cannot be
  // selected directly either.
  people.MarkForDeletion();
  people.First();
  EXPECT_TRUE(people.Eof());
  EXPECT_FALSE(people.SelectRecord(people.Records(3)));

  TPersonCollection three;
  for (int id : {1, 2, 3}) three.AddRecord(NewPerson(id, "p"));
  three.First();
  EXPECT_TRUE(three.Next());
  EXPECT_TRUE(three.Next());
  // The failed step leaves the cursor on the last record, position 2, not past it.
  EXPECT_FALSE(three.Next());
  EXPECT_EQ(three.CurrentRecordNo(), 2);
  EXPECT_TRUE(three.SelectRecord(three.Records(1)));
  EXPECT_EQ(three.CurrentRecord(), three.Records(1));
  EXPECT_EQ(three.GetRecordIndex(three.Records(2)), 2);

  TPersonCollection empty;
  empty.First();
  EXPECT_TRUE(empty.Eof());
  // An empty collection answers with null, both for the cursor and for a position it does not
  // have.
  EXPECT_EQ(empty.CurrentRecord(), nullptr);
  EXPECT_EQ(empty.Records(0), nullptr);
}

TEST(Collection, SortedCollectionsStaySortedByKey) {
  TPersonCollection people(true);
  people.AddRecord(NewPerson(5, "e"));
  people.AddRecord(NewPerson(1, "a"));
  // The record goes to the end, position 2, and sorting then moves it to position 1. In a sorted
  // collection the returned position must not be used to find the record again.
  EXPECT_EQ(people.AddRecord(NewPerson(3, "c")), 2) << "the position it was appended at";
  EXPECT_EQ(Ids(people), (std::vector<int>{1, 3, 5}));

  int index = 42;
  // The sorted search halves the range. Over 1, 3, 5 it probes position 1 first and hits at once.
  EXPECT_EQ(people.FindById(Key(3).get(), index), people.Records(1));
  EXPECT_EQ(index, 1);
  // Key 2 probes position 1 (id 3), then position 0 (id 1), and gives up there. Key 9 probes
  // positions 1 and 2 and ends on 2. After a miss the index is where the search stopped, so the
  // null result must be checked first.
  EXPECT_EQ(people.FindById(Key(2).get(), index), nullptr);
  EXPECT_EQ(index, 0) << "the last middle probed";
  EXPECT_EQ(people.FindById(Key(9).get(), index), nullptr);
  EXPECT_EQ(index, 2);

  TPersonCollection unsorted;
  for (int id : {4, 2}) unsorted.AddRecord(NewPerson(id, "x"));
  // The odd starting value shows whether the index was written: an unsorted search sets it on a
  // hit and leaves it alone on a miss.
  index = 42;
  EXPECT_EQ(unsorted.FindById(Key(2).get(), index), unsorted.Records(1));
  EXPECT_EQ(index, 1);
  index = 42;
  EXPECT_EQ(unsorted.FindById(Key(7).get(), index), nullptr);
  EXPECT_EQ(index, 42);
  // In a sorted but empty collection nothing is probed, and the index comes back as -1.
  TPersonCollection none(true);
  EXPECT_EQ(none.FindById(Key(1).get(), index), nullptr);
  EXPECT_EQ(index, -1);

  // Turning sorting on reorders the existing records at once. From then on a requested insert
  // position gives way to the key order: 3 asked for position 0 and ends between 2 and 4.
  unsorted.SetSorted(true);
  EXPECT_EQ(Ids(unsorted), (std::vector<int>{2, 4}));
  unsorted.InsertRecord(0, NewPerson(3, "x"));
  EXPECT_EQ(Ids(unsorted), (std::vector<int>{2, 3, 4}));
  // Turning sorting off keeps the present order, and insert positions are obeyed again.
  unsorted.SetSorted(false);
  unsorted.InsertRecord(0, NewPerson(9, "x"));
  EXPECT_EQ(Ids(unsorted), (std::vector<int>{9, 2, 3, 4}));
}

TEST(Collection, SortByFieldNamesOrdersEveryCount) {
  // Shell sort gaps differ with the count; check a range of sizes and orders.
  for (int count = 0; count <= 17; ++count) {
    TPersonCollection people(false);
    for (int i = 0; i < count; ++i) {
      // Multiplying by 7 scatters the letters: with five records they come as a, c, e, b, d. For 7
      // all are equal and for 14 two letters alternate, which covers ties. A count of 0 never
      // reaches the modulo.
      auto person = NewPerson(i, std::string(1, static_cast<char>('a' + (i * 7) % count)));
      // Three scores repeat over the records (0, 2, 1, 0 and so on), so the second sort field has
      // to decide within each group.
      person->Score->SetValue(static_cast<double>((i * 5) % 3));
      people.AddRecord(std::move(person));
    }
    people.Sort("Score,Name");
    // Ordering by named fields is a single act and does not switch on key sorting.
    EXPECT_FALSE(people.Sorted());
    // Checking neighbours is enough, as the order is transitive. Equal pairs pass in either order,
    // so a stable sort is not demanded.
    for (int i = 1; i < count; ++i) {
      auto* previous = static_cast<TPerson*>(people.Records(i - 1));
      auto* current = static_cast<TPerson*>(people.Records(i));
      const bool ordered = previous->Score->GetValue() < current->Score->GetValue() ||
                           (previous->Score->GetValue() == current->Score->GetValue() &&
                            previous->Name->CompareTo(*current->Name) <= 0);
      EXPECT_TRUE(ordered) << "count " << count << " at " << i;
    }
  }
}

TEST(Collection, FindRecordBySameValues) {
  TPersonCollection people;
  people.AddRecord(NewPerson(1, "Ana"));
  people.AddRecord(NewPerson(2, "ana"));
  TValueCollectionBase wanted;
  // Values are matched to the field names by position: the first goes with Name, the second with
  // Id.
  wanted.AddOwnedValue(std::make_unique<TStringValue>("ana"));
  wanted.AddOwnedValue(std::make_unique<TIntValue>(2, false));
  EXPECT_EQ(people.FindRecord("Name;Id", wanted), people.Records(1));
  TValueCollectionBase other;
  other.AddOwnedValue(std::make_unique<TStringValue>("Bo"));
  EXPECT_EQ(people.FindRecord("Name", other), nullptr);
  // An empty list of names compares nothing, so the first record matches whatever values are
  // given.
  EXPECT_EQ(people.FindRecord("", other), people.Records(0));
  // An unknown field name raises; null is kept for "no such record".
  EXPECT_THROW(people.FindRecord("Missing", other), ERecordClassesException);
}

TEST(Collection, DeleteMarkedRecordsRemovesOnlyThem) {
  TPersonCollection people;
  for (int id : {1, 2, 3}) people.AddRecord(NewPerson(id, "p"));
  people.DeleteRecord(1);
  // Until this call the marked record still occupies position 1; now it is removed and the later
  // one moves up.
  people.DeleteMarkedRecords();
  EXPECT_EQ(Ids(people), (std::vector<int>{1, 3}));
  // Field lookup ignores case and gives -1 for an unknown name.
  EXPECT_EQ(people.FieldIndex("score"), 4);
  EXPECT_EQ(people.FieldIndex("nope"), -1);
  EXPECT_EQ(people.FieldCount(), 7);
  people.Clear();
  EXPECT_EQ(people.Count(), 0);
  // Clearing also resets the cursor to -1, so it cannot point at a record that is gone.
  EXPECT_EQ(people.CurrentRecordNo(), -1);
}

TEST(Collection, StatementsByKind) {
  // One record for each state: new, changed, unchanged and deleted. Three of them need a statement
  // and the unchanged one needs none.
  auto fill = [](TPersonCollection& people) {
    people.AddRecord(NewPerson(-1, "new"));
    auto changed = StoredPerson(2, "old");
    changed->Name->SetValue("changed");
    people.AddRecord(std::move(changed));
    people.AddRecord(StoredPerson(3, "same"));
    auto gone = StoredPerson(4, "gone");
    gone->MarkAsDeleted();
    people.AddRecord(std::move(gone));
  };
  TPersonCollection people;
  fill(people);
  // The old entry must disappear, as the result list is replaced, not extended.
  std::vector<std::string> sql = {"left over"};
  std::vector<int> progress;
  const int count =
      people.SaveToSQLs("T", sql, {sskInsert, sskUpdate, sskDelete},
                        [&](TRecordCollectionBase&, int n) { progress.push_back(n); });
  EXPECT_EQ(count, 3);
  EXPECT_EQ(sql, (std::vector<std::string>{"insert into T (Name) values('new')",
                                           "update T set Name='changed' where Id=2",
                                           "delete from T where Id=4"}));
  // Progress is reported after each record with the number of statements so far. The unchanged
  // third record adds none, so 2 appears twice.
  EXPECT_EQ(progress, (std::vector<int>{1, 2, 2, 3}));
  // Producing the statement also accepts the changes, so a second save would not insert the record
  // again.
  EXPECT_FALSE(people.Records(0)->IsNew());
  EXPECT_EQ(people.Records(0)->GetChangedFieldsCount(), 0);

  TPersonCollection deletes_only;
  fill(deletes_only);
  EXPECT_EQ(deletes_only.SaveToSQLs("T", sql, {sskDelete}), 1);
  EXPECT_EQ(sql, (std::vector<std::string>{"delete from T where Id=4"}));
  // Kinds that were not requested keep their state: the new record is still new and can be
  // inserted by a later call.
  EXPECT_TRUE(deletes_only.Records(0)->IsNew());
}

TEST(Collection, EntityCollectionMakesEntitiesThroughItsFactory) {
  auto factory = std::make_shared<testing::TTestEntityFactory>();
  TEntityCollection entities("TTaggedEntity", factory);
  EXPECT_EQ(entities.FieldCount(), 4);
  EXPECT_EQ(entities.FieldIndex("Tag"), 3);
  // The collection has no record class of its own to ask; objects come from the factory by the
  // name given to the constructor.
  auto made = entities.CreateEntityObject();
  EXPECT_EQ(made->ClassName(), "TTaggedEntity");
  try {
    entities.GetRecordClassType();
    ADD_FAILURE() << "no error";
  } catch (const rtl::ENotImplemented& e) {
    EXPECT_EQ(e.Message(), "TEntityCollection.GetRecordClassType() is not implemented!");
  }
  try {
    // The constructor already needs an entity, so a missing factory is reported here and not at
    // first use. ADD_FAILURE catches the case where nothing is raised.
    TEntityCollection orphan("TTaggedEntity", nullptr);
    ADD_FAILURE() << "no error";
  } catch (const EInvalidOpException& e) {
    EXPECT_EQ(e.Message(), "TEntityCollection.CreateEntityObject: EntityFactory not assigned!");
  }
  EXPECT_THROW(TEntityCollection("TUnknown", factory), ERecordClassesException);

  // A factory that makes nothing for a name it does not know.
  class TSilentFactory : public IEntityFactory {
   public:
    std::unique_ptr<TBaseEntity> CreateEntity(const std::string&) override { return nullptr; }
  };
  try {
    TEntityCollection nothing("TUnknown", std::make_shared<TSilentFactory>());
    ADD_FAILURE() << "no error";
  } catch (const ERecordClassesException& e) {
    EXPECT_EQ(e.Message(), "TEntityCollection: cannot create entity object");
  }

  class TBrokenCollection : public TRecordCollectionBase {
   public:
    std::string ClassName() const override { return "TBrokenCollection"; }
    TRecordClass GetRecordClassType() const override {
      // Stands for a record constructor that fails with an ordinary exception. The collection must
      // turn it into its own exception type, and "boom" does not appear in the message.
      return []() -> std::unique_ptr<TRecordBase> { throw std::runtime_error("boom"); };
    }
  };
  try {
    TBrokenCollection().CreateEntityObject();
    ADD_FAILURE() << "no error";
  } catch (const ERecordClassesException& e) {
    EXPECT_EQ(e.Message(), "TBrokenCollection: cannot create entity object");
  }

  // A collection whose records come out as nothing raises wherever it needs one.
  class TEmptyHandedCollection : public TRecordCollectionBase {
   public:
    std::string ClassName() const override { return "TEmptyHandedCollection"; }
    TRecordClass GetRecordClassType() const override { return RecordClassOf<TPerson>(); }
    std::unique_ptr<TRecordBase> CreateEntityObject() const override { return nullptr; }
  };
  TEmptyHandedCollection empty_handed;
  // The field count is taken from a created record, so it cannot be answered when creation yields
  // null.
  EXPECT_THROW(empty_handed.FieldCount(), ERecordClassesException);
  EXPECT_THROW(empty_handed.LoadFromJson("[{}]", joBareArray), ERecordClassesException);
  // The failed load must not leave a null entry in the collection.
  EXPECT_EQ(empty_handed.Count(), 0);
}

}  // namespace
}  // namespace kavet
