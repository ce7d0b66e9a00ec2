/*
 * Turns values, records and collections into JSON and back. Reading parses the whole text before
 * the target is touched, then looks up a member for each record field and converts that member's
 * text to the field's kind. Writing runs through RecordToJSONObject and ToJsonValue, which call
 * each other for records and collections held in object values and pass the same options down. The
 * LoadFromJson and ToJson methods of the record classes are thin entries to these functions, and
 * the compressed form adds inflating and a code page conversion in front.
 */
#include "core/records/record_json.h"

#include <iterator>

#include "core/helpers/compressed_data.h"
#include "core/values/bool_value.h"
#include "core/values/datetime_value.h"
#include "core/values/float_value.h"
#include "core/values/integer_values.h"
#include "core/values/object_value.h"
#include "core/values/string_value.h"
#include "core/values/value_text.h"
#include "platform/json/json_parser.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format.h"
#include "platform/rtl/unicode.h"

namespace kavet {

namespace {

// The electronic file's empty date, 31.12.2040.
constexpr rtl::TDateTime kEmptyDate = 51501.0;

int32_t IntegerOf(const std::string& text) {
  auto parsed = value_text::ParseInteger(text, 32);
  if (!parsed) throw rtl::EConvertError(rtl::Format("'%s' is not a valid integer value", text));
  return static_cast<int32_t>(*parsed);
}

// The words are matched without regard to case, then a number is tried: "TRUE" and "1" give true,
// "0.0" gives false, and "yes" raises.
bool BooleanOf(const std::string& text) {
  if (rtl::SameTextAscii(text, "true")) return true;
  if (rtl::SameTextAscii(text, "false")) return false;
  if (auto number = value_text::ParseFloat(text, '.')) return *number != 0;
  throw rtl::EConvertError(rtl::Format("'%s' is not a valid boolean value", text));
}

// A class that does not fit the reported kind throws std::bad_cast, which LoadFromJson catches and
// reports as its own exception.
template <typename V>
V& As(TValueBase& value) {
  return dynamic_cast<V&>(value);
}

// Converts from the member's text, not its JSON type, so the string "12" loads into an integer
// value just as a number would. In the cases that convert here, bad text raises before SetValue
// and the old value stays.
void LoadKnownKind(TValueBase& Value, const json::Value& JsonValue) {
  const std::string text = JsonValue.Text();
  switch (Value.GetValueKind()) {
    case vkInteger:
      As<TIntValue>(Value).SetValue(IntegerOf(text));
      return;
    case vkByte:
      // Keeps the low eight bits: 300 is stored as 44 and -1 as 255.
      As<TByteValue>(Value).SetValue(static_cast<uint8_t>(IntegerOf(text) & 0xFF));
      return;
    case vkFloat: {
      auto number = value_text::ParseFloat(text, '.');
      if (!number)
        throw rtl::EConvertError(rtl::Format("'%s' is not a valid floating point value", text));
      As<TFloatValue>(Value).SetValue(*number);
      return;
    }
    case vkBoolean:
      As<TBoolValue>(Value).SetValue(BooleanOf(text));
      return;
    case vkDateTime: {
      rtl::TDateTime date = 0;
      if (!rtl::TryISO8601ToDate(text, date, true)) {
        throw rtl::EConvertError(rtl::Format("'%s' is not a valid date and time", text));
      }
      As<TDateTimeValue>(Value).SetValue(date);
      return;
    }
    // Strings and 64-bit integers come here as well, since they have no case above.
    default:
      if (JsonValue.IsArray()) {
        if (auto* array = dynamic_cast<TArrayValueBase*>(&Value)) {
          for (const auto& item : JsonValue.Elements()) array->Add(item.Text());
        }
      }
      Value.SetAsString(text);
      return;
  }
}

// Blank text holds no JSON at all; other text must parse.
std::optional<json::Value> ParseOrRaise(const std::string& Text, const std::string& ClassName) {
  if (rtl::Trim(Text).empty()) return std::nullopt;
  try {
    return json::Parse(Text);
  } catch (const std::exception& e) {
    throw ERecordClassesException(rtl::Format("%s.LoadFromJson: %s", ClassName, e.what()));
  }
}

}  // namespace

void LoadFromJson(TValueBase& Value, const json::Value* JsonValue) {
  try {
    // JSON null and any value whose text is "null" (a query field holds every
    // value as a string) clear the value.
    if (!JsonValue || JsonValue->Text() == "null") {
      Value.Clear();
      return;
    }
    // Conversion errors and failed casts alike leave as TValueClassException with the value's
    // class name in front.
    LoadKnownKind(Value, *JsonValue);
  } catch (const std::exception& e) {
    throw TValueClassException(rtl::Format("%s.LoadFromJson: %s", Value.ClassName(), e.what()));
  }
}

// Takes the value as non-const because writing can change it: a nested record may have its empty
// dates cleared on the way.
json::Value ToJsonValue(TValueBase& Value, TRecordJsonOptions Options) {
  if (!Value.HasValue()) return json::Value();
  switch (Value.GetValueKind()) {
    case vkInteger:
      return json::Value(As<TIntValue>(Value).GetValue());
    case vkByte:
      return json::Value(static_cast<int>(As<TByteValue>(Value).GetValue()));
    case vkInt64:
      return json::Value(static_cast<long long>(As<TInt64Value>(Value).GetValue()));
    case vkFloat:
      return json::Value(As<TFloatValue>(Value).GetValue());
    case vkBoolean:
      return json::Value(As<TBoolValue>(Value).GetValue());
    case vkDateTime:
      return json::Value(rtl::DateToISO8601(As<TDateTimeValue>(Value).GetValue()));
    case vkObject: {
      auto& object_value = As<TObjectValue>(Value);
      TObject* object = object_value.Value();
      if (auto* record = dynamic_cast<TRecordBase*>(object))
        return RecordToJSONObject(*record, Options);
      if (auto* collection = dynamic_cast<TRecordCollectionBase*>(object)) {
        json::Value array = json::Value::NewArray();
        for (int i = 0; i < collection->Count(); ++i) {
          TRecordBase* record = collection->Records(i);
          // Deleted records stay in the collection and are just left out of the array, unless
          // joDeletedRecords asks for them.
          if (record->IsDeleted() && !(Options & joDeletedRecords)) continue;
          array.Add(RecordToJSONObject(*record, Options));
        }
        return array;
      }
      if (object) return object_value.ToJSON();
      // A value that counts as held but has no object is written as {}, not as null.
      return json::Value::NewObject();
    }
    default:
      return json::Value(Value.GetAsString());
  }
}

json::Value RecordToJSONObject(TRecordBase& Rec, TRecordJsonOptions Options) {
  json::Value result = json::Value::NewObject();
  for (int i = 0; i < Rec.FieldCount(); ++i) {
    if ((Options & joSkipNotPersisted) && !Rec.IsPersisted(i)) continue;
    TValueBase* value = Rec.Fields(i);
    // Fields without a value are left out here, so a reader that lacks joKeepMissing clears them
    // by their absence.
    if (!value->HasValue() && !(Options & joNullFields)) continue;
    if (Options & joEmptyDateAsNull) {
      auto* date = dynamic_cast<TDateTimeValue*>(value);
      // Runs after the test for unset fields, so a cleared date still gets its member, as null,
      // even without joNullFields. The match is exact: 51501.0 is cleared, 51501.5 is kept.
      if (date && date->HasValue() && date->GetValue() == kEmptyDate) date->Clear();
    }
    if (auto* object = dynamic_cast<TObjectValue*>(value); object && object->IsDominated()) {
      // The dominated value replaces the whole object: members already added are dropped and later
      // fields are not visited.
      return ToJsonValue(*value, Options);
    }
    result.AddPair(Rec.GetJSONFieldName(i), ToJsonValue(*value, Options));
  }
  return result;
}

std::string RecordToJSON(TRecordBase& Rec, const std::string& RootName,
                         TRecordJsonOptions Options) {
  if (RootName.empty() && !(Options & joBareArray)) return std::string();
  return RecordToJSONObject(Rec, Options).ToJSON();
}

// The record's fields drive the load, so members without a matching field are ignored. For fields
// A and B, {"A":1} sets A and clears B; with joKeepMissing B keeps its value. A member that fails
// to convert ends the load with the earlier fields already set.
void RecordFromJSONValue(TRecordBase& Rec, const json::Value& Json, TRecordJsonOptions Options) {
  for (int i = 0; i < Rec.FieldCount(); ++i) {
    TValueBase* value = Rec.Fields(i);
    const json::Value* member = Json.GetValue(Rec.GetJSONFieldName(i));
    if (!member) {
      if (!(Options & joKeepMissing)) value->Clear();
      continue;
    }
    if (Rec.IsPersisted(i) || !(Options & joSkipNotPersisted)) LoadFromJson(*value, member);
  }
}

void RecordFromJSON(TRecordBase& Rec, const std::string& Text, TRecordJsonOptions Options) {
  // Text that does not parse would otherwise clear every field: the record's
  // data would be lost on bad input.
  std::optional<json::Value> json = ParseOrRaise(Text, Rec.ClassName());
  // Blank text becomes a JSON null without members, so the fields are cleared unless joKeepMissing
  // is set.
  RecordFromJSONValue(Rec, json ? *json : json::Value(), Options);
}

void CollectionFromJSON(TRecordCollectionBase& Coll, const std::string& Text,
                        TRecordJsonOptions Options) {
  std::optional<json::Value> json = ParseOrRaise(Text, Coll.ClassName());
  const bool was_sorted = Coll.Sorted();
  // Sorting is off while records are added, so they go in with the array's order and are sorted
  // once at the end. This and Clear come after parsing, which may raise.
  Coll.SetSorted(false);
  Coll.Clear();
  const json::Value* array = nullptr;
  if (json && (Options & joBareArray)) {
    array = json->IsArray() ? &*json : nullptr;
  } else if (json && json->IsObject()) {
    // The array is looked up under the class name alone. Text that CollectionToJSON wrote with
    // another root name therefore loads as an empty collection.
    array = json->GetValue(Coll.ClassName());
    if (array && !array->IsArray()) array = nullptr;
  }
  static const json::Array kNoElements;
  const json::Array& elements = array ? array->Elements() : kNoElements;
  try {
    for (const auto& element : elements) {
      std::unique_ptr<TRecordBase> record = Coll.CreateEntityObject();
      // An entity factory may make nothing for a class name it does not know.
      if (!record) {
        throw ERecordClassesException(
            rtl::Format("%s: cannot create entity object", Coll.ClassName()));
      }
      // An element that is not an object still makes a record, loaded as if it had no members. The
      // load comes before AddRecord, so a record that fails is destroyed and not added, while
      // those added earlier remain.
      RecordFromJSONValue(*record, element.IsObject() ? element : json::Value(), Options);
      Coll.AddRecord(std::move(record));
    }
  } catch (...) {
    // The load's own error is the one to report, not one of sorting.
    if (was_sorted) {
      try {
        Coll.SetSorted(true);
      } catch (...) {
      }
    }
    throw;
  }
  // Outside the try block, so after a good load an error from sorting does reach the caller.
  if (was_sorted) Coll.SetSorted(true);
}

std::string CollectionToJSON(TRecordCollectionBase& Coll, const std::string& RootName,
                             TRecordJsonOptions Options) {
  // Tests the count with deleted records included. If they are all deleted and left out, the
  // result is an empty array, not empty text.
  if (Coll.Count() == 0) return std::string();
  json::Value array = json::Value::NewArray();
  for (int i = 0; i < Coll.Count(); ++i) {
    TRecordBase* record = Coll.Records(i);
    if (record->IsDeleted() && !(Options & joDeletedRecords)) continue;
    array.Add(RecordToJSONObject(*record, Options));
  }
  if (Options & joBareArray) return array.ToJSON();
  json::Value root = json::Value::NewObject();
  root.AddPair(RootName, std::move(array));
  return root.ToJSON();
}

void TRecordBase::LoadFromJson(const std::string& JsonText, TRecordJsonOptions Options,
                               const std::string&) {
  RecordFromJSON(*this, JsonText, Options);
}

std::string TRecordBase::ToJson(TRecordJsonOptions Options, const std::string& RootName) {
  // The class name stands in for an empty root name, which RecordToJSON would answer with empty
  // text unless joBareArray is set.
  return RecordToJSON(*this, RootName.empty() ? ClassName() : RootName, Options);
}

void TRecordCollectionBase::LoadFromJson(const std::string& JsonText, TRecordJsonOptions Options) {
  CollectionFromJSON(*this, JsonText, Options);
}

void TRecordCollectionBase::LoadFromCompressedJson(std::istream& Stream,
                                                   TRecordJsonOptions Options) {
  // An earlier read to the end can leave the fail bit set, and seekg would then not move. Reading
  // starts at the beginning wherever the stream stood.
  Stream.clear();
  Stream.seekg(0);
  const std::string compressed{std::istreambuf_iterator<char>(Stream),
                               std::istreambuf_iterator<char>()};
  std::string text;
  // An empty stream is not inflated; its empty text gives an empty collection. An error while
  // inflating leaves the collection as it was.
  if (!compressed.empty()) {
    const std::vector<uint8_t> bytes = InflateZlib(std::span<const uint8_t>(
        reinterpret_cast<const uint8_t*>(compressed.data()), compressed.size()));
    // The text is in the system's ANSI code page (Windows-1251).
    text = rtl::Cp1251ToUtf8(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  CollectionFromJSON(*this, text, Options);
}

std::string TRecordCollectionBase::ToJson(TRecordJsonOptions Options, const std::string& RootName) {
  // The default root name is the one CollectionFromJSON looks for, so such text can be loaded
  // back.
  return CollectionToJSON(*this, RootName.empty() ? ClassName() : RootName, Options);
}

}  // namespace kavet
