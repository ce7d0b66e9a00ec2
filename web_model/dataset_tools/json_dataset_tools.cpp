/*
 * Converts dataset rows to JSON, as a value tree or straight as text, and JSON arrays back to
 * rows, guided by a list that pairs field names with member names. Both writers pass each value
 * through PutFieldValue, which picks the JSON form by field type and hands it to a cell object
 * that builds or writes it. Reading appends one record per array element and fills it field by
 * field. In both directions an optional event sees each field first, and the built-in conversion
 * runs only when the event declines. The writers start at the dataset's current row and leave it
 * at the end.
 */
#include "web_model/dataset_tools/json_dataset_tools.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/helpers/base64.h"
#include "platform/json/json_number.h"
#include "platform/json/json_writer.h"

namespace kavet {

using dataset::TField;
using dataset::TFieldType;

namespace {

// Appends `value` as `width` decimal digits (zero-padded).
void PutDigits(std::string& out, int value, int width) {
  // The width must not exceed these 8 characters and the value must not be negative. Digits are
  // filled from the right, so 7 with width 3 gives 007, while 1234 with width 2 would keep only
  // 34.
  char digits[8];
  for (int i = width - 1; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  out.append(digits, width);
}

// Dates as stored, no time-zone conversion: "yyyy-MM-dd", "hh:nn:ss.zzz"
// and "yyyy-MM-ddThh:nn:ss.zzzZ".
std::string DateText(rtl::TDateTime value, TFieldType type) {
  rtl::DateParts p = rtl::DecodeDateTime(value);
  std::string out;
  // 24 is the length of the longest form: 10 characters of date, the T, 12 of time and the Z.
  out.reserve(24);
  if (type != dataset::ftTime) {
    PutDigits(out, p.year, 4);
    out += '-';
    PutDigits(out, p.month, 2);
    out += '-';
    PutDigits(out, p.day, 2);
    if (type == dataset::ftDate) return out;
    out += 'T';
  }
  PutDigits(out, p.hour, 2);
  out += ':';
  PutDigits(out, p.minute, 2);
  out += ':';
  PutDigits(out, p.second, 2);
  out += '.';
  PutDigits(out, p.msec, 3);
  if (type != dataset::ftTime) out += 'Z';
  return out;
}

// "hh:nn[:ss[.zzz]]", the form time fields are written in.
bool TryTimeText(const std::string& text, rtl::TDateTime& result) {
  // Here used counts the characters accepted so far. The %n that sets it is not included in
  // sscanf's result, hence the comparisons with 2 and 1 below.
  int h = 0, n = 0, s = 0, z = 0, used = 0;
  if (std::sscanf(text.c_str(), "%2d:%2d%n", &h, &n, &used) != 2) return false;
  // When the text ends here, this reads the string's terminating null, so the short form skips the
  // seconds.
  if (text[used] == ':') {
    int more = 0;
    if (std::sscanf(text.c_str() + used, ":%2d%n", &s, &more) != 1) return false;
    used += more;
    if (text[used] == '.') {
      int digits = 0;
      // The count includes the dot, so three characters must follow it: ".5" gives 2 and is
      // refused instead of being read as 5 milliseconds.
      if (std::sscanf(text.c_str() + used, ".%3d%n", &z, &digits) != 1 || digits != 4) {
        return false;
      }
      used += digits;
    }
  }
  // The whole text must be used up: for "08:30:15.250" the count goes 5, 8, 12 and matches the
  // size, while "08:30x" stops at 5 of 6 and is refused.
  return used == static_cast<int>(text.size()) && rtl::TryEncodeTime(h, n, s, z, result);
}

rtl::TDateTime ReadDateTime(const json::Value& member, TFieldType type) {
  const std::string& text = member.AsString();
  rtl::TDateTime value = 0;
  // The ISO form is tried first for every type; the bare time is a fallback for time fields alone,
  // so a date field does not take it.
  if (rtl::TryISO8601ToDate(text, value, true)) return value;
  if (type == dataset::ftTime && TryTimeText(text, value)) return value;
  throw rtl::EJSONException(rtl::Format("'%s' is not a valid ISO 8601 date-time", text));
}

// The JSON form of a field's value, by its type, handed to `cell` (a tree
// value or text written straight: both give the same JSON). Raises for a
// type without a JSON form.
template <class TCell>
void PutFieldValue(TField& Field, TCell& cell) {
  // Tested before the type, so a null field of an unsupported type still gives null; the error
  // comes only with a row that holds a value.
  if (Field.IsNull()) return cell.Null();
  switch (Field.DataType()) {
    case dataset::ftString:
    case dataset::ftWideString:
      return cell.Text(Field.AsString());
    case dataset::ftSmallint:
    case dataset::ftInteger:
    case dataset::ftAutoInc:
    case dataset::ftShortint:
    case dataset::ftByte:
      return cell.Integer(Field.AsInteger());
    case dataset::ftWord:
    case dataset::ftLongWord:
      // Kept unsigned so that the upper half of the 32-bit range stays positive: 4294967295 must
      // not turn into -1.
      return cell.Integer(static_cast<unsigned>(Field.AsLongWord()));
    case dataset::ftLargeint:
      return cell.Integer(static_cast<long long>(Field.AsLargeInt()));
    case dataset::ftFloat:
      return cell.Float(Field.AsFloat());
    case dataset::ftSingle:
      // Widening keeps the single's exact value, so a stored 0.1 reaches the cell as about
      // 0.100000001490116, not as the double 0.1.
      return cell.Float(static_cast<double>(Field.AsSingle()));
    case dataset::ftBoolean:
      return cell.Boolean(Field.AsBoolean());
    case dataset::ftDate:
    case dataset::ftTime:
    case dataset::ftDateTime:
    case dataset::ftTimeStamp:
      return cell.Text(DateText(Field.AsDateTime(), Field.DataType()));
    case dataset::ftBytes:
    case dataset::ftBlob:
    case dataset::ftMemo:
    case dataset::ftGraphic:
      // Memo fields take this path too, so their text travels as Base64 of the stored bytes and
      // not as a readable string.
      return cell.Text(EncodeBase64(Field.AsBytes()));
    case dataset::ftGuid:
      return cell.Text(dataset::GuidToString(Field.AsGuid()));
    default:
      throw EJsonDatasetException(
          rtl::Format("FieldToJsonValue(): unsupported field type %s",
                      std::string(dataset::FieldTypeName(Field.DataType()))));
  }
}

// A cell as a value of the tree.
struct TTreeCell {
  // Empty until PutFieldValue calls one of the methods below. It calls exactly one or raises, so a
  // finished conversion always leaves a value here, with JSON null for a null field.
  std::optional<json::Value> Value;
  void Null() { Value.emplace(); }
  void Text(std::string text) { Value.emplace(std::move(text)); }
  void Integer(long long value) { Value.emplace(value); }
  void Float(double value) { Value.emplace(value); }
  void Boolean(bool value) { Value.emplace(value); }
};

// A cell written straight into the answer's text.
struct TTextCell {
  json::AsciiStreamWriter& Out;
  void Null() { Out.Raw("null"); }
  void Text(const std::string& text) { Out.String(text); }
  void Integer(long long value) {
    // The longest 64-bit integer takes 20 characters with its sign, so to_chars cannot run out of
    // room and its error code needs no check.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    Out.Raw(std::string_view(digits, static_cast<size_t>(end - digits)));
  }
  // NaN and the infinities have no JSON form: null, as in the tree.
  void Float(double value) {
    if (std::isfinite(value)) {
      Out.Raw(json::FormatDouble(value));
    } else {
      Out.Raw("null");
    }
  }
  void Boolean(bool value) {
    Out.Raw(value ? std::string_view("true") : std::string_view("false"));
  }
};

// The fields of the mappings, looked up once (the fields stay the same while
// the rows are walked).
std::vector<TField*> MappedFields(const std::vector<TDatasetToJsonMapper>& FieldMappings,
                                  dataset::TDataSet& DataSet) {
  // A name that is not found stays in the list as a null pointer. That keeps the indexes in step
  // with FieldMappings, and CheckMappedField raises for it when its member is due.
  std::vector<TField*> fields;
  fields.reserve(FieldMappings.size());
  for (const auto& mapping : FieldMappings)
    fields.push_back(DataSet.FindField(mapping.DbFieldName));
  return fields;
}

void CheckMappedField(const TField* Field, const TDatasetToJsonMapper& Mapping) {
  if (!Field) {
    throw EJsonDatasetException(
        rtl::Format("RecordToJsonObject(): invalid field name \"%s\"", Mapping.DbFieldName));
  }
}

void CheckDatasetArguments(const std::vector<TDatasetToJsonMapper>& FieldMappings,
                           const dataset::TDataSet* DataSet) {
  // An empty list must be refused: DatasetToJsonText takes an empty list of looked-up fields as
  // the sign of the first row, and without mappings that list would never fill.
  if (FieldMappings.empty()) {
    throw EJsonDatasetException("DatasetToJson(): invalid FieldMappings!");
  }
  if (!DataSet) throw EJsonDatasetException("DatasetToJson(): DataSet not assigned!");
}

}  // namespace

std::optional<json::Value> TJsonDatasetTools::DatasetToJson(
    const std::vector<TDatasetToJsonMapper>& FieldMappings, dataset::TDataSet* DataSet,
    const TFieldToJsonEvent& OnConvertField) {
  CheckDatasetArguments(FieldMappings, DataSet);
  // A closed dataset gives no value at all, whereas an open one without rows gives an empty array.
  if (!DataSet->Active()) return std::nullopt;
  json::Value result = json::Value::NewArray();
  // Only the rows from the current one on are converted: with 10 records and RecNo 4, room is made
  // for 7.
  if (!DataSet->Eof()) result.Elements().reserve(DataSet->RecordCount() - DataSet->RecNo() + 1);
  // Each name is looked up once, on the first row (an empty dataset raises
  // nothing).
  std::vector<TField*> fields;
  while (!DataSet->Eof()) {
    if (fields.empty()) fields = MappedFields(FieldMappings, *DataSet);
    result.Add(RecordToJsonObject(FieldMappings, fields, OnConvertField));
    DataSet->Next();
  }
  return result;
}

std::optional<std::string> TJsonDatasetTools::DatasetToJsonText(
    const std::vector<TDatasetToJsonMapper>& FieldMappings, dataset::TDataSet* DataSet,
    const TFieldToJsonEvent& OnConvertField) {
  CheckDatasetArguments(FieldMappings, DataSet);
  if (!DataSet->Active()) return std::nullopt;
  // The member names as written, each once for all rows.
  std::vector<std::string> names;
  names.reserve(FieldMappings.size());
  for (const auto& mapping : FieldMappings) {
    std::string name;
    json::WriteJSONString(mapping.JsonName, name);
    names.push_back(std::move(name) + ':');
  }
  std::string text;
  json::AsciiStreamWriter out(text);
  // The cell writes through the same writer as the brackets, commas and names, so the order of the
  // calls is the order of the text.
  TTextCell cell{out};
  std::vector<TField*> fields;
  out.Raw('[');
  while (!DataSet->Eof()) {
    // The list is empty only before the first row, so this test also decides whether a comma must
    // separate the row from the one before.
    if (fields.empty()) {
      fields = MappedFields(FieldMappings, *DataSet);
    } else {
      out.Raw(',');
    }
    out.Raw('{');
    bool first = true;
    for (size_t i = 0; i < FieldMappings.size(); ++i) {
      CheckMappedField(fields[i], FieldMappings[i]);
      std::optional<json::Value> converted;
      // The event is asked before the comma and the name are written, because it may drop the
      // member and text already written is not taken back.
      const bool by_event = OnConvertField && OnConvertField(*fields[i], converted);
      if (by_event && !converted) continue;  // the event dropped the member
      // The index cannot decide about the comma: if the event drops member 0, member 1 is the
      // first one written and must not have a comma before it.
      if (!first) out.Raw(',');
      first = false;
      out.Raw(names[i]);
      if (by_event) {
        out.Put(*converted);
      } else {
        PutFieldValue(*fields[i], cell);
      }
    }
    out.Raw('}');
    DataSet->Next();
  }
  out.Raw(']');
  out.Finish();
  return text;
}

json::Value TJsonDatasetTools::RecordToJsonObject(
    const std::vector<TDatasetToJsonMapper>& FieldMappings, const std::vector<TField*>& Fields,
    const TFieldToJsonEvent& OnConvertField) {
  json::Value object = json::Value::NewObject();
  object.GetMembers().reserve(FieldMappings.size());
  for (size_t i = 0; i < FieldMappings.size(); ++i) {
    CheckMappedField(Fields[i], FieldMappings[i]);
    // A dropped member leaves its name out of the object altogether, so rows of one array may
    // differ in their members.
    if (auto value = FieldToJsonValue(*Fields[i], OnConvertField)) {
      object.AddPair(FieldMappings[i].JsonName, std::move(*value));
    }
  }
  return object;
}

std::optional<json::Value> TJsonDatasetTools::FieldToJsonValue(
    TField& Field, const TFieldToJsonEvent& OnConvertField) {
  if (OnConvertField) {
    std::optional<json::Value> value;
    // True means that the event has decided, even with an empty value, which drops the member; to
    // write a null it must set a JSON null. After false, anything it put into the value is
    // discarded.
    if (OnConvertField(Field, value)) return value;
  }
  TTreeCell cell;
  PutFieldValue(Field, cell);
  // A member of a local object is not moved implicitly on return, so without the move the JSON
  // value would be copied.
  return std::move(cell.Value);
}

int TJsonDatasetTools::JsonToDataset(const json::Value* JsonArray, dataset::TDataSet* DataSet,
                                     const std::vector<TDatasetToJsonMapper>& FieldMappings,
                                     const TJsonToFieldEvent& OnConvertField) {
  // A missing array counts as no records and is answered before the other arguments are checked,
  // so it raises nothing even without mappings or a dataset.
  if (!JsonArray) return 0;
  if (FieldMappings.empty()) {
    throw EJsonDatasetException("JsonToDataset(): invalid FieldMappings!");
  }
  if (!DataSet) throw EJsonDatasetException("JsonToDataset(): DataSet must be assigned!");
  if (!DataSet->Active()) throw EJsonDatasetException("JsonToDataset(): DataSet is not active!");
  if (!JsonArray->IsArray()) {
    throw EJsonDatasetException(rtl::Format("JsonToDataset(): a JSON %s is not an array!",
                                            json::KindName(JsonArray->GetKind())));
  }
  int count = 0;
  for (const json::Value& element : JsonArray->Elements()) {
    DataSet->Append();
    if (JsonValueToRecord(&element, *DataSet, FieldMappings, OnConvertField)) {
      DataSet->Post();
      ++count;
    } else {
      DataSet->Cancel();
    }
  }
  return count;
}

bool TJsonDatasetTools::JsonValueToRecord(const json::Value* JsonValue, dataset::TDataSet& DataSet,
                                          const std::vector<TDatasetToJsonMapper>& FieldMappings,
                                          const TJsonToFieldEvent& OnConvertField) {
  if (!JsonValue) return false;
  for (const auto& mapping : FieldMappings) {
    // Looked up while a record is being filled, so a wrong field name raises only when the array
    // has at least one element.
    TField* field = DataSet.FindField(mapping.DbFieldName);
    if (!field) {
      throw EJsonDatasetException(
          rtl::Format("JsonValueToRecord(): invalid field name \"%s\"", mapping.DbFieldName));
    }
    JsonValueToField(*JsonValue, mapping.JsonName, *field, OnConvertField);
  }
  return true;
}

void TJsonDatasetTools::JsonValueToField(const json::Value& JsonValue, const std::string& JsonName,
                                         TField& Field, const TJsonToFieldEvent& OnConvertField) {
  // The event gets the whole element, not just the named member, and runs before that member is
  // looked up, so it can fill a field from several members or from one under another name.
  if (OnConvertField && OnConvertField(JsonValue, JsonName, Field)) return;
  // A null element clears each field that the event did not handle, and the record still counts:
  // without an event, the array [null] adds one record with its mapped fields cleared.
  if (JsonValue.IsNull()) {
    Field.Clear();
    return;
  }
  const json::Value& member = JsonValue.At(JsonName);
  // A null member clears the field, as a null field writes a null member.
  if (member.IsNull()) {
    Field.Clear();
    return;
  }
  switch (Field.DataType()) {
    case dataset::ftString:
    case dataset::ftWideString:
      Field.SetAsString(member.AsString());
      return;
    case dataset::ftSmallint:
    case dataset::ftInteger:
    case dataset::ftAutoInc:
    case dataset::ftShortint:
    case dataset::ftByte:
      Field.SetAsInteger(member.AsInt());
      return;
    case dataset::ftLongWord:
      // Read as 64 bits because an unsigned 32-bit value may exceed the signed range: 3000000000
      // is above 2147483647.
      Field.SetAsLargeInt(member.AsInt64());
      return;
    case dataset::ftLargeint:
      Field.SetAsLargeInt(member.AsInt64());
      return;
    case dataset::ftFloat:
      Field.SetAsFloat(member.AsDouble());
      return;
    case dataset::ftSingle:
      Field.SetAsSingle(static_cast<float>(member.AsDouble()));
      return;
    case dataset::ftBoolean:
      Field.SetAsBoolean(member.AsBool());
      return;
    case dataset::ftDate:
    case dataset::ftTime:
    case dataset::ftDateTime:
    case dataset::ftTimeStamp:
      Field.SetAsDateTime(ReadDateTime(member, Field.DataType()));
      return;
    case dataset::ftBytes:
    case dataset::ftBlob:
    case dataset::ftMemo:
    case dataset::ftGraphic:
      Field.SetAsBytes(DecodeBase64(member.AsString()));
      return;
    case dataset::ftGuid:
      Field.SetAsGuid(dataset::StringToGuid(member.AsString()));
      return;
    default:
      throw EJsonDatasetException(
          rtl::Format("JsonValueToField(): unsupported field type %s",
                      std::string(dataset::FieldTypeName(Field.DataType()))));
  }
}

}  // namespace kavet
