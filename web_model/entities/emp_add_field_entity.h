/*
 * Models one row that ties an employee to an additional field and holds its text value. The
 * collection fills itself with such rows from a data set and turns them into a list of transfer
 * objects, while the entity does the same conversion for a single record.
 */
#pragma once
// The value of one additional field of an employee.

#include <memory>
#include <string>

#include "core/records/record_collection.h"
#include "core/values/integer_values.h"
#include "core/values/string_value.h"
#include "web_model/transfer/transfer_objects.h"

namespace kavet {

class TEmpAddFieldEntity : public TRecordBase {
 public:
  TEmpAddFieldEntity();

  std::string ClassName() const override { return "TEmpAddFieldEntity"; }
  std::unique_ptr<TRecordBase> CreateObject() const override {
    return std::make_unique<TEmpAddFieldEntity>();
  }

  TIntValue* Idx() const { return FIdx; }
  TIntValue* EmpIdx() const { return FEmpIdx; }
  TIntValue* AddFieldIdx() const { return FAddFieldIdx; }
  TStringValue* StrValue() const { return FStrValue; }

  std::unique_ptr<TEmpAddFieldEnt> ToEmpAddFieldEnt() const;

 private:
  // Plain pointers without initialisers, so the constructor has to set each one before an accessor
  // is used.
  TIntValue* FIdx;
  TIntValue* FEmpIdx;
  TIntValue* FAddFieldIdx;
  TStringValue* FStrValue;
};

class TEmpAddFieldCollection : public TRecordCollectionBase {
 public:
  std::string ClassName() const override { return "TEmpAddFieldCollection"; }
  TRecordClass GetRecordClassType() const override { return RecordClassOf<TEmpAddFieldEntity>(); }
  TEmpAddFieldEntity* Records(int ItemIndex) const {
    // The cast is unchecked and relies on the collection holding TEmpAddFieldEntity records, the
    // class that GetRecordClassType names.
    return static_cast<TEmpAddFieldEntity*>(GetRecord(ItemIndex));
  }
  // Each row through the record model's load (by position); the rows read.
  int LoadFromDataSet(dataset::TDataSet& DS, bool Append);
  TEmpAddFieldEntList ToEmpAddFieldEntList() const;
};

}  // namespace kavet
