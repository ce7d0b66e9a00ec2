/*
 * Describes an absence as a record of registered value objects that can own a collection of day
 * records. A load goes from the absence collection to each entity and from there to its days, and
 * a save takes the same path. The portal classes reuse the columns but read and write the absence
 * row alone. Several load and save methods share a name with different parameters and hide the
 * inherited ones, so the static type or a qualified name decides which one runs.
 */
#pragma once
// Absences (the stored form of leave requests) with the days they take from
// each absence sum, and the portal's view of an absence.

#include <memory>
#include <string>

#include "core/records/record_collection.h"
#include "core/values/bool_value.h"
#include "core/values/datetime_value.h"
#include "core/values/float_value.h"
#include "core/values/integer_values.h"
#include "core/values/string_value.h"

namespace kavet {

// The days of one absence that fall on one absence sum.
class TEmpAbsDaysEntity : public TRecordBase {
 public:
  // Registers the columns and sets the field pointers below, so no accessor is usable before it
  // has run.
  TEmpAbsDaysEntity();

  std::string ClassName() const override { return "TEmpAbsDaysEntity"; }
  std::unique_ptr<TRecordBase> CreateObject() const override {
    return std::make_unique<TEmpAbsDaysEntity>();
  }

  TIntValue* Idx() const { return FIdx; }
  TIntValue* EmpIdx() const { return FEmpIdx; }
  // Holds the Idx of the absence the row belongs to; together with EmpIdx it is what an absence's
  // load filters by.
  TIntValue* EmpAbsIdx() const { return FEmpAbsIdx; }
  TIntValue* EmpAbsSumIdx() const { return FEmpAbsSumIdx; }
  TFloatValue* ActualDays() const { return FActualDays; }
  TFloatValue* PlannedDays() const { return FPlannedDays; }

 private:
  // Set by registration in the constructor and not deleted here. A column added to this list must
  // be registered there as well, since the pointers have no initial value.
  TIntValue* FIdx;
  TIntValue* FEmpIdx;
  TIntValue* FEmpAbsIdx;
  TIntValue* FEmpAbsSumIdx;
  TFloatValue* FActualDays;
  TFloatValue* FPlannedDays;
};

// The day records of one absence. TEmpAbsDbEntity makes its collection with Sorted true and
// empties it before each further load of days.
class TEmpAbsDaysCollection : public TRecordCollectionBase {
 public:
  explicit TEmpAbsDaysCollection(bool Sorted = false) : TRecordCollectionBase(Sorted) {}
  std::string ClassName() const override { return "TEmpAbsDaysCollection"; }
  // Names the type of the collection's records. It must agree with the cast in EmpAbsDays, which
  // does not check the type.
  TRecordClass GetRecordClassType() const override { return RecordClassOf<TEmpAbsDaysEntity>(); }
  TEmpAbsDaysEntity* EmpAbsDays(int ItemIndex) const {
    return static_cast<TEmpAbsDaysEntity*>(GetRecord(ItemIndex));
  }
  // Ownership passes to the collection and the caller's pointer is empty afterwards; the result is
  // that of AddRecord.
  int AddEmpAbsDays(std::unique_ptr<TEmpAbsDaysEntity> EmpAbsDaysdObj) {
    return AddRecord(std::move(EmpAbsDaysdObj));
  }
};

// One absence row with its optional days. The load and save declared here take a days dataset and
// hide the record base's own versions, so code that wants the row alone has to name TRecordBase,
// as this class does itself.
class TEmpAbsDbEntity : public TRecordBase {
 public:
  TEmpAbsDbEntity();

  std::string ClassName() const override { return "TEmpAbsDbEntity"; }
  // Makes a blank absence without a days collection. Derived classes override it to give their own
  // type.
  std::unique_ptr<TRecordBase> CreateObject() const override {
    return std::make_unique<TEmpAbsDbEntity>();
  }

  TIntValue* Idx() const { return FIdx; }
  TIntValue* ItemIdx() const { return FItemIdx; }
  TIntValue* EmpIdx() const { return FEmpIdx; }
  TIntValue* Param3() const { return FParam3; }
  TStringValue* Param4() const { return FParam4; }
  TDateTimeValue* FromDate() const { return FFromDate; }
  TDateTimeValue* ToDate() const { return FToDate; }
  TDateTimeValue* PayedTo() const { return FPayedTo; }
  TFloatValue* AbsDaysCount() const { return FAbsDaysCount; }
  TIntValue* AbsReplace() const { return FAbsReplace; }
  TIntValue* AbsOnDate() const { return FAbsOnDate; }
  TFloatValue* CalcMsr() const { return FCalcMsr; }
  TFloatValue* CalcValue() const { return FCalcValue; }
  TDateTimeValue* DocDate() const { return FDocDate; }
  TStringValue* Printable() const { return FPrintable; }
  TIntValue* ReplEmpIdx() const { return FReplEmpIdx; }
  TIntValue* AbsReasIdx() const { return FAbsReasIdx; }
  TFloatValue* CalcMsrK() const { return FCalcMsrK; }
  TFloatValue* CalcValueK() const { return FCalcValueK; }
  TIntValue* AbsStatus() const { return FAbsStatus; }  // a TEmpAbsStatus ordinal
  // The value 1 marks a manual postponement for IsManualPostpone; an unset value does not count as
  // one.
  TIntValue* ApplyKind() const { return FApplyKind; }
  TIntValue* TempIdx() const { return FTempIdx; }
  TIntValue* PlannedIdx() const { return FPlannedIdx; }
  TIntValue* PostponeYear() const { return FPostponeYear; }
  TStringValue* CU() const { return FCU; }
  TStringValue* MU() const { return FMU; }
  TStringValue* Notes() const { return FNotes; }
  TStringValue* RequestNo() const { return FRequestNo; }
  TDateTimeValue* RequestDate() const { return FRequestDate; }
  TBoolValue* IsRequestSigned() const { return FIsRequestSigned; }
  TBoolValue* IsOrderSigned() const { return FIsOrderSigned; }
  // None until a load with a days dataset made it.
  TEmpAbsDaysCollection* AbsDaysColl() const { return FAbsDaysColl.get(); }

  // A manual postponement: ApplyKind 1 and days loaded.
  bool IsManualPostpone() const;

  // The absence from the current row of AbsDS; with AbsDaysDS also its days
  // (the rows of its employee and absence). AbsDaysDS's filter, position and
  // index are as before afterwards.
  bool LoadFromDataSet(dataset::TDataSet& AbsDS, dataset::TDataSet* AbsDaysDS,
                       bool MatchByName = false);
  // Writes the absence, then its days if both AbsDaysDS and a days collection are there. Callback
  // follows the days only.
  void SaveToDataSet(dataset::TDataSet& AbsDS, dataset::TDataSet* AbsDaysDS,
                     const TTRecordCollectionProgressCallback& Callback = nullptr);

 protected:
  // Set in the constructor, whose order decides the order of registration; the order of these
  // declarations has no effect on it.
  TIntValue* FIdx;
  TIntValue* FItemIdx;
  TIntValue* FEmpIdx;
  TIntValue* FParam3;
  TStringValue* FParam4;
  TDateTimeValue* FFromDate;
  TDateTimeValue* FToDate;
  TDateTimeValue* FPayedTo;
  TFloatValue* FAbsDaysCount;
  TIntValue* FAbsReplace;
  TIntValue* FAbsOnDate;
  TFloatValue* FCalcMsr;
  TFloatValue* FCalcValue;
  TDateTimeValue* FDocDate;
  TStringValue* FPrintable;
  TIntValue* FReplEmpIdx;
  TIntValue* FAbsReasIdx;
  TFloatValue* FCalcValueK;
  TFloatValue* FCalcMsrK;
  TIntValue* FAbsStatus;
  TIntValue* FApplyKind;
  TIntValue* FTempIdx;
  TIntValue* FPlannedIdx;
  TIntValue* FPostponeYear;
  // Owned by the absence. Null means that days were never loaded, while an empty collection means
  // a load found none, and IsManualPostpone depends on that difference. Being a unique_ptr, it
  // also keeps the entity from being copied.
  std::unique_ptr<TEmpAbsDaysCollection> FAbsDaysColl;
  TStringValue* FNotes;
  TStringValue* FRequestNo;
  TDateTimeValue* FRequestDate;
  TStringValue* FCU;
  TStringValue* FMU;
  TBoolValue* FIsOrderSigned;
  TBoolValue* FIsRequestSigned;
};

// An absence with two more dates, both registered read-only. Its load and save take no days
// dataset and hide the inherited ones that do.
class TPortalEmpAbsEntity : public TEmpAbsDbEntity {
 public:
  TPortalEmpAbsEntity();

  std::string ClassName() const override { return "TPortalEmpAbsEntity"; }
  std::unique_ptr<TRecordBase> CreateObject() const override {
    return std::make_unique<TPortalEmpAbsEntity>();
  }

  TDateTimeValue* FromDate2() const { return FFromDate2; }
  TDateTimeValue* ToDate2() const { return FToDate2; }

  // The absence alone, without days.
  bool LoadFromDataSet(dataset::TDataSet& DS, bool MatchByName = false);
  // Goes past TEmpAbsDbEntity straight to the record base, so no days are written even if a
  // collection exists.
  void SaveToDataSet(dataset::TDataSet& AbsDS) { TRecordBase::SaveToDataSet(AbsDS); }

 private:
  TDateTimeValue* FFromDate2;
  TDateTimeValue* FToDate2;
};

// The absences of a dataset, each with its own days. Its load and save take the days dataset as a
// second argument and hand it to every absence in turn.
class TEmpAbsDbCollection : public TRecordCollectionBase {
 public:
  std::string ClassName() const override { return "TEmpAbsDbCollection"; }
  TRecordClass GetRecordClassType() const override { return RecordClassOf<TEmpAbsDbEntity>(); }
  // The cast is unchecked and relies on GetRecordClassType and AddEmpAbsRec letting in nothing but
  // TEmpAbsDbEntity and its descendants.
  TEmpAbsDbEntity* GetEmpAbsRec(int ItemIndex) const {
    return static_cast<TEmpAbsDbEntity*>(GetRecord(ItemIndex));
  }
  // The collection takes the absence over, along with the days it owns.
  int AddEmpAbsRec(std::unique_ptr<TEmpAbsDbEntity> EmpAbsRec) {
    return AddRecord(std::move(EmpAbsRec));
  }

  // Every absence of AbsDS with its days; Callback gets the count so far
  // after each row. The sorting setting and AbsDS's state are kept.
  int LoadFromDataSet(dataset::TDataSet& AbsDS, dataset::TDataSet* AbsDaysDS,
                      const TTRecordCollectionProgressCallback& Callback = nullptr,
                      bool MatchByName = false);
  // Every absence with its days in order (Callback gets each index), then
  // no record counts as changed.
  void SaveToDataSet(dataset::TDataSet& AbsDS, dataset::TDataSet* AbsDaysDS,
                     const TTRecordCollectionProgressCallback& Callback = nullptr);
};

// The same collection for portal absences. GetEmpAbsRec and AddEmpAbsRec hide the inherited
// methods and do not override them, so a call through a TEmpAbsDbCollection reference gets the
// inherited ones. A plain TEmpAbsDbEntity added that way would break the cast in this class's
// GetEmpAbsRec.
class TPortalEmpAbsCollection : public TEmpAbsDbCollection {
 public:
  std::string ClassName() const override { return "TPortalEmpAbsCollection"; }
  // Has to name the portal type, because GetEmpAbsRec below casts each record to it.
  TRecordClass GetRecordClassType() const override { return RecordClassOf<TPortalEmpAbsEntity>(); }
  TPortalEmpAbsEntity* GetEmpAbsRec(int ItemIndex) const {
    return static_cast<TPortalEmpAbsEntity*>(GetRecord(ItemIndex));
  }
  int AddEmpAbsRec(std::unique_ptr<TPortalEmpAbsEntity> EmpAbsRec) {
    return AddRecord(std::move(EmpAbsRec));
  }

  // The record model's own load and save.
  int LoadFromDataSet(dataset::TDataSet& AbsDS,
                      const TTRecordCollectionProgressCallback& Callback = nullptr,
                      bool MatchByName = false) {
    // The qualified name skips TEmpAbsDbCollection's load, which would expect a days dataset as
    // its second argument.
    return TRecordCollectionBase::LoadFromDataSet(AbsDS, Callback, MatchByName);
  }
  void SaveToDataSet(dataset::TDataSet& AbsDS,
                     const TTRecordCollectionProgressCallback& Callback = nullptr) {
    // Likewise skips the inherited save and its loop over the absences' days.
    TRecordCollectionBase::SaveToDataSet(AbsDS, Callback);
  }
};

}  // namespace kavet
