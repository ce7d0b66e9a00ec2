/*
 * Supplies small concrete records, a collection and an entity factory to drive the record base
 * classes. Each record registers its fields in its constructor and keeps the returned pointers as
 * typed shortcuts to the values the base class also finds by name or index. CreateObject and
 * GetRecordClassType tell the base classes which concrete type to build. StoredPerson prepares a
 * record in the state of one that was loaded, not one just filled in.
 */
#pragma once
// Small record classes shared by the record tests.

#include <memory>
#include <string>

#include "core/records/base_entity.h"
#include "core/records/entity_collection.h"
#include "core/records/record_collection.h"
#include "core/values/value_factory.h"

namespace kavet::testing {

// Key "Id"; "Name", "Born", "Active", "Score"; "Note" not persisted; "Unit"
// read-only.
class TPerson : public TRecordBase {
 public:
  // The order of these calls fixes the field indexes, from Id at 0 to Unit at 6, and tests rely on
  // those numbers. Inserting a field in the middle shifts the ones after it.
  TPerson() {
    Id = RegisterField<TIntValue>("Id", rfKey, false);
    Name = RegisterField<TStringValue>("Name", 0, "", false, true);
    Born = RegisterField<TDateTimeValue>("Born", 0, false, dtmDateOnly);
    Active = RegisterField<TBoolValue>("Active", 0, false);
    Score = RegisterField<TFloatValue>("Score", 0, false);
    Note = RegisterField<TStringValue>("Note", rfNotPersisted, "", false, true);
    Unit = RegisterField<TStringValue>("Unit", rfReadOnly, "", false, true);
  }
  std::string ClassName() const override { return "TPerson"; }
  std::unique_ptr<TRecordBase> CreateObject() const override { return std::make_unique<TPerson>(); }

  TIntValue* Id;
  TStringValue* Name;
  TDateTimeValue* Born;
  TBoolValue* Active;
  TFloatValue* Score;
  TStringValue* Note;
  TStringValue* Unit;
};

class TPersonCollection : public TRecordCollectionBase {
 public:
  using TRecordCollectionBase::TRecordCollectionBase;
  std::string ClassName() const override { return "TPersonCollection"; }
  TRecordClass GetRecordClassType() const override { return RecordClassOf<TPerson>(); }
  // The cast is not checked at run time. It relies on the collection holding TPerson records, the
  // class named by GetRecordClassType.
  TPerson* Person(int index) const { return static_cast<TPerson*>(Records(index)); }
};

// A person that was read from storage: not new, nothing changed.
inline std::unique_ptr<TPerson> StoredPerson(int id, const std::string& name) {
  auto person = std::make_unique<TPerson>();
  person->Id->SetValue(id);
  person->Name->SetValue(name);
  person->MarkAsNotNew();
  // Must follow the SetValue calls, since each of them marks its field as changed.
  person->ResetValuesChanged();
  return person;
}

class TTaggedEntity : public TBaseEntity {
 public:
  TTaggedEntity() { Tag = RegisterField<TStringValue>("Tag", 0, "", false, true); }
  std::string ClassName() const override { return "TTaggedEntity"; }
  std::unique_ptr<TRecordBase> CreateObject() const override {
    return std::make_unique<TTaggedEntity>();
  }
  TStringValue* Tag;
};

class TTestEntityFactory : public IEntityFactory {
 public:
  // Names must match exactly. An unknown name raises an error that quotes it, so callers never get
  // null from here.
  std::unique_ptr<TBaseEntity> CreateEntity(const std::string& EntityClassName) override {
    if (EntityClassName == "TTaggedEntity") return std::make_unique<TTaggedEntity>();
    if (EntityClassName == "TBaseEntity") return std::make_unique<TBaseEntity>();
    throw ERecordClassesException("invalid EntityType \"" + EntityClassName + "\"");
  }
};

}  // namespace kavet::testing
