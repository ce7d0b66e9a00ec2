#pragma once
// The members that every document the portal sends must carry.

#include <cstdint>
#include <string>

#include "platform/web/method_type.h"
#include "web_model/input_data/json_member_reader.h"

namespace kavet {

// "id", "empId" (not for PUT: a saved document keeps its employee),
// "documentType" and "document" (the text cleared first), read in this order;
// false at the first one missing. What was read before is stored.
bool ReadDocumentMembers(const TJsonMemberReader& members, web::TMethodType method, int32_t& id,
                         int32_t& emp_id, int32_t& document_type, std::string& document);

}  // namespace kavet
