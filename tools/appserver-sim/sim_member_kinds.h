#pragma once
// The JSON type each member of a saved record must have. A server refuses a
// record whose member has another type (17.5 for an integer, "x" for a
// number, an object for a text) at the save, so that nothing stored can
// break a later read. Null passes for every kind: it clears the value.

#include <span>
#include <string_view>

#include "platform/json/json_value.h"

namespace appserver_sim {

enum class TSimKind {
  Int32,     // a whole JSON number within 32 bits
  Number,    // any JSON number
  Text,      // a JSON string
  Boolean,   // true or false
  DateTime,  // a JSON string in the ISO form ("2026-12-21T00:00:00.000Z")
};

struct TSimMemberKind {
  const char* Name;
  TSimKind Kind;
};

// Raises rtl::Exception naming the member and What when a member of Object
// named in Kinds (in any case) has another type. Members not named pass.
void CheckMemberKinds(const json::Value& Object, std::span<const TSimMemberKind> Kinds,
                      std::string_view What);

}  // namespace appserver_sim
