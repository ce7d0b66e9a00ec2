/*
 * Owns the records in one vector and walks them with two counters: FCurrentRecordNo is a position
 * in the vector, FActualRecordNo an ordinal that leaves out records marked for deletion.
 * DeleteRecord only marks; DeleteMarkedRecords later removes. Loading makes each record through
 * CreateEntityObject, fills it from the current row and hands it to AddRecord, which also moves
 * the cursor. A walk therefore starts with First, tests Eof before using the current record, and
 * goes on with Next. Both sorts share one algorithm and differ in how they compare two records.
 */
#include "core/records/record_collection.h"

#include "core/records/name_list.h"
#include "platform/rtl/format.h"

namespace kavet {

TRecordCollectionBase::TRecordCollectionBase(bool Sorted) : FSorted(Sorted) {}

TRecordCollectionBase::~TRecordCollectionBase() = default;

TRecordBase* TRecordCollectionBase::GetRecord(int ItemIndex) const {
  // The empty list is tested before the sign, so a cursor of -1 on an empty collection gives null
  // instead of raising.
  if (FRecordList.empty() || ItemIndex >= Count()) return nullptr;
  if (ItemIndex < 0) throw rtl::EListError(rtl::Format("List index out of bounds (%d)", ItemIndex));
  return FRecordList[static_cast<size_t>(ItemIndex)].get();
}

TRecordBase* TRecordCollectionBase::GetCurrentRecord() const { return GetRecord(FCurrentRecordNo); }

std::unique_ptr<TRecordBase> TRecordCollectionBase::CreateEntityObject() const {
  std::unique_ptr<TRecordBase> record;
  try {
    TRecordClass record_class = GetRecordClassType();
    if (record_class) record = record_class();
  } catch (const std::exception&) {
    // The original error is dropped here; the caller sees the ERecordClassesException below
    // instead.
    record.reset();
  }
  if (!record)
    throw ERecordClassesException(rtl::Format("%s: cannot create entity object", ClassName()));
  return record;
}

void TRecordCollectionBase::MarkForDeletion() {
  for (auto& record : FRecordList) record->MarkAsDeleted();
}

TRecordBase* TRecordCollectionBase::FindRecord(const std::string& FieldNames,
                                               const TValueCollectionBase& valColl) const {
  // valColl needs a value for each name. An empty name list tests nothing, so the first record
  // matches. Records marked for deletion are searched too.
  const std::vector<std::string> names = SplitNameList(FieldNames, ';');
  for (const auto& record : FRecordList) {
    bool matches = true;
    for (size_t i = 0; i < names.size() && matches; ++i) {
      matches = record->FieldByName(names[i])->SameAs(*valColl.Values(static_cast<int>(i)));
    }
    if (matches) return record.get();
  }
  return nullptr;
}

TRecordBase* TRecordCollectionBase::FindById(const TValueCollectionBase* RecIdColl,
                                             int& ItemIndex) const {
  if (FSorted) {
    ItemIndex = -1;
    int low = 0;
    int high = Count() - 1;
    // Relies on the list being in key order. With keys 10, 20, 30, 40, 50 and a search for 25,
    // positions 2, 0 and 1 are probed and ItemIndex ends at 1, so after a miss it is not
    // necessarily the place to insert.
    while (low <= high) {
      const int middle = (low + high) / 2;
      ItemIndex = middle;
      const TRecordBase& record = *FRecordList[static_cast<size_t>(middle)];
      const int order = TValueCollectionBase::Compare(record.GetId().get(), RecIdColl);
      if (order == 0) return FRecordList[static_cast<size_t>(middle)].get();
      if (order < 0) {
        low = middle + 1;
      } else {
        high = middle - 1;
      }
    }
    return nullptr;
  }
  for (int i = 0; i < Count(); ++i) {
    if (TValueCollectionBase::Compare(FRecordList[static_cast<size_t>(i)]->GetId().get(),
                                      RecIdColl) == 0) {
      ItemIndex = i;
      return FRecordList[static_cast<size_t>(i)].get();
    }
  }
  return nullptr;
}

int TRecordCollectionBase::AddRecord(std::unique_ptr<TRecordBase> RecObj) {
  if (!RecObj) throw rtl::EArgumentNilException("Specified argument cannot be nil: RecObj");
  // Read before the move below, which leaves RecObj null.
  const bool has_key = RecObj->GetId() != nullptr;
  FRecordList.push_back(std::move(RecObj));
  const int position = Count() - 1;
  FCurrentRecordNo = position;
  // Counts the active records up to the new one. After adding three active records it is 3, equal
  // to the active count, so Eof is already true until First is called.
  FActualRecordNo = 0;
  for (int i = 0; i <= position; ++i) {
    if (!FRecordList[static_cast<size_t>(i)]->IsDeleted()) ++FActualRecordNo;
  }
  // The sort can move the new record, so the returned position is not necessarily its final one;
  // GetRecordIndex finds it by address.
  if (FSorted && has_key) SortByKey();
  return position;
}

int TRecordCollectionBase::InsertRecord(int Index, std::unique_ptr<TRecordBase> RecObj) {
  if (!RecObj) throw rtl::EArgumentNilException("Specified argument cannot be nil: RecObj");
  // Index may equal Count(), which appends.
  if (Index < 0 || Index > Count())
    throw rtl::EListError(rtl::Format("List index out of bounds (%d)", Index));
  const bool has_key = RecObj->GetId() != nullptr;
  FRecordList.insert(FRecordList.begin() + Index, std::move(RecObj));
  FCurrentRecordNo = Index;
  FActualRecordNo = ActiveRecordCount();
  if (FSorted && has_key) SortByKey();
  return Index;
}

int TRecordCollectionBase::FieldIndex(const std::string& FieldName) const {
  return ObjectInstance()->IndexOfField(FieldName);
}

int TRecordCollectionBase::FieldCount() const { return ObjectInstance()->FieldCount(); }

TRecordBase* TRecordCollectionBase::ObjectInstance() const {
  // The template is kept apart from the list, so field lookups work on an empty collection and it
  // survives Clear.
  if (!FInternalObj) FInternalObj = CreateEntityObject();
  // An entity factory may make nothing for a class name it does not know.
  if (!FInternalObj)
    throw ERecordClassesException(rtl::Format("%s: cannot create entity object", ClassName()));
  return FInternalObj.get();
}

int TRecordCollectionBase::ActiveRecordCount() const {
  int count = 0;
  for (const auto& record : FRecordList) count += record->IsDeleted() ? 0 : 1;
  return count;
}

void TRecordCollectionBase::SetSorted(bool Value) {
  FSorted = Value;
  if (Value) SortByKey();
}

void TRecordCollectionBase::Clear() {
  FRecordList.clear();
  FCurrentRecordNo = -1;
  FActualRecordNo = -1;
}

void TRecordCollectionBase::SortBy(const TRecordOrder& Order) {
  const int count = Count();
  // Strictly greater, so equal records are not swapped with each other. Their relative order can
  // still change, because larger gaps move records past one another.
  auto above = [&](int a, int b) {
    return Order(*FRecordList[static_cast<size_t>(a)], *FRecordList[static_cast<size_t>(b)]) > 0;
  };
  // Two records need their own case: the first gap, (2 - 1) / 2, is 0, so the loop below would not
  // run. Ten records give gaps 4, 2 and 1.
  if (count == 2) {
    if (above(0, 1)) std::swap(FRecordList[0], FRecordList[1]);
    return;
  }
  // Shell sort with halving gaps.
  for (int gap = (count - 1) / 2; gap > 0; gap /= 2) {
    for (int i = 0; i <= count - 1 - gap; ++i) {
      int j = i;
      while (above(j, j + gap)) {
        std::swap(FRecordList[static_cast<size_t>(j)], FRecordList[static_cast<size_t>(j + gap)]);
        if (j == 0) break;
        // Follows the smaller record back towards the start. The step stops at 0: with gap 2, a
        // swap at j = 1 leads to comparing positions 0 and 2 next, and the break above ends the
        // walk after a swap at 0.
        j = gap >= j ? 0 : j - gap;
      }
    }
  }
}

void TRecordCollectionBase::SortByKey() {
  // Each comparison builds both keys anew from the records' current values.
  SortBy([](const TRecordBase& a, const TRecordBase& b) {
    return TValueCollectionBase::Compare(a.GetId().get(), b.GetId().get());
  });
}

void TRecordCollectionBase::Sort(const std::string& SortFieldNames) {
  SortBy([&SortFieldNames](const TRecordBase& a, const TRecordBase& b) {
    return TValueCollectionBase::Compare(a.GetFieldValues(SortFieldNames).get(),
                                         b.GetFieldValues(SortFieldNames).get());
  });
  // The list is no longer in key order, which the binary search in FindById depends on.
  FSorted = false;
}

void TRecordCollectionBase::First() {
  if (FRecordList.empty()) {
    FCurrentRecordNo = -1;
    FActualRecordNo = -1;
    return;
  }
  // Leading marked records move the position but not the ordinal: for a marked record followed by
  // A and B, the cursor ends at position 1 with ordinal 0. If every record is marked, Eof is true
  // at once and the position stays 0.
  FCurrentRecordNo = 0;
  FActualRecordNo = 0;
  while (!Eof() && FRecordList[static_cast<size_t>(FCurrentRecordNo)]->IsDeleted()) Advance();
}

void TRecordCollectionBase::Advance() {
  // The position may reach Count(), one past the last record, but goes no further.
  if (FCurrentRecordNo < Count()) ++FCurrentRecordNo;
}

bool TRecordCollectionBase::Eof() const {
  // Recounted on each call, so the cost of a full walk grows with the square of the list size.
  const int active = ActiveRecordCount();
  if (active < 1 || FCurrentRecordNo == -1 || active <= FActualRecordNo) return true;
  return FCurrentRecordNo >= Count();
}

bool TRecordCollectionBase::Next() {
  do {
    Advance();
    if (Eof()) return false;
  } while (FRecordList[static_cast<size_t>(FCurrentRecordNo)]->IsDeleted());
  // Rises once per active record reached, however many marked ones were skipped. From A in the
  // list A, marked, B, one call moves to position 2 and ordinal 1.
  ++FActualRecordNo;
  return true;
}

// Compares addresses and moves the cursor as it searches. A record marked for deletion is not
// found, and a search that fails leaves the cursor past the end.
bool TRecordCollectionBase::SelectRecord(const TRecordBase* RecObj) {
  if (!RecObj || ActiveRecordCount() < 1) return false;
  First();
  while (!Eof()) {
    if (GetCurrentRecord() == RecObj) return true;
    Next();
  }
  return false;
}

int TRecordCollectionBase::GetRecordIndex(const TRecordBase* RecObj) const {
  for (int i = 0; i < Count(); ++i) {
    if (FRecordList[static_cast<size_t>(i)].get() == RecObj) return i;
  }
  return -1;
}

bool TRecordCollectionBase::DeleteRecord(int ItemIndex) {
  if (ItemIndex < 0 || ItemIndex >= Count()) return false;
  FRecordList[static_cast<size_t>(ItemIndex)]->MarkAsDeleted();
  return true;
}

bool TRecordCollectionBase::DeleteRecord(const TRecordBase* RecObj) {
  // An unknown pointer gives index -1, which the range check in the other overload turns into
  // false.
  return DeleteRecord(GetRecordIndex(RecObj));
}

void TRecordCollectionBase::DeleteMarkedRecords(dataset::TDataSet* DS) {
  // Survivors move here in their old order, and the marked records are freed when this vector
  // replaces the list. The cursor is not adjusted, so a new walk must begin with First.
  std::vector<std::unique_ptr<TRecordBase>> kept;
  kept.reserve(FRecordList.size());
  for (size_t i = 0; i < FRecordList.size(); ++i) {
    if (!FRecordList[i]->IsDeleted()) {
      kept.push_back(std::move(FRecordList[i]));
      continue;
    }
    if (DS) {
      try {
        FRecordList[i]->DeleteFromDataSet(*DS);
      } catch (...) {
        // The records not yet handled stay, the ones deleted so far are gone.
        for (size_t j = i; j < FRecordList.size(); ++j) kept.push_back(std::move(FRecordList[j]));
        FRecordList = std::move(kept);
        throw;
      }
    }
  }
  FRecordList = std::move(kept);
}

int TRecordCollectionBase::LoadFromDataSet(dataset::TDataSet& DS,
                                           const TTRecordCollectionProgressCallback& Callback,
                                           bool MatchByName, bool Append, bool ARelatedEntities) {
  if (!Append) Clear();
  // Taken before First moves the dataset, so that restore can return to the caller's row on
  // success and on failure alike.
  dataset::TBookmark bookmark = DS.GetBookmark();
  DS.DisableControls();
  // Keeps AddRecord from sorting after each row. The flag stays off after the load;
  // SetSorted(true) brings back key order.
  FSorted = false;
  int count = 0;
  auto restore = [&] {
    if (DS.BookmarkValid(bookmark)) DS.GotoBookmark(bookmark);
    DS.FreeBookmark(bookmark);
    DS.EnableControls();
  };
  try {
    DS.First();
    while (!DS.Eof()) {
      std::unique_ptr<TRecordBase> record = CreateEntityObject();
      // A plain TRecordBase has no fields to receive the row, so the load stops here.
      if (!record || record->ClassName() == "TRecordBase") {
        throw ERecordClassesException(
            rtl::Format("Method CreateEntityObject() not implemented for class %s", ClassName()));
      }
      record->LoadFromDataSet(DS, MatchByName, ARelatedEntities);
      AddRecord(std::move(record));
      DS.Next();
      ++count;
      if (Callback) Callback(*this, count);
    }
  } catch (...) {
    restore();
    throw;
  }
  restore();
  return count;
}

void TRecordCollectionBase::SaveToDataSet(dataset::TDataSet& DS,
                                          const TTRecordCollectionProgressCallback& Callback) {
  for (int i = 0; i < Count(); ++i) {
    FRecordList[static_cast<size_t>(i)]->SaveToDataSet(DS);
    // Passes the position, starting at 0, whereas LoadFromDataSet passes a count starting at 1.
    if (Callback) Callback(*this, i);
  }
  // Reached when all records are saved; an exception midway leaves the changed flags to be handled
  // by the caller.
  ResetValuesChanged();
}

int TRecordCollectionBase::SaveToSQLs(const std::string& TableName,
                                      std::vector<std::string>& SqlCommands,
                                      TSqlStatementKinds SqlKinds,
                                      const TTRecordCollectionProgressCallback& Callback) {
  SqlCommands.clear();
  for (auto& record : FRecordList) {
    bool taken = false;
    // Tested before the deletion mark, so a new record that is also marked counts as an insert;
    // GetSaveSQL then returns an empty text and nothing is added.
    if (record->IsNew()) {
      taken = SqlKinds.Contains(sskInsert);
    } else if (record->IsDeleted()) {
      taken = SqlKinds.Contains(sskDelete);
    } else {
      taken = SqlKinds.Contains(sskUpdate);
    }
    if (taken) {
      std::string sql = record->GetSaveSQL(TableName, false, nullptr);
      if (!sql.empty()) {
        SqlCommands.push_back(std::move(sql));
        // Marks inserted records as stored, so a second call does not insert them again. Updated
        // records keep their changed flags until ResetValuesChanged.
        if (record->IsNew()) {
          record->MarkAsNotNew();
          record->ResetValuesChanged();
        }
      }
    }
    if (Callback) Callback(*this, static_cast<int>(SqlCommands.size()));
  }
  return static_cast<int>(SqlCommands.size());
}

void TRecordCollectionBase::ResetValuesChanged() {
  for (auto& record : FRecordList) record->ResetValuesChanged();
}

}  // namespace kavet
