#pragma once
// How fields of the product's own types travel in marshalled input objects
// (enumerations travel by the element names declared with them):
//
//   - a set cannot be marshalled: writing or reading one fails, so a class
//     that holds a set does not travel;
//   - an array of TIdNamePair travels as an array of records, each record an
//     array of its values [Id, Name].
//
// Include this header before the DBX_DEFINE_CLASS lines that use them.

#include <string>
#include <vector>

#include "core/helpers/enum_set.h"
#include "core/shared/shared_types.h"
#include "platform/dbx/json_marshal.h"

namespace kavet {

template <class C, rtl::NamedEnum E>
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
