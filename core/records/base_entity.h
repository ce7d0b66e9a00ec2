#pragma once
// TBaseEntity: the record with the key "Id", the change time "Mts" and the
// changing user "Mu" that most entities derive from. Its statements tell the
// server who changes the row ("CU") and that the change time is to be set
// anew ("PreserveTS" false).

#include <memory>
#include <string>

#include "core/records/record_base.h"
#include "core/values/datetime_value.h"
#include "core/values/integer_values.h"
#include "core/values/string_value.h"

namespace kavet {

class TBaseEntity : public TRecordBase {
 public:
  // With UseIdxField the key field is named "Idx" towards datasets,
  // statements and JSON, and shown as "Id".
  explicit TBaseEntity(bool UseIdxField = false);

  std::string ClassName() const override { return "TBaseEntity"; }
  std::unique_ptr<TRecordBase> CreateObject() const override;

  TIntValue* Id() const { return FId; }
  TDateTimeValue* Mts() const { return FMTS; }
  TStringValue* Mu() const { return FMU; }
  bool UseIdxField() const { return FUseIdxField; }

  std::string GetFieldName(int FieldIndex) const override;
  std::string GetDisplayFieldName(int FieldIndex) const override;

 protected:
  std::string GetInsertSQL(TNameValueList* FieldList, const std::string& TableName,
                           bool UseParams) const override;
  std::string GetUpdateSQL(TNameValueList* FieldList, const TNameValueList* PKFieldList,
                           bool UseParams, const std::string& TableName) const override;
  void SetParamsToQuery(dataset::TSQLQuery* Qry, const std::string& SQL,
                        const TParamValueList* Values) const override;

 private:
  TIntValue* FId;
  TDateTimeValue* FMTS;
  TStringValue* FMU;
  bool FUseIdxField;
};

}  // namespace kavet
