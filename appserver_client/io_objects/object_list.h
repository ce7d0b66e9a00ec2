#pragma once
// A list of travelling objects that travels as one object of its own (the
// e-dossier log, the licence agreements):
//
//   {"type":"System.Generics.Collections.TObjectList<EddosierLogClasses.TEddosierLog>",
//    "id":1,"fields":{"FItems":[{"type":"EddosierLogClasses.TEddosierLog",...},...]}}
//
// The list owns its items; docs/appserver-protocol.md describes the form.

#include <memory>
#include <string>
#include <vector>

#include "platform/dbx/json_marshal.h"

namespace kavet {

inline constexpr const char* kGenericsCollectionsUnit = "System.Generics.Collections";

template <class T>
class TObjectList : public dbx::TMarshalObject {
 public:
  using Inherited = dbx::TMarshalObject;

  static const dbx::TClassInfo& StaticClassInfo() {
    static const std::string class_name = "TObjectList<" + T::StaticClassInfo().WireId() + ">";
    return dbx::DeclareClass<TObjectList>(kGenericsCollectionsUnit, class_name, [] {
      using Self = TObjectList;
      return dbx::TFieldList{DBX_FIELD(FItems)};
    });
  }
  const dbx::TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  std::size_t Count() const noexcept { return FItems.size(); }
  void Add(std::unique_ptr<T> Item) { FItems.push_back(std::move(Item)); }

  std::vector<std::unique_ptr<T>> FItems;
};

}  // namespace kavet
