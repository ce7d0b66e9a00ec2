/*
 * Loads substitutes and personal substitutes from a data set and converts them to transfer
 * objects. Both kinds share the columns of TSubstEntity, a common part of the row load and a
 * common copy step; the plain kind adds a quit date and the personal kind a priority. One template
 * runs the row loop for both collections, and each entity marks itself as stored and unchanged
 * once its row is read.
 */
#include "web_model/entities/subst_entity.h"

#include "core/records/record_db_helper.h"
#include "web_model/entities/entity_fields.h"

namespace kavet {

using namespace entity_fields;

namespace {

constexpr int kDisplayOnly = rfNotPersisted | rfReadOnly;

// TEntity must be the class the collection holds. Since it is the concrete type, a personal
// substitute runs its own load with "Priority" and not the one of TSubstEntity.
template <class TEntity, class TCollection>
int LoadRows(TCollection& Collection, dataset::TDataSet& DS, bool Append) {
  if (!Append) Collection.Clear();
  // Sorting is switched off before the rows are added and is not switched on again here.
  Collection.SetSorted(false);
  int count = 0;
  // Starts from the first row wherever the cursor was, and leaves the data set at its end.
  for (DS.First(); !DS.Eof(); DS.Next()) {
    auto entity = std::make_unique<TEntity>();
    entity->LoadFromDataSet(DS);
    Collection.AddRecord(std::move(entity));
    // Counts rows read, whatever AddRecord returns; with Append the earlier records are not
    // included.
    ++count;
  }
  return count;
}

}  // namespace

TSubstEntity::TSubstEntity() {
  FIdx = Int(*this, "Idx");
  FEmpFirstName = Text(*this, "EmpFirstName", kDisplayOnly);
  FEmpSecondName = Text(*this, "EmpSecondName", kDisplayOnly);
  FEmpThirdName = Text(*this, "EmpThirdName", kDisplayOnly);
  FEmpFirstName2 = Text(*this, "EmpFirstName2", kDisplayOnly);
  FEmpSecondName2 = Text(*this, "EmpSecondName2", kDisplayOnly);
  FEmpThirdName2 = Text(*this, "EmpThirdName2", kDisplayOnly);
  FQuitDate = Date(*this, "QuitDate");
  FEmail = Text(*this, "Email");
  FUnitIdx = Int(*this, "UnitIdx");
  FHasPortalUser = Bool(*this, "HasPortalUser");
}

// Reads only the columns that both kinds of row must have. The name columns lack the "Emp" prefix
// that the entity's fields carry.
void TSubstEntity::LoadCommon(dataset::TDataSet& DS) {
  TRecordDBHelper::GetValueFromField(DS.FieldByName("Idx"), *FIdx);
  FEmpFirstName->SetAsString(DS.FieldByName("FirstName").AsString());
  FEmpSecondName->SetAsString(DS.FieldByName("SecondName").AsString());
  FEmpThirdName->SetAsString(DS.FieldByName("ThirdName").AsString());
  FEmpFirstName2->SetAsString(DS.FieldByName("FirstName2").AsString());
  FEmpSecondName2->SetAsString(DS.FieldByName("SecondName2").AsString());
  FEmpThirdName2->SetAsString(DS.FieldByName("ThirdName2").AsString());
  TRecordDBHelper::GetValueFromField(DS.FieldByName("Email"), *FEmail);
}

// Must come last in a load: values set after it would make the record look changed.
void TSubstEntity::MarkLoaded() {
  MarkAsNotNew();
  MarkNotToDelete();
  ResetValuesChanged();
}

bool TSubstEntity::LoadFromDataSet(dataset::TDataSet& DS) {
  LoadCommon(DS);
  TRecordDBHelper::GetValueFromField(DS.FieldByName("QuitDate"), *FQuitDate);
  TRecordDBHelper::GetValueFromField(DS.FieldByName("UnitIdx"), *FUnitIdx);
  MarkLoaded();
  return true;
}

// The base constructor runs first, so "Priority" is registered after the eleven inherited fields.
TEmpPersSubstEntity::TEmpPersSubstEntity() { FPriority = Int(*this, "Priority"); }

// Does not look up "QuitDate", so a personal query need not supply that column.
bool TEmpPersSubstEntity::LoadFromDataSet(dataset::TDataSet& DS) {
  LoadCommon(DS);
  TRecordDBHelper::GetValueFromField(DS.FieldByName("Priority"), *FPriority);
  TRecordDBHelper::GetValueFromField(DS.FieldByName("UnitIdx"), *FUnitIdx);
  MarkLoaded();
  return true;
}

namespace {

// The fields both kinds of substitute carry.
template <class T>
void CopyNames(const TSubstEntity& Entity, T& Target) {
  // Works for both targets because they use the same member names. A value that is not set leaves
  // the target's own default in place.
  CopyIfSet(Entity.Idx(), Target.Id);
  CopyIfSet(Entity.EmpFirstName(), Target.EmpFirstName);
  CopyIfSet(Entity.EmpSecondName(), Target.EmpSecondName);
  CopyIfSet(Entity.EmpThirdName(), Target.EmpThirdName);
  CopyIfSet(Entity.EmpFirstName2(), Target.EmpFirstName2);
  CopyIfSet(Entity.EmpSecondName2(), Target.EmpSecondName2);
  CopyIfSet(Entity.EmpThirdName2(), Target.EmpThirdName2);
  CopyIfSet(Entity.Email(), Target.Email);
  CopyIfSet(Entity.UnitIdx(), Target.UnitId);
  CopyIfSet(Entity.HasPortalUser(), Target.HasPortalUser);
}

}  // namespace

std::unique_ptr<TEmpSubst> TSubstEntity::ToEmpSubst() const {
  auto subst = std::make_unique<TEmpSubst>();
  CopyNames(*this, *subst);
  CopyIfSet(FQuitDate, subst->QuitDate);
  return subst;
}

// The inherited quit date is not passed on; the priority takes its place.
std::unique_ptr<TEmpPersSubst> TEmpPersSubstEntity::ToEmpPersSubst() const {
  auto subst = std::make_unique<TEmpPersSubst>();
  CopyNames(*this, *subst);
  CopyIfSet(FPriority, subst->Priority);
  return subst;
}

// Keeps the order of the collection; an empty collection gives an empty list.
TEmpSubstList TSubstCollection::ToEmpSubstList() const {
  TEmpSubstList list;
  for (int i = 0; i < Count(); ++i) list.push_back(Records(i)->ToEmpSubst());
  return list;
}

TEmpPersSubstList TEmpPersSubstCollection::ToEmpPersSubstList() const {
  TEmpPersSubstList list;
  for (int i = 0; i < Count(); ++i) list.push_back(Records(i)->ToEmpPersSubst());
  return list;
}

int TSubstCollection::LoadFromDataSet(dataset::TDataSet& DS, bool Append) {
  return LoadRows<TSubstEntity>(*this, DS, Append);
}

// Passing false clears the collection first, so a repeated load does not pile up rows.
int TEmpPersSubstCollection::LoadFromDataSet(dataset::TDataSet& DS) {
  return LoadRows<TEmpPersSubstEntity>(*this, DS, false);
}

}  // namespace kavet
