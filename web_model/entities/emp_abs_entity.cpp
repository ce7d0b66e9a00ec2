/*
 * Loads and saves absences together with the days that belong to them. The collection walks the
 * absence dataset and lets each entity read its own row; the entity then filters the shared days
 * dataset by the keys it has just read and fills its own days collection. Both levels put the
 * datasets back afterwards, also when an exception passes through, because the same days dataset
 * serves the next absence. Saving writes each absence before its days.
 */
#include "web_model/entities/emp_abs_entity.h"

#include "core/dataset_status/dataset_status.h"
#include "platform/rtl/format.h"
#include "web_model/entities/entity_fields.h"

namespace kavet {

using namespace entity_fields;

TEmpAbsDaysEntity::TEmpAbsDaysEntity() {
  FIdx = Int(*this, "IDX", rfKey);
  FEmpIdx = Int(*this, "EMPIDX");
  FEmpAbsIdx = Int(*this, "EMPABSIDX");
  FEmpAbsSumIdx = Int(*this, "EMPABSSUMIDX");
  FActualDays = Float(*this, "ACTUALDAYS");
  FPlannedDays = Float(*this, "PLANNEDDAYS");
}

TEmpAbsDbEntity::TEmpAbsDbEntity() {
  FIdx = Int(*this, "IDX", rfKey);
  FItemIdx = Int(*this, "ITEMIDX");
  FEmpIdx = Int(*this, "EMPIDX");
  FParam3 = Int(*this, "PARAM3");
  FParam4 = Text(*this, "PARAM4");
  // The period, PAYEDTO and REQUESTDATE are registered as dates without a time; DOCDATE below
  // keeps the default mode of Date.
  FFromDate = Date(*this, "FROMDATE", 0, dtmDateOnly);
  FToDate = Date(*this, "TODATE", 0, dtmDateOnly);
  FPayedTo = Date(*this, "PAYEDTO", 0, dtmDateOnly);
  FAbsDaysCount = Float(*this, "ABSDAYSCOUNT");
  FAbsReplace = Int(*this, "ABSREPLACE");
  FAbsOnDate = Int(*this, "ABSONDATE");
  FCalcMsr = Float(*this, "CALCMSR");
  FCalcValue = Float(*this, "CALCVALUE");
  FDocDate = Date(*this, "DOCDATE");
  FPrintable = Text(*this, "PRINTABLE");
  FReplEmpIdx = Int(*this, "REPLEMPIDX");
  FAbsReasIdx = Int(*this, "ABSREASIDX");
  FCalcMsrK = Float(*this, "CALCMSRK");
  FCalcValueK = Float(*this, "CALCVALUEK");
  FAbsStatus = Int(*this, "ABSSTATUS");
  FApplyKind = Int(*this, "APPLYKIND");
  FTempIdx = Int(*this, "TEMPIDX");
  FPlannedIdx = Int(*this, "PLANNEDIDX");
  FPostponeYear = Int(*this, "POSTPONEYEAR");
  FCU = Text(*this, "CU");
  FMU = Text(*this, "MU");
  // The notes keep their text as the user wrote it.
  FNotes = RegisterField<TStringValue>("NOTES", 0, "", true, false);
  FRequestNo = Text(*this, "REQUESTNO");
  FRequestDate = Date(*this, "REQUESTDATE", 0, dtmDateOnly);
  FIsRequestSigned = Bool(*this, "IsRequestSigned", rfReadOnly);
  FIsOrderSigned = Bool(*this, "IsOrderSigned", rfReadOnly);
}

// HasValue comes first so that an unset ApplyKind is not compared. For the days it is enough that
// the collection exists: an absence loaded with a days dataset that had no rows for it still
// passes.
bool TEmpAbsDbEntity::IsManualPostpone() const {
  return FApplyKind->HasValue() && FApplyKind->GetValue() == 1 && FAbsDaysColl != nullptr;
}

bool TEmpAbsDbEntity::LoadFromDataSet(dataset::TDataSet& AbsDS, dataset::TDataSet* AbsDaysDS,
                                      bool MatchByName) {
  TDataSetStatus days_status;
  bool was_filtered = false;
  if (AbsDaysDS) {
    // Taken before anything touches the dataset, since the load below switches the filter on.
    was_filtered = AbsDaysDS->Filtered();
    days_status.Save(*AbsDaysDS);
  }
  // The saved state includes whether the filter was on: turning it on for
  // the days would otherwise leave an old, switched-off filter in force.
  auto restore = [&] {
    if (!AbsDaysDS) return;
    AbsDaysDS->SetFiltered(was_filtered);
    days_status.Restore(*AbsDaysDS);
  };
  bool result = false;
  try {
    // The absence must be read first: the filter for the days is built from the EMPIDX and IDX
    // this call loads.
    result = TRecordBase::LoadFromDataSet(AbsDS, MatchByName);
    if (result && AbsDaysDS) {
      if (FAbsDaysColl) {
        // The collection is emptied and used again, so a pointer got from AbsDaysColl() outlives a
        // second load, while the day records in it do not.
        FAbsDaysColl->Clear();
      } else {
        FAbsDaysColl = std::make_unique<TEmpAbsDaysCollection>(true);
      }
      AbsDaysDS->SetFiltered(true);
      // Employee 7 with absence 42 gives "EMPIDX=7 AND EMPABSIDX=42".
      AbsDaysDS->SetFilter(
          rtl::Format("EMPIDX=%d AND EMPABSIDX=%d", FEmpIdx->AsItemID(), FIdx->AsItemID()));
      // The days are read with MatchByName false, whatever the caller chose for the absence.
      FAbsDaysColl->TRecordCollectionBase::LoadFromDataSet(*AbsDaysDS, nullptr, false, true);
    }
  } catch (...) {
    restore();
    throw;
  }
  restore();
  return result;
}

void TEmpAbsDbEntity::SaveToDataSet(dataset::TDataSet& AbsDS, dataset::TDataSet* AbsDaysDS,
                                    const TTRecordCollectionProgressCallback& Callback) {
  TRecordBase::SaveToDataSet(AbsDS);
  // An absence whose days were never loaded has no collection, so its rows in AbsDaysDS are left
  // alone. Callback goes to the days' save, not to the absence.
  if (AbsDaysDS && FAbsDaysColl) FAbsDaysColl->SaveToDataSet(*AbsDaysDS, Callback);
}

TPortalEmpAbsEntity::TPortalEmpAbsEntity() {
  FFromDate2 = Date(*this, "FromDate2", rfReadOnly);
  FToDate2 = Date(*this, "ToDate2", rfReadOnly);
}

bool TPortalEmpAbsEntity::LoadFromDataSet(dataset::TDataSet& DS, bool MatchByName) {
  // With no days dataset no collection is made, so IsManualPostpone stays false for an absence
  // loaded only this way.
  return TEmpAbsDbEntity::LoadFromDataSet(DS, nullptr, MatchByName);
}

int TEmpAbsDbCollection::LoadFromDataSet(dataset::TDataSet& AbsDS, dataset::TDataSet* AbsDaysDS,
                                         const TTRecordCollectionProgressCallback& Callback,
                                         bool MatchByName) {
  const bool was_sorted = Sorted();
  Clear();
  TDataSetStatus status;
  status.Save(AbsDS);
  // Sorting is off while rows are added; restore turns it on again if it was on, on the error path
  // too.
  SetSorted(false);
  int count = 0;
  auto restore = [&] {
    status.Restore(AbsDS);
    if (was_sorted) SetSorted(true);
  };
  try {
    for (AbsDS.First(); !AbsDS.Eof(); AbsDS.Next()) {
      std::unique_ptr<TRecordBase> record = CreateEntityObject();
      // The cast is unchecked: the collection's record class must be TEmpAbsDbEntity or derive
      // from it.
      static_cast<TEmpAbsDbEntity&>(*record).LoadFromDataSet(AbsDS, AbsDaysDS, MatchByName);
      AddRecord(std::move(record));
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

void TEmpAbsDbCollection::SaveToDataSet(dataset::TDataSet& AbsDS, dataset::TDataSet* AbsDaysDS,
                                        const TTRecordCollectionProgressCallback& Callback) {
  for (int i = 0; i < Count(); ++i) {
    // No callback is passed on, so the caller hears of absences only, not of single days.
    GetEmpAbsRec(i)->SaveToDataSet(AbsDS, AbsDaysDS);
    // This is the index, while loading reports a count: three absences give 0, 1, 2 here and 1, 2,
    // 3 there.
    if (Callback) Callback(*this, i);
  }
  // Reached only after the last absence was written; an exception on the way skips it.
  ResetValuesChanged();
}

}  // namespace kavet
