// Statement building of TRecordBase: insert, update and delete statements from
// a record's changed fields, as literals or as ":name" parameters.

#include "core/records/record_base.h"
#include "core/records/record_db_helper.h"
#include "core/values/integer_values.h"
#include "platform/rtl/format.h"

namespace kavet {

namespace {

// Accepts ASCII letters, digits and underscores with no digit in front: ORDER_2 passes, while
// 2ORDER, dbo.T and an empty name fail. The ranges are spelled out, so the locale has no say.
bool IsPlainIdentifier(std::string_view name) {
  if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
  for (char c : name) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!letter && !(c >= '0' && c <= '9') && c != '_') return false;
  }
  return true;
}

// Table and field names go into a statement as they stand, so only plain
// identifiers are let through.
void CheckIdentifier(const std::string& class_name, const std::string& name) {
  if (!IsPlainIdentifier(name)) {
    throw ERecordClassesException(
        rtl::Format("%s: invalid SQL identifier \"%s\"", class_name, name));
  }
}

std::string Join(const std::vector<std::string>& items, const std::string& separator) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += separator;
    out += items[i];
  }
  return out;
}

}  // namespace

// Picks the statement from the record's state: insert for a new record, delete for a deleted one,
// update for a stored one with fields to write. Without a query the values stand in the text as
// literals; with one, inserts and updates use parameters, which are bound here. Empty text means
// there is nothing to save.
std::string TRecordBase::GetSaveSQL(const std::string& TableName, bool IncludeNullFields,
                                    dataset::TSQLQuery* Qry) {
  // A record made here and deleted before it was ever stored has nothing to
  // save: no statement at all, rather than an insert that would bring back a
  // record the user removed (or a delete by a key the table never held).
  if (FIsNew && FIsDeleted) return std::string();
  TNameValueList field_list;
  TParamValueList params;
  TNameValueList key_list;
  // A new record passes no key list, so its usable key goes among the inserted fields instead of
  // into a where clause.
  GetFieldsAndValuesLists(&field_list, FIsNew ? nullptr : &key_list, Qry ? &params : nullptr,
                          IncludeNullFields);
  std::string sql;
  if (FIsNew) {
    sql = GetInsertSQL(&field_list, TableName, Qry != nullptr);
  } else if (FIsDeleted) {
    // The delete carries its key as literals and needs no parameters, so it returns before the
    // query is touched.
    return GetDeleteSQL(&key_list, TableName);
  } else if (!field_list.empty()) {
    sql = GetUpdateSQL(&field_list, &key_list, Qry != nullptr, TableName);
  }
  // SetParamsToQuery raises on blank SQL, so a save with nothing to write must stop here.
  if (!sql.empty()) SetParamsToQuery(Qry, sql, &params);
  return sql;
}

// Splits the persisted fields into those to write and the key of a stored record. Values receives
// an entry for each one listed, in either list, so that the ":name" parameters can be bound later;
// it points to the record's own values and must not outlive them.
void TRecordBase::GetFieldsAndValuesLists(TNameValueList* FieldsList, TNameValueList* PkValueList,
                                          TParamValueList* Values, bool IncludeNullFields) const {
  if (!FieldsList) {
    throw rtl::EArgumentException(
        rtl::Format("%s.GetFieldsAndValuesLists: FiledsList must be assigned!", ClassName()));
  }
  if (!FIsNew && !PkValueList) {
    throw rtl::EArgumentException(
        rtl::Format("%s.GetFieldsAndValuesLists: PkValueList must be assigned!", ClassName()));
  }
  for (int i = 0; i < FieldCount(); ++i) {
    if (!IsPersisted(i)) continue;
    const TValueBase* value = GetFieldByIndex(i);
    const bool key = IsPrimaryKey(i);
    const bool changed = value->ValueChanged();
    if (!((changed && !IsReadOnly(i)) || key || IncludeNullFields)) continue;
    const std::string name = GetFieldName(i);
    // A null value is written as SQL null (a null Boolean is not read).
    std::string literal =
        value->HasValue() || value->ProvideDefaultValue() ? value->GetAsSqlValue() : std::string();
    // A stored record's key is listed whether or not it changed, because the where clause needs
    // it. An empty literal is kept as it is, so that CheckKeyList can refuse it.
    if (key && !FIsNew) {
      PkValueList->emplace_back(name, literal);
      if (Values) Values->emplace_back(name, value);
      continue;
    }
    const auto* int_key = dynamic_cast<const TIntValue*>(value);
    // Reached by keys of new records only. An unset or negative integer key is left out of the
    // insert: with ID -1 and a changed NAME, just NAME is listed.
    const bool bad_key = key && (!value->HasValue() || (int_key && int_key->GetValue() < 0));
    // A deleted record lists no field for being changed. IncludeNullFields adds the fields that
    // are not keys, even unchanged or read-only ones, but does not bring in a key.
    if ((changed && !FIsDeleted && !bad_key) || (!key && IncludeNullFields)) {
      if (literal.empty()) literal = "null";
      FieldsList->emplace_back(name, literal);
      if (Values) Values->emplace_back(name, value);
    }
  }
}

// Serves both clauses: a comma joins the assignments of set, " and " the conditions of where. With
// parameters the literal is ignored and ID becomes ID=:ID.
std::string TRecordBase::GetNameValueList(const TNameValueList* FieldList,
                                          const std::string& Separator, bool UseParams) const {
  if (!FieldList) {
    throw rtl::EArgumentException(
        rtl::Format("%s.GetNameValueList: FieldList must be assigned!", ClassName()));
  }
  std::vector<std::string> pairs;
  for (const auto& [name, literal] : *FieldList) {
    CheckIdentifier(ClassName(), name);
    pairs.push_back(rtl::Format("%s=%s", name, UseParams ? ":" + name : literal));
  }
  return Join(pairs, Separator);
}

// Update and delete call this before building the where clause. An empty list would leave no
// condition after "where", and an empty literal would end in "ID=". The literal is checked in
// parameter mode too, because a null parameter compared with "=" matches no row in SQL.
void TRecordBase::CheckKeyList(const TNameValueList* PKFieldList, const char* Method) const {
  if (PKFieldList->empty()) {
    throw ERecordClassesException(
        rtl::Format("%s.%s: the record has no key fields!", ClassName(), Method));
  }
  for (const auto& [name, literal] : *PKFieldList) {
    if (literal.empty()) {
      throw ERecordClassesException(
          rtl::Format("%s.%s: key field \"%s\" has no value!", ClassName(), Method, name));
    }
  }
}

std::string TRecordBase::GetInsertSQL(TNameValueList* FieldList, const std::string& TableName,
                                      bool UseParams) const {
  if (TableName.empty()) {
    throw rtl::EArgumentException(
        rtl::Format("%s.GetInsertSQL: TableName may not be blank!", ClassName()));
  }
  if (!FieldList) {
    throw rtl::EArgumentException(
        rtl::Format("%s.GetInsertSQL: FieldList must be assigned!", ClassName()));
  }
  CheckIdentifier(ClassName(), TableName);
  // "insert into T () values()" is no statement: nothing to insert.
  if (FieldList->empty()) return std::string();
  std::vector<std::string> names, values;
  // Both lists grow together, so each value stands at the position of its column. ID and NAME with
  // the literals 7 and 'A' give (ID,NAME) values(7,'A').
  for (const auto& [name, literal] : *FieldList) {
    CheckIdentifier(ClassName(), name);
    names.push_back(name);
    values.push_back(UseParams ? ":" + name : literal);
  }
  return rtl::Format("insert into %s (%s) values(%s)", TableName, Join(names, ","),
                     Join(values, ","));
}

std::string TRecordBase::GetUpdateSQL(TNameValueList* FieldList, const TNameValueList* PKFieldList,
                                      bool UseParams, const std::string& TableName) const {
  if (!FieldList) {
    throw rtl::EArgumentException(
        rtl::Format("%s.GetUpdateSQL: FieldList must be assigned!", ClassName()));
  }
  if (!PKFieldList) {
    throw rtl::EArgumentException(
        rtl::Format("%s.GetUpdateSQL: PKFieldList must be assigned!", ClassName()));
  }
  CheckIdentifier(ClassName(), TableName);
  CheckKeyList(PKFieldList, "GetUpdateSQL");
  // For table T, key ID 7 and a NAME literal of 'A' this gives "update T set NAME='A' where ID=7",
  // or "update T set NAME=:NAME where ID=:ID" with parameters.
  return rtl::Format("update %s set %s where %s", TableName,
                     GetNameValueList(FieldList, ",", UseParams),
                     GetNameValueList(PKFieldList, " and ", UseParams));
}

std::string TRecordBase::GetDeleteSQL(const TNameValueList* PKFieldList,
                                      const std::string& TableName) const {
  if (!PKFieldList) {
    throw rtl::EArgumentException(
        rtl::Format("%s.GetDeleteSQL: PKFieldList must be assigned!", ClassName()));
  }
  CheckIdentifier(ClassName(), TableName);
  // Without this check a record lacking a key value would give a delete with a broken condition.
  CheckKeyList(PKFieldList, "GetDeleteSQL");
  return rtl::Format("delete from %s where %s", TableName,
                     GetNameValueList(PKFieldList, " and ", false));
}

void TRecordBase::SetParamsToQuery(dataset::TSQLQuery* Qry, const std::string& SQL,
                                   const TParamValueList* Values) const {
  // No query means literal mode, where the other arguments do not matter and are not checked.
  if (!Qry) return;
  if (SQL.empty()) {
    throw rtl::EArgumentException(
        rtl::Format("%s.SetParamsToQuery: SQL command may not be blank!", ClassName()));
  }
  if (!Values) {
    throw rtl::EArgumentException(
        rtl::Format("%s.SetParamsToQuery: Values must be assigned!", ClassName()));
  }
  // The order counts: the query is closed before its text changes, and the text is set before
  // ParamByName looks for the names in it. Each name in Values must therefore occur in the SQL as
  // a parameter.
  Qry->Close();
  Qry->SetSQL(SQL);
  for (const auto& [name, value] : *Values) {
    switch (value->GetValueKind()) {
      case vkInteger:
      case vkFloat:
      case vkDateTime:
      case vkString:
      case vkBoolean:
        TRecordDBHelper::SetValueToParam(Qry->ParamByName(name), *value);
        break;
      // Bytes are bound here because SetValueToParam raises for a held vkByte value. An unset one
      // clears the parameter, as it does for the other kinds.
      case vkByte: {
        dataset::TParam& param = Qry->ParamByName(name);
        if (value->HasValue()) {
          param.SetAsByte(dynamic_cast<const TByteValue&>(*value).GetValue());
        } else {
          param.Clear();
        }
        break;
      }
      // Kinds without a parameter form, such as vkInt64 and vkObject, raise here, with the query
      // already closed and holding the new text. In literal mode they do not come this way.
      default:
        throw rtl::EArgumentException(rtl::Format("%s.SetParamsToQuery: unknown value type \"%s\"!",
                                                  ClassName(), value->GetTypeName()));
    }
  }
}

}  // namespace kavet
