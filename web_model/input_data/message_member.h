#pragma once
// The "data" member that holds a log entry's message. A log entry without it
// cannot be read: the client gets a clear error instead of a refusal.

#include "platform/json/json_value.h"
#include "web_model/input_data/input_data_exceptions.h"
#include "web_model/input_data/json_member_reader.h"

namespace kavet {

inline const json::Value& RequiredMessageMember(const TJsonMemberReader& members) {
  const json::Value* data = members.Member("data");
  if (data == nullptr) {
    throw EWebInputDataParseException("Value 'data' not found");
  }
  return *data;
}

}  // namespace kavet
