#pragma once
// The portal's and the performance-review application's addresses, which
// the portal reports to the gateway, with the configured databases that the
// web-info processor adds from the configuration.

#include <string>
#include <vector>

#include "core/shared/shared_types.h"
#include "platform/json/json_value.h"
#include "platform/web/method_type.h"
#include "web_model/input_data/web_method_input_data.h"

namespace kavet {

class TKavetWebInfoInputData : public TWebMethodInputData {
  DBX_CLASS(TKavetWebInfoInputData, TWebMethodInputData)
 public:
  std::string FPortalUrl;
  std::string FPerformanceReviewUrl;
  std::vector<TIdNamePair> FDBAliases;  // never read from the request

  // "portalUrl" and then "performanceReviewUrl", each cleared before it is
  // read; false at the first one missing. A missing JsonValue raises
  // rtl::EArgumentNilException.
  bool Parse(const json::Value* JsonValue, web::TMethodType MethodType);
};

}  // namespace kavet
