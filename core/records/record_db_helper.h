#pragma once
// TRecordDBHelper: the exchange between records and datasets: value kinds of
// field types, one value to or from a field or a parameter, a record to or
// from the current row, a row located by a record's key, and a client
// dataset made from a record (and back).

#include <memory>
#include <string>
#include <vector>

#include "core/records/record_base.h"
#include "platform/dataset/dataset.h"

namespace kavet {

struct TRecordDBHelper {
  // Raises "GetValueKind(): invalid field type" for a type that maps to no kind.
  static TValueKind GetValueKind(dataset::TFieldType FldType, const std::string& FldName);
  // The field type (and size) that holds a value of this kind.
  static void GetFieldType(const TValueBase& ValueObj, dataset::TFieldType& FieldType,
                           int& FieldSize);
  static void GetValueFromField(const dataset::TField& Fld, TValueBase& ValueObj);
  static void SetValueToField(dataset::TField& Fld, const TValueBase& ValueObj);
  static void SetValueToParam(dataset::TParam& Param, const TValueBase& ValueObj);

  // Reads the current row into the record: by position when the persisted
  // fields match the columns in number (and not by name), else by name.
  static void LoadRecordFromDataSet(dataset::TDataSet& ADS, TRecordBase& ARecObj, bool AMatchByName,
                                    bool ARelatedEntities);
  // Appends a new record; edits the located row of a stored, changed one.
  static void SaveRecordToDataSet(dataset::TDataSet& DS, TRecordBase& RecObj);
  static void SaveRecordToParams(dataset::TParams& Params, const TRecordBase& RecObj);
  static bool LocateRecordInDataSet(dataset::TDataSet& DS, const TRecordBase& RecObj);

  static std::unique_ptr<dataset::TClientDataSet> CreateDataSet(const TRecordBase& RecObj);
  // The field names as comma text.
  static std::string GetFieldList(const dataset::TDataSet& CDS);
  // A plain record with one value per field definition (only the named ones
  // when names are given, compared without regard to case).
  static std::unique_ptr<TRecordBase> CreateRecordFromDataSet(const dataset::TDataSet& DS);
  static std::unique_ptr<TRecordBase> CreateRecordFromDataSet(
      const dataset::TDataSet& DS, const std::vector<std::string>& FieldNames);
};

}  // namespace kavet
