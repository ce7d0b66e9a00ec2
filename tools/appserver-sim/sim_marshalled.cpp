/*
 * Reads and edits marshalled objects, JSON of the form {"type": ..., "fields": {...}}. A server
 * method first gets its parameter through MarshalledObject, which checks the shape and type, then
 * reads members with the Field functions. These look the name up through Member and Fields and
 * throw an rtl::Exception when it is missing or of the wrong kind; FieldFlag alone is lenient.
 */
#include "tools/appserver-sim/sim_marshalled.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"

namespace appserver_sim {

const json::Value& Fields(const json::Value& Object) {
  const json::Value* fields = Object.GetValue("fields");
  if (fields == nullptr || !fields->IsObject()) {
    throw rtl::Exception("Cannot unmarshal: the object has no \"fields\"");
  }
  return *fields;
}

const json::Value& Member(const json::Value& Object, std::string_view Name) {
  const json::Value* value = Fields(Object).GetValue(Name);
  if (value == nullptr) {
    throw rtl::Exception(rtl::Format("Cannot unmarshal: field %s is missing", Name));
  }
  return *value;
}

const json::Value& MarshalledObject(const dbx::TServerCall& Call, std::size_t Index,
                                    std::string_view WireId) {
  if (Index >= Call.ParameterCount()) {
    throw rtl::Exception(rtl::Format("Cannot unmarshal parameter %d: it was not sent", Index));
  }
  // The data type is checked first, so a parameter of another type ends in the "expected" error
  // below.
  const json::Value* object = Call.In(Index).GetDataType() == dbx::TDBXDataType::JSONValue
                                  ? Call.In(Index).GetJSONValue()
                                  : nullptr;
  if (object == nullptr || !object->IsObject()) {
    throw rtl::Exception(rtl::Format("Cannot unmarshal parameter %d: %s expected", Index, WireId));
  }
  const json::Value* type = object->GetValue("type");
  if (type == nullptr || !type->IsString() || type->AsString() != WireId) {
    throw rtl::Exception(rtl::Format("Cannot unmarshal parameter %d: %s expected, found %s", Index,
                                     WireId,
                                     type != nullptr ? type->ToJSON() : std::string("no type")));
  }
  // Called only for its check: callers such as GetCurrentAbsSumStatus dereference the "fields"
  // member without testing it.
  Fields(*object);
  return *object;
}

std::string FieldText(const json::Value& Object, std::string_view Name) {
  const json::Value& value = Member(Object, Name);
  if (!value.IsString()) {
    throw rtl::Exception(rtl::Format("Cannot unmarshal: field %s must be text", Name));
  }
  return value.AsString();
}

std::int64_t FieldInteger(const json::Value& Object, std::string_view Name) {
  const json::Value& value = Member(Object, Name);
  std::int64_t result = 0;
  // IsNumber comes first, so text such as "5" is refused whatever the conversion would accept.
  if (!value.IsNumber() || !Fields(Object).TryGetValue(Name, result)) {
    throw rtl::Exception(rtl::Format("Cannot unmarshal: field %s must be a whole number", Name));
  }
  return result;
}

void SetField(json::Value& Object, std::string_view Name, json::Value Value) {
  json::Value* fields = Object.GetValue("fields");
  if (fields == nullptr || !fields->IsObject()) {
    throw rtl::Exception("Cannot marshal: the object has no \"fields\"");
  }
  // An existing member is overwritten in place, so a name set twice does not become a duplicate
  // pair.
  if (json::Value* member = fields->GetValue(Name)) {
    *member = std::move(Value);
  } else {
    fields->AddPair(std::string(Name), std::move(Value));
  }
}

// Gives false instead of throwing when the fields, the member or a boolean value is missing, so a
// caller cannot tell an absent flag from a false one.
bool FieldFlag(const json::Value& Object, std::string_view Name) {
  const json::Value* fields = Object.GetValue("fields");
  const json::Value* value = fields != nullptr ? fields->GetValue(Name) : nullptr;
  return value != nullptr && value->IsBool() && value->AsBool();
}

}  // namespace appserver_sim
