/*
 * Registers the common fields and extends the base record's statements with one extra entry each.
 * GetInsertSQL and GetUpdateSQL append it to the caller's list before the base builds the
 * statement, and SetParamsToQuery fills the parameter of the same name, so the names and
 * conditions in these methods have to agree.
 */
#include "core/records/base_entity.h"

#include "core/values/value_text.h"
#include "platform/rtl/unicode.h"

namespace kavet {

TBaseEntity::TBaseEntity(bool UseIdxField) : FUseIdxField(UseIdxField) {
  FId = RegisterField<TIntValue>("Id", rfKey, false);
  FMTS = RegisterField<TDateTimeValue>("Mts", 0, false, dtmDateTime);
  FMU = RegisterField<TStringValue>("Mu", 0, "", false, true);
}

// Hands on the flag so that the new object names its key field the same way.
std::unique_ptr<TRecordBase> TBaseEntity::CreateObject() const {
  return std::make_unique<TBaseEntity>(FUseIdxField);
}

std::string TBaseEntity::GetFieldName(int FieldIndex) const {
  std::string name = TRecordBase::GetFieldName(FieldIndex);
  if (FUseIdxField && rtl::SameText(name, "Id")) return "Idx";
  return name;
}

std::string TBaseEntity::GetDisplayFieldName(int FieldIndex) const {
  std::string name = TRecordBase::GetDisplayFieldName(FieldIndex);
  // Undoes the renaming done in GetFieldName, in case the base's display name is already "Idx".
  if (FUseIdxField && rtl::SameText(name, "Idx")) return "Id";
  return name;
}

std::string TBaseEntity::GetInsertSQL(TNameValueList* FieldList, const std::string& TableName,
                                      bool UseParams) const {
  // The condition on FMU matches the one in SetParamsToQuery; changing only one would leave "CU"
  // unset or set a parameter the statement lacks.
  if (FieldList && FMU->HasValue())
    FieldList->emplace_back("CU", value_text::QuotedSql(FMU->GetValue()));
  return TRecordBase::GetInsertSQL(FieldList, TableName, UseParams);
}

std::string TBaseEntity::GetUpdateSQL(TNameValueList* FieldList, const TNameValueList* PKFieldList,
                                      bool UseParams, const std::string& TableName) const {
  // Added whatever the field values are, which is why SetParamsToQuery sets it for a record that
  // is not new without a further test.
  if (FieldList) FieldList->emplace_back("PreserveTS", value_text::QuotedSql("F"));
  return TRecordBase::GetUpdateSQL(FieldList, PKFieldList, UseParams, TableName);
}

void TBaseEntity::SetParamsToQuery(dataset::TSQLQuery* Qry, const std::string& SQL,
                                   const TParamValueList* Values) const {
  if (!Qry) return;
  TRecordBase::SetParamsToQuery(Qry, SQL, Values);
  // IsNew picks between the update's and the insert's parameter, so the record must still be in
  // the state for which the statement was built.
  if (!IsNew()) {
    Qry->ParamByName("PreserveTS").SetAsBoolean(false);
  } else if (FMU->HasValue()) {
    Qry->ParamByName("CU").SetAsString(FMU->GetValue());
  }
}

}  // namespace kavet
