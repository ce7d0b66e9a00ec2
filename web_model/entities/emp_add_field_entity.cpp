/*
 * Reads employees' additional field values from a dataset into records and copies those into plain
 * TEmpAddFieldEnt objects for callers outside the record model.
 */
#include "web_model/entities/emp_add_field_entity.h"

#include "web_model/entities/entity_fields.h"

namespace kavet {

using namespace entity_fields;

TEmpAddFieldEntity::TEmpAddFieldEntity() {
  FIdx = Int(*this, "IDX", rfKey);
  FEmpIdx = Int(*this, "EmpIdx");
  FAddFieldIdx = Int(*this, "AddFieldIdx");
  FStrValue = Text(*this, "StrValue");
}

std::unique_ptr<TEmpAddFieldEnt> TEmpAddFieldEntity::ToEmpAddFieldEnt() const {
  auto field = std::make_unique<TEmpAddFieldEnt>();
  CopyIfSet(FIdx, field->Id);
  CopyIfSet(FEmpIdx, field->EmployeeId);
  CopyIfSet(FAddFieldIdx, field->AddFieldId);
  CopyIfSet(FStrValue, field->StrValue);
  return field;
}

TEmpAddFieldEntList TEmpAddFieldCollection::ToEmpAddFieldEntList() const {
  TEmpAddFieldEntList list;
  // Each record gives one new object, in the collection's order; an empty collection gives an
  // empty list.
  for (int i = 0; i < Count(); ++i) list.push_back(Records(i)->ToEmpAddFieldEnt());
  return list;
}

int TEmpAddFieldCollection::LoadFromDataSet(dataset::TDataSet& DS, bool Append) {
  if (!Append) Clear();
  // Sorting stays off after the load as well.
  SetSorted(false);
  int count = 0;
  for (DS.First(); !DS.Eof(); DS.Next()) {
    auto entity = std::make_unique<TEmpAddFieldEntity>();
    // The qualified name picks the record base's load for the current row.
    entity->TRecordBase::LoadFromDataSet(DS);
    AddRecord(std::move(entity));
    ++count;
  }
  // Counts the rows of this call only: appending 3 rows to 5 records returns 3.
  return count;
}

}  // namespace kavet
