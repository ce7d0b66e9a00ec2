#pragma once
// The substitutes of an employee and the personal substitutes.

#include <memory>
#include <string>

#include "core/records/record_collection.h"
#include "core/values/bool_value.h"
#include "core/values/datetime_value.h"
#include "core/values/integer_values.h"
#include "core/values/string_value.h"
#include "web_model/transfer/transfer_objects.h"

namespace kavet {

class TSubstEntity : public TRecordBase {
 public:
  TSubstEntity();

  std::string ClassName() const override { return "TSubstEntity"; }
  std::unique_ptr<TRecordBase> CreateObject() const override {
    return std::make_unique<TSubstEntity>();
  }

  TIntValue* Idx() const { return FIdx; }
  TStringValue* EmpFirstName() const { return FEmpFirstName; }
  TStringValue* EmpSecondName() const { return FEmpSecondName; }
  TStringValue* EmpThirdName() const { return FEmpThirdName; }
  TStringValue* EmpFirstName2() const { return FEmpFirstName2; }
  TStringValue* EmpSecondName2() const { return FEmpSecondName2; }
  TStringValue* EmpThirdName2() const { return FEmpThirdName2; }
  TDateTimeValue* QuitDate() const { return FQuitDate; }
  TStringValue* Email() const { return FEmail; }
  TIntValue* UnitIdx() const { return FUnitIdx; }
  TBoolValue* HasPortalUser() const { return FHasPortalUser; }

  // "Idx", the six names from "FirstName" to "ThirdName2", "QuitDate",
  // "Email" and "UnitIdx" of the current row; stored and unchanged after.
  bool LoadFromDataSet(dataset::TDataSet& DS);
  // The values that are set: id, names, quit date, e-mail, unit, portal user.
  std::unique_ptr<TEmpSubst> ToEmpSubst() const;

 protected:
  // The row's id, six names and "Email"; both loads share them.
  void LoadCommon(dataset::TDataSet& DS);
  void MarkLoaded();

  TIntValue* FIdx;
  TStringValue* FEmpFirstName;
  TStringValue* FEmpSecondName;
  TStringValue* FEmpThirdName;
  TStringValue* FEmpFirstName2;
  TStringValue* FEmpSecondName2;
  TStringValue* FEmpThirdName2;
  TDateTimeValue* FQuitDate;
  TStringValue* FEmail;
  TIntValue* FUnitIdx;
  TBoolValue* FHasPortalUser;
};

class TEmpPersSubstEntity : public TSubstEntity {
 public:
  TEmpPersSubstEntity();

  std::string ClassName() const override { return "TEmpPersSubstEntity"; }
  std::unique_ptr<TRecordBase> CreateObject() const override {
    return std::make_unique<TEmpPersSubstEntity>();
  }

  TIntValue* Priority() const { return FPriority; }

  // As the substitute, with "Priority" and without "QuitDate".
  bool LoadFromDataSet(dataset::TDataSet& DS);
  std::unique_ptr<TEmpPersSubst> ToEmpPersSubst() const;

 private:
  TIntValue* FPriority;
};

class TSubstCollection : public TRecordCollectionBase {
 public:
  std::string ClassName() const override { return "TSubstCollection"; }
  TRecordClass GetRecordClassType() const override { return RecordClassOf<TSubstEntity>(); }
  TSubstEntity* Records(int ItemIndex) const {
    return static_cast<TSubstEntity*>(GetRecord(ItemIndex));
  }
  // The rows read.
  int LoadFromDataSet(dataset::TDataSet& DS, bool Append);
  TEmpSubstList ToEmpSubstList() const;
};

class TEmpPersSubstCollection : public TRecordCollectionBase {
 public:
  std::string ClassName() const override { return "TEmpPersSubstCollection"; }
  TRecordClass GetRecordClassType() const override { return RecordClassOf<TEmpPersSubstEntity>(); }
  TEmpPersSubstEntity* Records(int ItemIndex) const {
    return static_cast<TEmpPersSubstEntity*>(GetRecord(ItemIndex));
  }
  // Always replaces the records; the rows read.
  int LoadFromDataSet(dataset::TDataSet& DS);
  TEmpPersSubstList ToEmpPersSubstList() const;
};

}  // namespace kavet
