/*
 * Writes one document's signing result as a JSON object, with the status as a number: edmssSucess
 * goes out as 1.
 */
#include "web_model/efile/eddosier_multi_sign_document.h"

namespace kavet {

json::Value TEddosierMultiSignDocument::ToJson() const {
  json::Value result = json::Value::NewObject();
  result.AddPair("documentId", json::Value(FDocumentId));
  result.AddPair("signStatus", json::Value(static_cast<int>(FSignStatus)));
  return result;
}

}  // namespace kavet
