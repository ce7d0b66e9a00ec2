/*
 * Turns objects into JSON and back by walking the field descriptions of TClassInfo. MarshalObject
 * calls each field's Write, and nested objects come back into it through the codecs.
 * UnmarshalObject finds the class, creates an instance and hands it to ReadFields, which calls the
 * matching fields' Read. The context passed along carries the current path, pushed and popped by
 * scopes, so a failure deep in the graph can name its place.
 */
#include "platform/dbx/json_marshal.h"

#include <charconv>
#include <map>
#include <optional>

#include "platform/rtl/format.h"

namespace dbx {

// Index parts join without a point: TOrder, FItems, [2] and FName give "TOrder.FItems[2].FName".
std::string TMarshalPath::Path() const {
  std::string path;
  for (const std::string& part : parts_) {
    if (!path.empty() && part.front() != '[') {
      path += '.';
    }
    path += part;
  }
  return path;
}

void TMarshalPath::Fail(std::string_view message) const {
  std::string path = Path();
  throw EConversionError(path.empty() ? rtl::Format("%s: %s", verb_, message)
                                      : rtl::Format("%s %s: %s", verb_, path, message));
}

namespace detail {

// Both bounds are inclusive. The integer codec passes the limits of the member's type, so its cast
// afterwards cannot truncate: 300 for an 8-bit signed member fails against -128..127.
long long ReadInteger(const json::Value& value, long long low, long long high,
                      TUnmarshalContext& context) {
  if (!value.IsNumber()) {
    context.Fail(std::string("expected a whole number, found ") + json::KindName(value.GetKind()));
  }
  long long result = 0;
  try {
    result = value.AsInt64();
  } catch (const rtl::Exception&) {
    context.Fail("expected a whole number, found " + value.NumberText());
  }
  if (result < low || result > high) {
    context.Fail(rtl::Format("%s is out of range %d..%d", value.NumberText(), low, high));
  }
  return result;
}

unsigned long long ReadUnsigned(const json::Value& value, unsigned long long high,
                                TUnmarshalContext& context) {
  if (!value.IsNumber()) {
    context.Fail(std::string("expected a whole number, found ") + json::KindName(value.GetKind()));
  }
  const std::string& text = value.NumberText();
  unsigned long long result = 0;
  // Parsing the text as unsigned keeps values above the signed 64-bit maximum, such as
  // 18446744073709551615. A minus sign, a fraction or an exponent stops the parse early and leads
  // to the branch below, where the signed maximum is the limit.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
  if (error != std::errc() || end != text.data() + text.size()) {
    // Forms like "5.0" or "1e2" still name whole numbers.
    result = static_cast<unsigned long long>(ReadInteger(value, 0, 0x7FFFFFFFFFFFFFFFLL, context));
  }
  if (result > high) {
    context.Fail(rtl::Format("%s is out of range 0..%u", text, high));
  }
  return result;
}

// The match is exact, case included. The codec casts the index to the enumeration, so names must
// be in ordinal order.
std::size_t EnumOrdinal(const json::Value& value, std::span<const std::string_view> names,
                        TUnmarshalContext& context) {
  if (!value.IsString()) {
    context.Fail(std::string("expected an element name, found ") + json::KindName(value.GetKind()));
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == value.AsString()) {
      return i;
    }
  }
  context.Fail("unknown element name \"" + value.AsString() + "\"");
}

json::Value WriteRecord(const TFieldList& fields, const void* record, TMarshalContext& context) {
  json::Value array = json::Value::NewArray();
  for (const TFieldInfo& field : fields) {
    TMarshalPath::TScope scope(context, field.Name);
    array.Add(field.Write(record, context));
  }
  return array;
}

void ReadRecord(const TFieldList& fields, void* record, const json::Value& value,
                TUnmarshalContext& context) {
  RequireArray(value, context);
  // Record fields carry no names in the JSON, only positions, so a missing or extra element could
  // not be matched up and is refused.
  if (value.Count() != fields.size()) {
    context.Fail(
        rtl::Format("a record of %d fields, found an array of %d", fields.size(), value.Count()));
  }
  for (std::size_t i = 0; i < fields.size(); ++i) {
    TMarshalPath::TScope scope(context, fields[i].Name);
    fields[i].Read(record, value.Get(i), context);
  }
}

void RequireArray(const json::Value& value, TUnmarshalContext& context) {
  if (!value.IsArray()) {
    context.Fail(std::string("expected an array, found ") + json::KindName(value.GetKind()));
  }
}

// The view is valid until the next call on the same thread; TScope copies it at once, so nested
// lists do not disturb each other.
std::string_view IndexText(std::size_t index) {
  thread_local std::string text;
  text = "[" + std::to_string(index) + "]";
  return text;
}

}  // namespace detail

json::Value MarshalObject(const TMarshalObject* object, TMarshalContext& context) {
  if (object == nullptr) {
    return json::Value();
  }
  const TClassInfo& info = object->ClassInfo();
  json::Value result = json::Value::NewObject();
  result.AddPair("type", json::Value(info.WireId()));
  // Taken before the fields are written, so an outer object gets 1 and the first object nested in
  // it 2.
  result.AddPair("id", json::Value(context.NextId()));
  json::Value fields = json::Value::NewObject();
  // Only the outermost object puts its class name in the path; nested ones appear under the field
  // that holds them. The optional keeps the scope open until the function returns.
  std::optional<TMarshalPath::TScope> class_scope;
  if (context.IsTop()) {
    class_scope.emplace(context, info.ClassName());
  }
  for (const TClassInfo::TBoundField& bound : info.AllFields()) {
    TMarshalPath::TScope scope(context, bound.Field->Name);
    // Write casts its untyped pointer to the declaring class, so each field needs that class's own
    // conversion; the address can differ under multiple inheritance.
    fields.AddPair(bound.Field->Name, bound.Field->Write(bound.Upcast(object), context));
  }
  result.AddPair("fields", std::move(fields));
  return result;
}

namespace {

const TClassInfo& ClassOf(const json::Value& value, TUnmarshalContext& context) {
  if (!value.IsObject()) {
    context.Fail(std::string("expected an object, found ") + json::KindName(value.GetKind()));
  }
  if (value.GetValue("ref") != nullptr) {
    context.Fail("references to other objects (\"ref\") are not supported");
  }
  const json::Value* type = value.GetValue("type");
  if (type == nullptr || !type->IsString()) {
    context.Fail("member \"type\" is missing or not text");
  }
  const TClassInfo* info = TClassRegistry::Find(type->AsString());
  if (info == nullptr) {
    context.Fail("unknown type \"" + type->AsString() + "\"");
  }
  return *info;
}

void ReadFields(const TClassInfo& info, TMarshalObject& object, const json::Value& value,
                TUnmarshalContext& context) {
  const json::Value* fields = value.GetValue("fields");
  if (fields == nullptr || !fields->IsObject()) {
    context.Fail("member \"fields\" is missing or not an object");
  }
  std::optional<TMarshalPath::TScope> class_scope;
  if (context.IsTop()) {
    class_scope.emplace(context, info.ClassName());
  }
  const auto& all = info.AllFields();
  // The n-th member of a name fills the n-th field of that name.
  std::map<std::string_view, std::size_t> seen;
  for (const json::Member& member : fields->GetMembers()) {
    // With two fields FName, the first member has occurrence 0 and takes the first match. The
    // second has 1, which the first match counts down to 0, so it takes the second. A third finds
    // no target and fails.
    std::size_t occurrence = seen[member.name]++;
    const TClassInfo::TBoundField* target = nullptr;
    for (const auto& bound : all) {
      if (bound.Field->Name == member.name && occurrence-- == 0) {
        target = &bound;
        break;
      }
    }
    if (target == nullptr) {
      context.Fail("no field \"" + member.name + "\"");
    }
    TMarshalPath::TScope scope(context, member.name);
    target->Field->Read(const_cast<void*>(target->Upcast(&object)), member.value, context);
  }
}

}  // namespace

std::unique_ptr<TMarshalObject> UnmarshalObject(const json::Value& value,
                                                TUnmarshalContext& context) {
  if (value.IsNull()) {
    return nullptr;
  }
  const TClassInfo& info = ClassOf(value, context);
  std::unique_ptr<TMarshalObject> object = info.CreateInstance();
  if (!object) {
    context.Fail("type \"" + info.WireId() + "\" cannot be created");
  }
  ReadFields(info, *object, value, context);
  return object;
}

// A descendant is refused too, since an object held by value cannot change its class. A JSON null
// fails in ClassOf, whereas UnmarshalObject accepts it.
void UnmarshalInto(const TClassInfo& info, TMarshalObject& object, const json::Value& value,
                   TUnmarshalContext& context) {
  const TClassInfo& found = ClassOf(value, context);
  if (&found != &info) {
    context.Fail("expected " + info.ClassName() + ", found " + found.ClassName());
  }
  ReadFields(info, object, value, context);
}

json::Value TJSONMarshal::Marshal(const TMarshalObject* object) {
  // A new context for each call restarts the ids at 1 and the path at the top.
  TMarshalContext context;
  return MarshalObject(object, context);
}

std::unique_ptr<TMarshalObject> TJSONUnMarshal::Unmarshal(const json::Value& value) {
  TUnmarshalContext context;
  return UnmarshalObject(value, context);
}

}  // namespace dbx
