#pragma once
// How fields of the product's own types travel in marshalled input objects:
//
//   - an enumeration with TEnumInfo names travels as its element's name, the
//     names being the ones TEnumInfo lists (one list per enumeration);
//   - a set cannot be marshalled: writing or reading one fails, so a class
//     that holds a set does not travel;
//   - an array of TIdNamePair travels as an array of records, each record an
//     array of its values [Id, Name].
//
// Include this header before the DBX_DEFINE_CLASS lines that use them.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/helpers/enum_info.h"
#include "core/helpers/enum_set.h"
#include "core/helpers/shared_enum_sets.h"
#include "core/shared/shared_types.h"
#include "platform/dbx/json_marshal.h"

namespace kavet {

KAVET_ENUM_INFO(TWebAppType, "", watPortal, watPossessions, watPerformance);
KAVET_ENUM_INFO(TUsedElementInCampaign, "", uecAnswerScaleElement, uecAnswerScale,
                uecCategoryElement, uecCategory, uecForm);

// Found by argument-dependent lookup from the marshaller's enumeration codec.
template <NamedEnum E>
std::span<const std::string_view> DbxEnumNames(E) {
  return TEnumInfo<E>::Names;
}

template <class C, NamedEnum E>
dbx::TFieldInfo SetField(std::string name, TEnumSet<E> C::*member) {
  return dbx::CustomField<C, TEnumSet<E>>(
      std::move(name), member,
      [](const TEnumSet<E>&, dbx::TMarshalContext& context) -> json::Value {
        context.Fail("a set field cannot be marshalled");
      },
      [](const json::Value&, TEnumSet<E>&, dbx::TUnmarshalContext& context) {
        context.Fail("a set field cannot be unmarshalled");
      });
}

template <class C>
dbx::TFieldInfo IdNamePairsField(std::string name, std::vector<TIdNamePair> C::*member) {
  return dbx::CustomField<C, std::vector<TIdNamePair>>(
      std::move(name), member,
      [](const std::vector<TIdNamePair>& pairs, dbx::TMarshalContext&) {
        json::Value array = json::Value::NewArray();
        for (const TIdNamePair& pair : pairs) {
          array.Add(json::Value::NewArray().Add(json::Value(pair.Id)).Add(json::Value(pair.Name)));
        }
        return array;
      },
      [](const json::Value& value, std::vector<TIdNamePair>& pairs,
         dbx::TUnmarshalContext& context) {
        if (!value.IsArray()) {
          context.Fail("expected an array of [Id, Name] records");
        }
        std::vector<TIdNamePair> read;
        for (const json::Value& item : value.Elements()) {
          if (!item.IsArray() || item.Count() != 2 || !item.Get(0).IsNumber() ||
              !item.Get(1).IsString()) {
            context.Fail("expected an array of [Id, Name] records");
          }
          try {
            read.push_back(TIdNamePair::Define(item.Get(0).AsInt(), item.Get(1).AsString()));
          } catch (const rtl::Exception&) {
            context.Fail("an Id that is not a 32-bit integer");
          }
        }
        pairs = std::move(read);
      });
}

}  // namespace kavet

// A set field of `Self` under its own name.
#define KAVET_SET_FIELD(Member) ::kavet::SetField(#Member, &Self::Member)

// DBX_DEFINE_CLASS of a class that declares no fields of its own (the
// macro's `Self` stays unused there).
#define KAVET_DEFINE_CLASS_WITHOUT_FIELDS(Class, Unit)                                         \
  _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wunused-local-typedefs\"") \
      DBX_DEFINE_CLASS(Class, Unit) _Pragma("GCC diagnostic pop")
