/*
 * Moves values between records and dataset rows, query parameters and field definitions. Loading
 * walks the record's fields in LoadFields, passes columns to GetValueFromField and ends by marking
 * the record as stored and unchanged; the save methods rely on those marks to choose what to
 * write. Writing goes through SetValueToField or SetValueToParam, which deal with an unset value
 * first and share WriteValue for the rest. The mapping between field types and value kinds decides
 * which columns are accepted, and a type or kind outside it raises ERecordClassesException.
 * Nothing is kept between calls: the state lives in the record and in the dataset with its current
 * row.
 */
#include "core/records/record_db_helper.h"

#include "core/records/record_collection.h"
#include "core/values/object_value.h"
#include "core/values/value_factory.h"
#include "platform/rtl/format.h"
#include "platform/rtl/unicode.h"

namespace kavet {

namespace {

// The value as its class, for the kinds a dataset exchanges.
template <typename V>
const V& ValueAs(const TValueBase& value, const char* method) {
  // The reported kind does not prove the class, so the cast is checked and a mismatch raises.
  if (auto* typed = dynamic_cast<const V*>(&value)) return *typed;
  throw ERecordClassesException(
      rtl::Format("%s(): unsupported type for field \"%s\"", method, value.GetTypeName()));
}

// Reuses the const overload's check. Casting const away is allowed because the value was passed in
// as non-const.
template <typename V>
V& ValueAs(TValueBase& value, const char* method) {
  return const_cast<V&>(ValueAs<V>(static_cast<const TValueBase&>(value), method));
}

// Feeds the by-position test in LoadRecordFromDataSet. With related set, records held by object
// values are counted too, at any depth: 3 persisted fields and a held record with 2 give 5,
// without related 3.
int PersistedFieldCount(const TRecordBase& record, bool related) {
  int count = 0;
  for (int i = 0; i < record.FieldCount(); ++i) {
    if (record.IsPersisted(i)) ++count;
    if (!related) continue;
    if (auto* object = dynamic_cast<const TObjectValue*>(record.Fields(i))) {
      if (auto* nested = dynamic_cast<const TRecordBase*>(object->Value())) {
        count += PersistedFieldCount(*nested, related);
      }
    }
  }
  return count;
}

bool AnyValueHeld(const TRecordBase& record) {
  for (int i = 0; i < record.FieldCount(); ++i) {
    if (record.Fields(i)->HasValue()) return true;
  }
  return false;
}

// Has to run after the fields are filled: a change mark left over from loading would make the next
// save write that column back.
void MarkLoaded(TRecordBase& record) {
  record.MarkAsNotNew();
  record.MarkNotToDelete();
  record.ResetValuesChanged();
}

// Reads the record's fields from the current row, advancing `position` for
// every column read by position; nested records continue from there.
void LoadFields(dataset::TDataSet& ds, TRecordBase& record, bool by_position, bool match_by_name,
                bool related, int& position) {
  for (int i = 0; i < record.FieldCount(); ++i) {
    TValueBase* value = record.Fields(i);
    // With related set, an object value reads no column itself. A held record is filled from the
    // same row, a held collection is left alone, and anything else is left to LoadData.
    if (related) {
      if (auto* object = dynamic_cast<TObjectValue*>(value)) {
        if (auto* nested = dynamic_cast<TRecordBase*>(object->Value())) {
          // The position moves only in reads by position, so it is still 0 when the outer record
          // goes by name, and the nested one then goes by name too. It is shared by reference so
          // that later outer fields continue after the nested record's columns.
          LoadFields(ds, *nested, position > 0 && !match_by_name, match_by_name, related, position);
          MarkLoaded(*nested);
          // Only ever sets the flag; a nested record without values leaves its owner's state as it
          // was.
          if (AnyValueHeld(*nested)) object->SetHasValue(true);
        } else if (!dynamic_cast<TRecordCollectionBase*>(object->Value())) {
          object->LoadData();
        }
        continue;
      }
    }
    // Must come before the position advances: a field that is not persisted has no column, and
    // counting it would shift the fields after it.
    if (!record.IsPersisted(i)) continue;
    if (by_position) {
      TRecordDBHelper::GetValueFromField(ds.Fields(position), *value);
      ++position;
    } else if (const dataset::TField* field = ds.FindField(record.GetFieldName(i))) {
      // A field whose name has no column in the dataset keeps its present value.
      TRecordDBHelper::GetValueFromField(*field, *value);
    }
  }
}

}  // namespace

// Several column types fold into one kind, so the exact type cannot be recovered from the result.
// Types not listed raise, which also ends a load or the building of a record that meets such a
// column.
TValueKind TRecordDBHelper::GetValueKind(dataset::TFieldType FldType, const std::string&) {
  switch (FldType) {
    case dataset::ftSmallint:
    case dataset::ftInteger:
    case dataset::ftWord:
    case dataset::ftAutoInc:
      return vkInteger;
    case dataset::ftFloat:
    case dataset::ftCurrency:
      return vkFloat;
    case dataset::ftDate:
    case dataset::ftTime:
    case dataset::ftDateTime:
    case dataset::ftTimeStamp:
      return vkDateTime;
    case dataset::ftString:
    case dataset::ftWideString:
      return vkString;
    case dataset::ftBoolean:
      return vkBoolean;
    default:
      throw ERecordClassesException(rtl::Format("%s(): invalid field type", "GetValueKind"));
  }
}

// Chooses the column CreateDataSet makes for a value. A Boolean becomes text of size 1, which
// GetValueFromField accepts for a Boolean value; GetValueKind sees that column as text, so a
// record built from the definitions gets a string value there. Kinds without a case, such as
// vkByte, raise.
void TRecordDBHelper::GetFieldType(const TValueBase& ValueObj, dataset::TFieldType& FieldType,
                                   int& FieldSize) {
  FieldSize = 0;
  switch (ValueObj.GetValueKind()) {
    case vkInteger:
      FieldType = dataset::ftInteger;
      break;
    case vkFloat:
      FieldType = dataset::ftFloat;
      break;
    case vkDateTime:
      FieldType = dataset::ftTimeStamp;
      break;
    case vkString:
      FieldType = dataset::ftString;
      FieldSize = 255;
      break;
    case vkBoolean:
      FieldType = dataset::ftString;
      FieldSize = 1;
      break;
    default:
      throw ERecordClassesException(
          rtl::Format("%s(): invalid value type \"%s\"", "GetFieldType", ValueObj.GetTypeName()));
  }
}

void TRecordDBHelper::GetValueFromField(const dataset::TField& Fld, TValueBase& ValueObj) {
  // Types are compared before the null test, so an unsuitable column is reported even when this
  // row holds null in it.
  const TValueKind field_kind = GetValueKind(Fld.DataType(), Fld.FieldName());
  const TValueKind value_kind = ValueObj.GetValueKind();
  // Besides equal kinds, a Boolean may come from text of size 1 or from a number, and an integer
  // from a float column. The reverse does not hold: a float value refuses an integer column.
  const bool compatible =
      field_kind == value_kind ||
      (value_kind == vkBoolean && ((field_kind == vkString && Fld.Size() == 1) ||
                                   field_kind == vkInteger || field_kind == vkFloat)) ||
      (value_kind == vkInteger && field_kind == vkFloat);
  if (!compatible) {
    throw ERecordClassesException(rtl::Format("%s.%s(): incompatible type for field \"%s\"",
                                              ValueObj.ClassName(), "GetValueFromField",
                                              Fld.FieldName()));
  }
  if (Fld.IsNull()) {
    ValueObj.Clear();
    return;
  }
  constexpr const char* kMethod = "GetValueFromField";
  switch (value_kind) {
    case vkInteger:
      ValueAs<TIntValue>(ValueObj, kMethod).SetValue(Fld.AsInteger());
      break;
    case vkFloat:
      ValueAs<TFloatValue>(ValueObj, kMethod).SetValue(Fld.AsFloat());
      break;
    case vkDateTime:
      ValueAs<TDateTimeValue>(ValueObj, kMethod).SetValue(Fld.AsDateTime());
      break;
    case vkString:
      ValueAs<TStringValue>(ValueObj, kMethod).SetValue(Fld.AsString());
      break;
    case vkBoolean: {
      // Numbers are compared with zero, so 2 in an integer column loads as true and 0 as false.
      const bool text_or_boolean = field_kind == vkString || field_kind == vkBoolean;
      ValueAs<TBoolValue>(ValueObj, kMethod)
          .SetValue(text_or_boolean ? Fld.AsBoolean() : Fld.AsFloat() != 0);
      break;
    }
    default:
      break;  // rejected by the type check above
  }
}

namespace {

// Writes a held value to a field or a parameter: numbers and date-times
// alike for both, texts and Booleans through the writers given.
template <typename Target, typename TextWriter, typename BooleanWriter>
void WriteValue(Target& target, const TValueBase& value, const char* method, TextWriter write_text,
                BooleanWriter write_boolean) {
  // Callers deal with unset values first, so the getters here run on held ones. vkByte has no case
  // and raises, so a byte parameter has to be bound elsewhere, as SetParamsToQuery does.
  switch (value.GetValueKind()) {
    case vkInteger:
      target.SetAsInteger(ValueAs<TIntValue>(value, method).GetValue());
      break;
    case vkFloat:
      target.SetAsFloat(ValueAs<TFloatValue>(value, method).GetValue());
      break;
    case vkDateTime:
      target.SetAsDateTime(ValueAs<TDateTimeValue>(value, method).GetValue());
      break;
    case vkString:
      write_text(ValueAs<TStringValue>(value, method).GetValue());
      break;
    case vkBoolean:
      write_boolean(ValueAs<TBoolValue>(value, method).GetValue());
      break;
    default:
      throw ERecordClassesException(
          rtl::Format("%s(): unsupported type for field \"%s\"", method, value.GetTypeName()));
  }
}

}  // namespace

void TRecordDBHelper::SetValueToField(dataset::TField& Fld, const TValueBase& ValueObj) {
  if (!ValueObj.HasValue()) {
    if (dynamic_cast<const dataset::TClientDataSet*>(&Fld.DataSet())) {
      Fld.SetAsString("");
    } else {
      Fld.Clear();
    }
    return;
  }
  WriteValue(
      Fld, ValueObj, "SetValueToField",
      [&Fld](const std::string& text) {
        // Equal text is not assigned again, so the field is left untouched.
        if (Fld.AsString() != text) Fld.SetAsString(text);
      },
      [&Fld](bool value) {
        // ftBoolean is ruled out by type first, so it takes a real Boolean whatever its storage.
        // Other integer or float columns get 1 or 0, which GetValueFromField turns back by its
        // comparison with zero.
        const dataset::TFieldStorage storage = dataset::StorageOf(Fld.DataType());
        const bool numeric =
            Fld.DataType() != dataset::ftBoolean && (storage == dataset::TFieldStorage::Integer ||
                                                     storage == dataset::TFieldStorage::Float);
        if (numeric) {
          Fld.SetAsFloat(value ? 1.0 : 0.0);
        } else {
          Fld.SetAsBoolean(value);
        }
      });
}

void TRecordDBHelper::SetValueToParam(dataset::TParam& Param, const TValueBase& ValueObj) {
  if (!ValueObj.HasValue()) {
    Param.Clear();
    return;
  }
  WriteValue(
      Param, ValueObj, "SetValueToParam",
      [&Param](const std::string& text) { Param.SetAsString(text); },
      [&Param](bool value) { Param.SetAsBoolean(value); });
}

void TRecordDBHelper::LoadRecordFromDataSet(dataset::TDataSet& ADS, TRecordBase& ARecObj,
                                            bool AMatchByName, bool ARelatedEntities) {
  int position = 0;
  // Equal counts are the whole test; names are not compared. With 3 persisted fields and 3
  // columns, columns 0, 1 and 2 go to the fields in order, so the query must list them in that
  // order. With 4 columns the load goes by name.
  const bool by_position =
      !AMatchByName && PersistedFieldCount(ARecObj, ARelatedEntities) == ADS.FieldCount();
  LoadFields(ADS, ARecObj, by_position, AMatchByName, ARelatedEntities, position);
  MarkLoaded(ARecObj);
}

// Moves the cursor to the record's row, or to an appended one, and posts it. The record's new and
// changed marks stay as they are.
void TRecordDBHelper::SaveRecordToDataSet(dataset::TDataSet& DS, TRecordBase& RecObj) {
  if (!RecObj.IsNew()) {
    if (RecObj.GetChangedFieldsCount() == 0) return;
    // Skipping a changed record silently would lose its changes.
    if (!LocateRecordInDataSet(DS, RecObj)) {
      throw ERecordClassesException(rtl::Format(
          "%s.SaveToDataSet: the record's row was not found in the dataset!", RecObj.ClassName()));
    }
    DS.Edit();
  } else {
    DS.Append();
  }
  // Starts after Edit or Append, so Cancel runs only once the dataset has entered an edit. A
  // missing column or a failed Post both end here, and the error goes on to the caller.
  try {
    for (int i = 0; i < RecObj.FieldCount(); ++i) {
      if (!RecObj.IsPersisted(i) || RecObj.IsReadOnly(i)) continue;
      const TValueBase* value = RecObj.Fields(i);
      // A new record writes its unset values too, while a stored one writes just the columns that
      // changed.
      if (RecObj.IsNew() || value->ValueChanged())
        SetValueToField(DS.FieldByName(RecObj.GetFieldName(i)), *value);
    }
    DS.Post();
  } catch (...) {
    // A half-written row must not be posted by the next cursor move.
    DS.Cancel();
    throw;
  }
}

// Parameters of skipped fields are not touched and keep what they held before the call.
void TRecordDBHelper::SaveRecordToParams(dataset::TParams& Params, const TRecordBase& RecObj) {
  for (int i = 0; i < RecObj.FieldCount(); ++i) {
    if (!RecObj.IsPersisted(i)) continue;
    // A new record's key is not bound, even when it holds a value.
    if (RecObj.IsNew() && RecObj.IsPrimaryKey(i)) continue;
    const TValueBase* value = RecObj.Fields(i);
    if (!RecObj.IsNew() && !value->ValueChanged()) continue;
    SetValueToParam(Params.ParamByName(RecObj.GetFieldName(i)), *value);
  }
}

bool TRecordDBHelper::LocateRecordInDataSet(dataset::TDataSet& DS, const TRecordBase& RecObj) {
  const std::string names = RecObj.GetIdFieldNames();
  // Without key fields there is nothing to search by; SaveRecordToDataSet turns this false into an
  // error.
  if (names.empty()) return false;
  return DS.Locate(names, RecObj.GetIdFieldValues(), 0);
}

// Fields that are not persisted get a column too. The caller owns the dataset, which has the
// structure but none of the record's values.
std::unique_ptr<dataset::TClientDataSet> TRecordDBHelper::CreateDataSet(const TRecordBase& RecObj) {
  auto cds = std::make_unique<dataset::TClientDataSet>();
  for (int i = 0; i < RecObj.FieldCount(); ++i) {
    dataset::TFieldType type = dataset::ftUnknown;
    int size = 0;
    GetFieldType(*RecObj.Fields(i), type, size);
    cds->FieldDefs().Add(RecObj.GetFieldName(i), type, size, false);
  }
  // The definitions must be complete by now, because the dataset is built from them.
  cds->CreateDataSet();
  return cds;
}

std::string TRecordDBHelper::GetFieldList(const dataset::TDataSet& CDS) {
  std::string text;
  for (const auto& name : CDS.GetFieldNames()) {
    if (!text.empty()) text += ',';
    // An empty name needs quotes, or it would vanish between two commas.
    bool quote = name.empty();
    for (char c : name) {
      // The unsigned comparison keeps bytes above 127, as in UTF-8 names, from being negative and
      // passing for control characters. ID and Full Name give ID,"Full Name".
      if (static_cast<unsigned char>(c) <= ' ' || c == ',' || c == '"') quote = true;
    }
    if (!quote) {
      text += name;
      continue;
    }
    text += '"';
    for (char c : name) {
      // A quote inside the name is doubled, so a"b becomes "a""b".
      if (c == '"') text += '"';
      text += c;
    }
    text += '"';
  }
  return text;
}

namespace {

// A null names takes all definitions, an empty list none. Fields follow the dataset's order, not
// that of the list, and a listed name without a definition is ignored.
std::unique_ptr<TRecordBase> RecordOfFieldDefs(const dataset::TDataSet& DS,
                                               const std::vector<std::string>* names) {
  auto record = std::make_unique<TRecordBase>();
  for (const auto& def : DS.FieldDefs().List()) {
    if (names) {
      bool named = false;
      for (const auto& name : *names) named = named || rtl::SameText(name, def.Name);
      // Skipping before GetValueKind means that a column of an unsupported type raises only if it
      // is wanted.
      if (!named) continue;
    }
    record->AddField(
        def.Name,
        TValueFactory::CreateObject(TRecordDBHelper::GetValueKind(def.DataType, def.Name)), 0);
  }
  return record;
}

}  // namespace

std::unique_ptr<TRecordBase> TRecordDBHelper::CreateRecordFromDataSet(const dataset::TDataSet& DS) {
  return RecordOfFieldDefs(DS, nullptr);
}

std::unique_ptr<TRecordBase> TRecordDBHelper::CreateRecordFromDataSet(
    const dataset::TDataSet& DS, const std::vector<std::string>& FieldNames) {
  return RecordOfFieldDefs(DS, &FieldNames);
}

}  // namespace kavet
