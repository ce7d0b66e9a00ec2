/*
 * Loads the managers of an employee from a data set and converts them to transfer objects. The
 * collection builds one entity per row and passes it to its own AddRecord, which keeps manager ids
 * unique. Whether a manager is personal or comes from the unit is not read from the row but given
 * by the caller for the whole load.
 */
#include "web_model/entities/emp_managers_entity.h"

#include "core/records/record_db_helper.h"
#include "core/records/value_collection.h"
#include "platform/rtl/format.h"
#include "web_model/entities/entity_fields.h"

namespace kavet {

using namespace entity_fields;

TEmpManagersEntity::TEmpManagersEntity() {
  FManagerId = Int(*this, "IDX");
  FManagerName = Text(*this, "ManagerName", rfNotPersisted | rfReadOnly);
  FManagerName2 = Text(*this, "ManagerName2", rfNotPersisted | rfReadOnly);
  FManagerEmail = Text(*this, "ManagerEmail", rfNotPersisted | rfReadOnly);
  FPriority = Int(*this, "Priority", rfNotPersisted | rfReadOnly);
}

bool TEmpManagersEntity::LoadFromDataSet(dataset::TDataSet& DS, TEmpManagerType MngrType) {
  TRecordDBHelper::GetValueFromField(DS.FieldByName("Priority"), *FPriority);
  TRecordDBHelper::GetValueFromField(DS.FieldByName("Idx"), *FManagerId);
  TRecordDBHelper::GetValueFromField(DS.FieldByName("Email"), *FManagerEmail);
  // The name is put together from two columns, so it is set as text here instead of being copied
  // from one field. Two empty parts still give a single space.
  FManagerName->SetAsString(rtl::Format("%s %s", DS.FieldByName("FirstName").AsString(),
                                        DS.FieldByName("ThirdName").AsString()));
  FManagerName2->SetAsString(rtl::Format("%s %s", DS.FieldByName("FirstName2").AsString(),
                                         DS.FieldByName("ThirdName2").AsString()));
  FManagerType = MngrType;
  MarkAsNotNew();
  MarkNotToDelete();
  // Has to follow the assignments above, or the loaded values would count as changes.
  ResetValuesChanged();
  return true;
}

// The manager type stays behind in the entity; the transfer object gets no trace of it.
std::unique_ptr<TEmpManager> TEmpManagersEntity::ToEmpManager() const {
  auto manager = std::make_unique<TEmpManager>();
  CopyIfSet(FManagerId, manager->Id);
  CopyIfSet(FManagerName, manager->ManagerName);
  CopyIfSet(FManagerName2, manager->ManagerName2);
  CopyIfSet(FPriority, manager->Priority);
  CopyIfSet(FManagerEmail, manager->ManagerEmail);
  return manager;
}

TEmpManagerList TEmpManagersCollection::ToEmpManagerList() const {
  TEmpManagerList list;
  for (int i = 0; i < Count(); ++i) list.push_back(Records(i)->ToEmpManager());
  return list;
}

int TEmpManagersCollection::AddRecord(std::unique_ptr<TRecordBase> RecObj) {
  // A record of another class skips the duplicate check and goes straight to the base class.
  if (auto* manager = dynamic_cast<TEmpManagersEntity*>(RecObj.get())) {
    TValueCollectionBase id;
    id.AddValue(manager->ManagerId());
    if (FindRecord("Idx", id) != nullptr) return -1;
  }
  return TRecordCollectionBase::AddRecord(std::move(RecObj));
}

int TEmpManagersCollection::LoadFromDataSet(dataset::TDataSet& DS, TEmpManagerType MngrType,
                                            bool Append) {
  // When appending, the duplicate check also covers earlier loads: a manager loaded as personal
  // keeps that type if a later unit load brings the same id.
  if (!Append) Clear();
  SetSorted(false);
  int count = 0;
  for (DS.First(); !DS.Eof(); DS.Next()) {
    auto manager = std::make_unique<TEmpManagersEntity>();
    manager->LoadFromDataSet(DS, MngrType);
    // With ids 7, 9 and 7 the second 7 is refused, the first one stays and the count is 2.
    if (AddRecord(std::move(manager)) >= 0) ++count;
  }
  return count;
}

}  // namespace kavet
