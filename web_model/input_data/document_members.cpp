#include "web_model/input_data/document_members.h"

namespace kavet {

namespace {

bool ReadInteger(const TJsonMemberReader& members, std::string_view name, int32_t& target) {
  std::optional<int32_t> value = members.Integer(name);
  if (value) {
    target = *value;
  }
  return value.has_value();
}

}  // namespace

bool ReadDocumentMembers(const TJsonMemberReader& members, web::TMethodType method, int32_t& id,
                         int32_t& emp_id, int32_t& document_type, std::string& document) {
  // A PUT may leave "empId" out, but one it sends is read: the save checks
  // the document's employee against the path's.
  return ReadInteger(members, "id", id) &&
         (ReadInteger(members, "empId", emp_id) || method == web::TMethodType::mtPut) &&
         ReadInteger(members, "documentType", document_type) &&
         members.ReadText("document", document);
}

}  // namespace kavet
