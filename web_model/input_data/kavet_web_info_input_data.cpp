/*
 * Registers the web-info object and reads its two addresses from the request. FDBAliases needs its
 * own field helper because its pairs travel as [Id, Name] arrays.
 */
#include "web_model/input_data/kavet_web_info_input_data.h"

#include "platform/rtl/exceptions.h"
#include "web_model/input_data/json_member_reader.h"
#include "web_model/input_data/marshal_fields.h"

namespace kavet {

DBX_DEFINE_CLASS(TKavetWebInfoInputData, "KavetWebInfoInputData", DBX_FIELD(FPortalUrl),
                 DBX_FIELD(FPerformanceReviewUrl),
                 IdNamePairsField("FDBAliases", &Self::FDBAliases))

bool TKavetWebInfoInputData::Parse(const json::Value* JsonValue, web::TMethodType) {
  if (JsonValue == nullptr) {
    throw rtl::EArgumentNilException(ClassName() + ": JsonValue not assigned!");
  }
  const TJsonMemberReader members(*JsonValue);
  // The && stops at the first failure: without "portalUrl" the second address is neither read nor
  // cleared.
  return members.ReadText("portalUrl", FPortalUrl) &&
         members.ReadText("performanceReviewUrl", FPerformanceReviewUrl);
}

}  // namespace kavet
