#pragma once
// The result of signing one document among several.

#include <cstdint>

#include "platform/json/json_value.h"
#include "web_model/efile/efile_types.h"

namespace kavet {

class TEddosierMultiSignDocument {
 public:
  int32_t FDocumentId = 0;
  TEFileDocMultiSignStatus FSignStatus = edmssUndefined;

  // {"documentId":..,"signStatus":<ordinal>}
  json::Value ToJson() const;
};

}  // namespace kavet
