#pragma once
// Marshalling of travelling objects to their JSON form and back:
//
//   {"type":"KavetDSCommon.TLoginData","id":1,"fields":{"FWinUser":"",...}}
//
// "type" is the wire id, "id" numbers the objects of one graph from 1 in the
// order they are written, "fields" holds every declared field of the class and
// its ancestors (ancestors first) under its declared name. A nil object is
// null. Reading finds the class by its wire id in TClassRegistry; an unknown
// id, a member that names no field, a value of the wrong kind, or a "ref" to
// another object raises EConversionError naming the place. A field that the
// JSON leaves out keeps the value the constructor gave it. When a class and
// an ancestor declare a field of the same name, both travel, and the n-th
// member of that name fills the n-th field of it.

#include <memory>

#include "platform/dbx/marshal_codec.h"
#include "platform/dbx/marshal_object.h"

namespace dbx {

class TJSONMarshal {
 public:
  // null for nullptr.
  json::Value Marshal(const TMarshalObject* object);
  json::Value Marshal(const TMarshalObject& object) { return Marshal(&object); }
};

class TJSONUnMarshal {
 public:
  // nullptr for a JSON null.
  std::unique_ptr<TMarshalObject> Unmarshal(const json::Value& value);

  // Also checks that the object is a T (or a descendant).
  template <TravellingClass T>
  std::unique_ptr<T> UnmarshalAs(const json::Value& value) {
    std::unique_ptr<T> result;
    TUnmarshalContext context;
    TJSONCodec<std::unique_ptr<T>>::Read(value, result, context);
    return result;
  }
};

}  // namespace dbx
