#pragma once
// The JSON of values, records and collections. A record is an object with a
// member per field (named by GetJSONFieldName), a collection an array of such
// objects, bare or as the one member of an object. The option bits
// (TRecordJsonOption) tune both directions. Text is written with every
// character below 32 and above 127 escaped.

#include <string>

#include "core/records/record_base.h"
#include "core/records/record_collection.h"
#include "platform/json/json_value.h"

namespace kavet {

// Sets a value from a JSON value; a missing one, or one whose text is "null"
// (JSON null or the string "null"), clears it. Failures raise
// TValueClassException "%s.LoadFromJson: %s".
void LoadFromJson(TValueBase& Value, const json::Value* JsonValue);
// The JSON of a value: null without a value, numbers, Booleans, strings,
// date-times as "yyyy-MM-ddThh:nn:ss.zzzZ", records and collections held by
// object values as objects and arrays.
json::Value ToJsonValue(TValueBase& Value, TRecordJsonOptions Options);

// The object of a record (or, for a record holding a dominated object value,
// that value's JSON alone). With joEmptyDateAsNull the record's empty dates
// are cleared.
json::Value RecordToJSONObject(TRecordBase& Rec, TRecordJsonOptions Options);
// Empty when the root name is empty and joBareArray is clear; the root name
// does not appear in the text.
std::string RecordToJSON(TRecordBase& Rec, const std::string& RootName, TRecordJsonOptions Options);
// Text that is not JSON raises and leaves the record as it was; blank text
// and JSON that is not an object hold no members.
void RecordFromJSON(TRecordBase& Rec, const std::string& Text, TRecordJsonOptions Options);
void RecordFromJSONValue(TRecordBase& Rec, const json::Value& Json, TRecordJsonOptions Options);

// Text that is not JSON raises and leaves the collection as it was; blank
// text, or JSON of another shape, gives an empty collection.
void CollectionFromJSON(TRecordCollectionBase& Coll, const std::string& Text,
                        TRecordJsonOptions Options);
// Empty for an empty collection.
std::string CollectionToJSON(TRecordCollectionBase& Coll, const std::string& RootName,
                             TRecordJsonOptions Options);

}  // namespace kavet
