/*
 * Converts objects to and from REST JSON by way of the wire form, so the field descriptions do the
 * actual reading and writing. On the way out, a field's Write gives a wire value and WireToRest
 * reshapes it; on the way in, RestToWire rebuilds a wire value and the field's Read stores it.
 * Both converters recurse through nested objects and lists and change only dates and objects. The
 * context passed along holds the path of field names used to report an error.
 */
#include "platform/dbx/rest_json.h"

#include <cctype>
#include <cstdlib>

#include "platform/rtl/format.h"

namespace dbx {

namespace {

json::Value WireToRest(const json::Value& wire, const TFieldInfo& field,
                       const TRestJsonOptions& options, TMarshalContext& context);

// Lists of dates are converted item by item at any depth, and null stays null. Any other kind is
// reported as an error, since there is no number to turn into text.
json::Value DateToRest(const json::Value& wire, const TRestJsonOptions& options,
                       TMarshalContext& context) {
  if (wire.IsNumber()) return json::Value(TRestJson::DateText(wire.AsDouble(), options.DateForm));
  if (wire.IsArray()) {
    json::Value array = json::Value::NewArray();
    for (const json::Value& item : wire.Elements()) array.Add(DateToRest(item, options, context));
    return array;
  }
  if (wire.IsNull()) return wire;
  context.Fail("a date field holds no number");
}

// The wire object's fields are written in the order of AllFields, one each.
json::Value WireObjectToRest(const json::Value& wire, const TClassInfo& declared,
                             const TRestJsonOptions& options, TMarshalContext& context) {
  const json::Value* type = wire.GetValue("type");
  // The type named on the wire may be a descendant with more fields than the declared class, so it
  // is looked up first. A missing or unknown type falls back to the declared class.
  const TClassInfo* info =
      type && type->IsString() ? TClassRegistry::Find(type->AsString()) : nullptr;
  if (info == nullptr) info = &declared;
  const json::Value* fields = wire.GetValue("fields");
  const auto& all = info->AllFields();
  // Values are paired with descriptions by position below, without comparing names, so the counts
  // must agree before the loop may index the pairs. Two values for a class of three fields are
  // refused here.
  if (fields == nullptr || !fields->IsObject() || fields->Count() != all.size()) {
    context.Fail("the object does not match the description of " + info->ClassName());
  }
  json::Value result = json::Value::NewObject();
  for (std::size_t i = 0; i < all.size(); ++i) {
    const TFieldInfo& field = *all[i].Field;
    // Lives for one pass of the loop, so a failure deeper down is reported under this field and
    // the name is gone before the next one.
    TMarshalPath::TScope scope(context, field.Name);
    result.AddPair(TRestJson::MemberName(field.Name),
                   WireToRest(fields->Pairs(i).value, field, options, context));
  }
  return result;
}

json::Value ObjectsToRest(const json::Value& wire, const TClassInfo& declared,
                          const TRestJsonOptions& options, TMarshalContext& context) {
  if (wire.IsObject()) return WireObjectToRest(wire, declared, options, context);
  if (wire.IsArray()) {
    json::Value array = json::Value::NewArray();
    for (const json::Value& item : wire.Elements()) {
      array.Add(ObjectsToRest(item, declared, options, context));
    }
    return array;
  }
  return wire;  // null: no object
}

json::Value WireToRest(const json::Value& wire, const TFieldInfo& field,
                       const TRestJsonOptions& options, TMarshalContext& context) {
  // The date test comes first because a date is a plain number on the wire and only the field
  // description tells it apart.
  if (field.IsDate) return DateToRest(wire, options, context);
  if (field.ObjectClass != nullptr) {
    return ObjectsToRest(wire, *field.ObjectClass(), options, context);
  }
  return wire;
}

json::Value RestToWire(const json::Value& rest, const TFieldInfo& field,
                       TUnmarshalContext& context);

// The reverse of DateToRest: text becomes the date-time number that the wire form uses, and lists
// are converted item by item. Text that cannot be parsed is an error, not a zero date.
json::Value DateToWire(const json::Value& rest, TUnmarshalContext& context) {
  if (rest.IsString()) {
    rtl::TDateTime value = 0;
    if (!rtl::TryISO8601ToDate(rest.AsString(), value, true)) {
      context.Fail("\"" + rest.AsString() + "\" is not an ISO 8601 date");
    }
    return json::Value(value);
  }
  if (rest.IsArray()) {
    json::Value array = json::Value::NewArray();
    for (const json::Value& item : rest.Elements()) array.Add(DateToWire(item, context));
    return array;
  }
  return rest;  // a number is the date-time itself; other kinds fail in the field
}

// The wire object of `info` with the members of a REST object that name its
// fields; members that name none are left out.
json::Value RestObjectToWire(const json::Value& rest, const TClassInfo& info,
                             TUnmarshalContext& context) {
  json::Value fields = json::Value::NewObject();
  for (const TClassInfo::TBoundField& bound : info.AllFields()) {
    const json::Value* member = rest.GetValue(TRestJson::MemberName(bound.Field->Name));
    // A skipped field is simply absent from the wire object. Null is passed on for an object
    // field, where it means that there is no object.
    if (member == nullptr || (member->IsNull() && bound.Field->ObjectClass == nullptr)) continue;
    TMarshalPath::TScope scope(context, bound.Field->Name);
    // The lookup uses the REST member name, but the wire object needs the declared field name:
    // dbServer is read and FDbServer is written.
    fields.AddPair(bound.Field->Name, RestToWire(*member, *bound.Field, context));
  }
  json::Value wire = json::Value::NewObject();
  // REST text names no class, so the declared one is used. An object written as a descendant
  // therefore comes back with the declared class's fields only.
  wire.AddPair("type", json::Value(info.WireId()));
  wire.AddPair("id", json::Value(1));
  wire.AddPair("fields", std::move(fields));
  return wire;
}

json::Value ObjectsToWire(const json::Value& rest, const TClassInfo& info,
                          TUnmarshalContext& context) {
  if (rest.IsObject()) return RestObjectToWire(rest, info, context);
  if (rest.IsArray()) {
    json::Value array = json::Value::NewArray();
    for (const json::Value& item : rest.Elements()) {
      array.Add(ObjectsToWire(item, info, context));
    }
    return array;
  }
  return rest;
}

json::Value RestToWire(const json::Value& rest, const TFieldInfo& field,
                       TUnmarshalContext& context) {
  if (field.IsDate) return DateToWire(rest, context);
  if (field.ObjectClass != nullptr) return ObjectsToWire(rest, *field.ObjectClass(), context);
  return rest;
}

}  // namespace

// Reading and writing both go through this function, so a change here alters both sides together.
// Only one F is removed, and a name of a single letter keeps it: FFlag gives flag and F gives f.
// Two fields of a class must not map to the same member name.
std::string TRestJson::MemberName(std::string_view FieldName) {
  std::string name(FieldName);
  if (name.size() > 1 && (name[0] == 'F' || name[0] == 'f')) name.erase(0, 1);
  // The cast is needed because tolower is undefined for negative char values.
  if (!name.empty()) name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
  return name;
}

std::string TRestJson::DateText(rtl::TDateTime Value, TRestDateForm Form) {
  std::string text = rtl::DateToISO8601(Value);  // ends in "Z"
  if (Form == TRestDateForm::UtcZ) return text;
  const int offset = rtl::LocalUtcOffsetMinutes(Value);
  if (offset == 0) return text;
  text.pop_back();
  // The sign is written separately because division would lose it for offsets under an hour: -30 /
  // 60 is 0. An offset of -210 minutes gives 210 / 60 = 3 and 210 % 60 = 30, so "-03:30".
  const int magnitude = std::abs(offset);
  return text + rtl::Format("%s%02d:%02d", offset < 0 ? "-" : "+", magnitude / 60, magnitude % 60);
}

json::Value TRestJson::ObjectToJsonObject(const TMarshalObject& Object,
                                          const TRestJsonOptions& Options) {
  const TClassInfo& info = Object.ClassInfo();
  TMarshalContext context;
  TMarshalPath::TScope class_scope(context, info.ClassName());
  json::Value result = json::Value::NewObject();
  for (const TClassInfo::TBoundField& bound : info.AllFields()) {
    TMarshalPath::TScope scope(context, bound.Field->Name);
    // Upcast turns the object's address into the pointer that this field's Write expects, as
    // inherited fields are bound through their own class. One context serves all fields of the
    // object.
    const json::Value wire = bound.Field->Write(bound.Upcast(&Object), context);
    result.AddPair(MemberName(bound.Field->Name), WireToRest(wire, *bound.Field, Options, context));
  }
  return result;
}

std::string TRestJson::ObjectToJsonString(const TMarshalObject& Object,
                                          const TRestJsonOptions& Options) {
  return ObjectToJsonObject(Object, Options).ToJSON();
}

// Fields are assigned one after another, so when a later member raises, the earlier ones have
// already been changed in the object.
void TRestJson::JsonToObject(const json::Value& Value, TMarshalObject& Object) {
  const TClassInfo& info = Object.ClassInfo();
  TUnmarshalContext context;
  TMarshalPath::TScope class_scope(context, info.ClassName());
  if (!Value.IsObject()) {
    context.Fail(std::string("expected an object, found ") + json::KindName(Value.GetKind()));
  }
  for (const TClassInfo::TBoundField& bound : info.AllFields()) {
    const TFieldInfo& field = *bound.Field;
    const json::Value* member = Value.GetValue(MemberName(field.Name));
    if (member == nullptr || (member->IsNull() && field.ObjectClass == nullptr)) continue;
    TMarshalPath::TScope scope(context, field.Name);
    // Upcast gives a const pointer for both directions. Casting that away is valid here because
    // Object itself is not const.
    field.Read(const_cast<void*>(bound.Upcast(&Object)), RestToWire(*member, field, context),
               context);
  }
}

}  // namespace dbx
