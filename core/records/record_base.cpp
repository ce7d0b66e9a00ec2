/*
 * Keeps a record's values in one ordered vector, with the key, persistence and read-only subsets
 * as lists of field names beside it. Public access by index is range-checked; access by name takes
 * the first match. Copying and comparing pair fields by position, so both records need the same
 * field layout. Reading and writing dataset rows is handed to TRecordDBHelper.
 */
#include "core/records/record_base.h"

#include "core/records/name_list.h"
#include "core/records/record_db_helper.h"
#include "platform/rtl/format.h"
#include "platform/rtl/unicode.h"

namespace kavet {

TRecordBase::TRecordBase() = default;

TRecordBase::~TRecordBase() = default;

std::unique_ptr<TRecordBase> TRecordBase::CreateObject() const {
  return std::make_unique<TRecordBase>();
}

// Matches by address, not by content; a value this record does not hold gives an empty name.
std::string TRecordBase::GetValueName(const TValueBase* ValueObj) const {
  for (int i = 0; i < FieldCount(); ++i) {
    if (FFields[static_cast<size_t>(i)].Value.get() == ValueObj) return GetFieldName(i);
  }
  return std::string();
}

std::string TRecordBase::GetFieldName(int FieldIndex) const {
  GetFieldByIndex(FieldIndex);  // checks the index
  return FFields[static_cast<size_t>(FieldIndex)].Name;
}

std::string TRecordBase::GetDisplayFieldName(int FieldIndex) const {
  return GetFieldName(FieldIndex);
}

std::string TRecordBase::GetJSONFieldName(int FieldIndex) const {
  std::string name = GetFieldName(FieldIndex);
  if (name.empty()) return name;
  // NextCodePoint moves pos past the first whole character, so a multi-byte letter is not cut in
  // two: "FirstName" becomes "firstName".
  size_t pos = 0;
  rtl::NextCodePoint(name, pos);
  return rtl::LowerCase(name.substr(0, pos)) + name.substr(pos);
}

int TRecordBase::AddField(const std::string& FieldName, std::unique_ptr<TValueBase> Value,
                          int Flags) {
  if (!Value) throw rtl::EArgumentNilException("Specified argument cannot be nil: Value");
  Value->SetParent(this);
  FFields.push_back({FieldName, std::move(Value)});
  // The subsets store names, not indexes, so fields whose names differ only in case share their
  // flags.
  if (Flags & rfKey) FPKFields.push_back(FieldName);
  if (Flags & rfNotPersisted) FNonPersistedFields.push_back(FieldName);
  if (Flags & rfReadOnly) FReadOnlyFields.push_back(FieldName);
  return FieldCount() - 1;
}

int TRecordBase::IndexOfField(std::string_view FieldName) const {
  for (int i = 0; i < FieldCount(); ++i) {
    if (rtl::SameText(FFields[static_cast<size_t>(i)].Name, FieldName)) return i;
  }
  return -1;
}

TValueBase* TRecordBase::GetFieldByName(std::string_view FieldName) const {
  const int index = IndexOfField(FieldName);
  if (index < 0) {
    throw ERecordClassesException(
        rtl::Format("%s: Invalid field name \"%s\"", ClassName(), FieldName));
  }
  return FFields[static_cast<size_t>(index)].Value.get();
}

TValueBase* TRecordBase::GetFieldByIndex(int FieldIndex) const {
  if (FieldIndex < 0 || FieldIndex >= FieldCount()) {
    throw ERecordClassesException(rtl::Format("%s: Invalid index %d", ClassName(), FieldIndex));
  }
  return FFields[static_cast<size_t>(FieldIndex)].Value.get();
}

bool TRecordBase::InList(const std::vector<std::string>& List, std::string_view Name) {
  for (const auto& item : List) {
    if (rtl::SameText(item, Name)) return true;
  }
  return false;
}

bool TRecordBase::IsPersisted(int FieldIndex) const {
  // Called for its range check alone; the vector access below has none.
  GetFieldByIndex(FieldIndex);
  return !InList(FNonPersistedFields, FFields[static_cast<size_t>(FieldIndex)].Name);
}

bool TRecordBase::IsPrimaryKey(int FieldIndex) const {
  GetFieldByIndex(FieldIndex);
  return InList(FPKFields, FFields[static_cast<size_t>(FieldIndex)].Name);
}

bool TRecordBase::IsReadOnly(int FieldIndex) const {
  GetFieldByIndex(FieldIndex);
  return InList(FReadOnlyFields, FFields[static_cast<size_t>(FieldIndex)].Name);
}

std::string TRecordBase::ModifiedFields() const {
  std::string names;
  for (int i = 0; i < FieldCount(); ++i) {
    if (!FFields[static_cast<size_t>(i)].Value->ValueChanged()) continue;
    if (!names.empty()) names += ',';
    names += GetFieldName(i);
  }
  return names;
}

void TRecordBase::Assign(const TRecordBase& RecObj) {
  // The source's field count sets the range. Extra fields here keep their values, while a source
  // with more fields raises an invalid index after the earlier ones were assigned.
  for (int i = 0; i < RecObj.FieldCount(); ++i)
    GetFieldByIndex(i)->Assign(*RecObj.GetFieldByIndex(i));
  MarkNotToDelete();
}

bool TRecordBase::CopyTo(TRecordBase& Value) const {
  if (Value.ClassName() != ClassName()) return false;
  for (int i = 0; i < Value.FieldCount(); ++i) {
    TValueBase* target = Value.GetFieldByIndex(i);
    const TValueBase* source = GetFieldByIndex(i);
    target->Assign(*source);
    // Comes after Assign so that the source's flag is the one that remains, whatever Assign did to
    // it.
    target->SetValueChanged(source->ValueChanged());
  }
  return true;
}

bool TRecordBase::CompareTo(const TRecordBase& Value) const {
  // Equal counts are required up front, so the index lookups below cannot raise.
  if (Value.ClassName() != ClassName() || Value.FieldCount() != FieldCount()) return false;
  for (int i = 0; i < FieldCount(); ++i) {
    if (GetFieldByIndex(i)->CompareTo(*Value.GetFieldByIndex(i)) != 0) return false;
  }
  return true;
}

void TRecordBase::ClearValues() {
  for (auto& field : FFields) field.Value->Clear();
  FIsNew = true;
  FIsDeleted = false;
}

void TRecordBase::ResetValuesChanged() {
  for (auto& field : FFields) field.Value->ResetValueChanged();
}

int TRecordBase::GetChangedFieldsCount() const {
  int count = 0;
  for (const auto& field : FFields) count += field.Value->ValueChanged() ? 1 : 0;
  return count;
}

std::unique_ptr<TValueCollectionBase> TRecordBase::GetId() const {
  // Null, not an empty collection, tells callers that there is no key; AddRecord relies on this to
  // decide whether to sort.
  if (FPKFields.empty()) return nullptr;
  auto id = std::make_unique<TValueCollectionBase>();
  // The collection points at this record's own values, so it must not be used after the record is
  // destroyed.
  for (const auto& name : FPKFields) id->AddValue(GetFieldByName(name));
  return id;
}

std::string TRecordBase::GetIdFieldNames() const {
  // The names the dataset knows the key columns by.
  std::string names;
  for (const auto& name : FPKFields) {
    if (!names.empty()) names += ';';
    // GetFieldName is virtual, so a name changed by a subclass appears here, while FPKFields keeps
    // the registered one.
    names += GetFieldName(IndexOfField(name));
  }
  return names;
}

dataset::TVariantArray TRecordBase::GetIdFieldValues() const {
  dataset::TVariantArray values;
  for (const auto& name : FPKFields) values.push_back(GetFieldByName(name)->GetAsVariant());
  return values;
}

std::unique_ptr<TValueCollectionBase> TRecordBase::GetFieldValues(
    const std::string& FieldNames) const {
  auto values = std::make_unique<TValueCollectionBase>();
  // The separator is a comma, unlike the semicolon in GetIdFieldNames: a joined key such as "A;B"
  // would be looked up here as one field name.
  for (const auto& name : SplitNameList(FieldNames, ',')) values->AddValue(GetFieldByName(name));
  return values;
}

bool TRecordBase::LoadFromDataSet(dataset::TDataSet& DS, bool MatchByName, bool ARelatedEntities) {
  if (DS.Eof()) {
    // A client dataset at its end still stands on the row its number names.
    auto* cds = dynamic_cast<dataset::TClientDataSet*>(&DS);
    // Record numbers count from 1, so an empty client dataset fails this test and nothing is read.
    if (!cds || cds->RecNo() < 1 || cds->RecNo() > cds->RecordCount()) return false;
  }
  TRecordDBHelper::LoadRecordFromDataSet(DS, *this, MatchByName, ARelatedEntities);
  return true;
}

void TRecordBase::SaveToDataSet(dataset::TDataSet& DS) {
  TRecordDBHelper::SaveRecordToDataSet(DS, *this);
}

void TRecordBase::DeleteFromDataSet(dataset::TDataSet& DS) {
  // Delete acts on the current row, so the dataset must first stand on this record's row. When no
  // row is found, nothing is deleted and no error is raised.
  if (TRecordDBHelper::LocateRecordInDataSet(DS, *this)) DS.Delete();
}

}  // namespace kavet
