#pragma once
// Reading and writing marshalled objects on the simulator's side, straight
// from their JSON form ({"type", "id", "fields"}), so that the simulator
// checks the wire form the client produces instead of sharing its classes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dbx/dbx_server.h"
#include "platform/json/json_value.h"

namespace appserver_sim {

// The marshalled object at a parameter, which must be of the wire id.
// Raises rtl::Exception "Cannot unmarshal parameter N: ..." otherwise.
const json::Value& MarshalledObject(const dbx::TServerCall& Call, std::size_t Index,
                                    std::string_view WireId);
// The object's "fields", and one member of them; raise when missing.
const json::Value& Fields(const json::Value& Object);
const json::Value& Member(const json::Value& Object, std::string_view Name);
// A member of the object's "fields"; raises when it is missing or of
// another kind.
std::string FieldText(const json::Value& Object, std::string_view Name);
std::int64_t FieldInteger(const json::Value& Object, std::string_view Name);
// A Boolean member of the object's "fields": true only when it is there and
// true.
bool FieldFlag(const json::Value& Object, std::string_view Name);
// Sets a member of the object's "fields" (added when missing).
void SetField(json::Value& Object, std::string_view Name, json::Value Value);

}  // namespace appserver_sim
