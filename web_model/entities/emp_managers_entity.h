#pragma once
// The managers of an employee, personal or through the unit.

#include <cstdint>
#include <memory>
#include <string>

#include "core/records/record_collection.h"
#include "core/values/integer_values.h"
#include "core/values/string_value.h"
#include "web_model/transfer/transfer_objects.h"

namespace kavet {

enum TEmpManagerType : uint8_t { emtPersonal = 0, emtUnit = 1 };

class TEmpManagersEntity : public TRecordBase {
 public:
  TEmpManagersEntity();

  std::string ClassName() const override { return "TEmpManagersEntity"; }
  std::unique_ptr<TRecordBase> CreateObject() const override {
    return std::make_unique<TEmpManagersEntity>();
  }

  TIntValue* ManagerId() const { return FManagerId; }
  TStringValue* ManagerName() const { return FManagerName; }
  TStringValue* ManagerName2() const { return FManagerName2; }
  TStringValue* ManagerEmail() const { return FManagerEmail; }
  TIntValue* Priority() const { return FPriority; }
  TEmpManagerType ManagerType() const { return FManagerType; }
  void SetManagerType(TEmpManagerType Value) { FManagerType = Value; }

  // The current row: "Idx", "Email", "Priority", the names "FirstName
  // ThirdName" and "FirstName2 ThirdName2"; then the record counts as
  // stored and unchanged.
  bool LoadFromDataSet(dataset::TDataSet& DS, TEmpManagerType MngrType);
  // Id from ManagerId, the names, priority and e-mail where they are set.
  std::unique_ptr<TEmpManager> ToEmpManager() const;

 private:
  TIntValue* FManagerId;
  TStringValue* FManagerName;
  TStringValue* FManagerName2;
  TStringValue* FManagerEmail;
  TIntValue* FPriority;
  TEmpManagerType FManagerType = emtUnit;
};

class TEmpManagersCollection : public TRecordCollectionBase {
 public:
  std::string ClassName() const override { return "TEmpManagersCollection"; }
  TRecordClass GetRecordClassType() const override { return RecordClassOf<TEmpManagersEntity>(); }
  TEmpManagersEntity* Records(int ItemIndex) const {
    return static_cast<TEmpManagersEntity*>(GetRecord(ItemIndex));
  }

  // A manager whose id is already in the collection is refused: -1, and the
  // refused record is freed.
  int AddRecord(std::unique_ptr<TRecordBase> RecObj) override;
  // The managers added (refused duplicates are not counted).
  int LoadFromDataSet(dataset::TDataSet& DS, TEmpManagerType MngrType, bool Append);
  TEmpManagerList ToEmpManagerList() const;
};

}  // namespace kavet
