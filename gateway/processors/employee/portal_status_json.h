#pragma once
// The JSON form of the absence-sum states and the pending-request numbers,
// which the server sends as JSON text and the portal reads back: one member
// per field, named after it without the F and with a lower-case first
// letter ({"absSumStatus":[{"absSumId":3,"availableDays":12.5,...}]}).
// Reading ignores unknown members and keeps a field's default when its
// member is missing or null; a member of the wrong kind raises
// rtl::EJSONException naming it.

#include <memory>
#include <string>

#include "appserver_client/io_objects/portal_status_types.h"
#include "core/helpers/json_helper.h"
#include "platform/json/json_value.h"

namespace kavet {

template <>
struct TRestJson<TAbsSumStatus> {
  static json::Value ToJsonObject(const TAbsSumStatus& Object, const TJsonOptions& Options);
  static std::unique_ptr<TAbsSumStatus> JsonToObject(const json::Value& Object,
                                                     const TJsonOptions& Options);
};

template <>
struct TRestJson<TAbsSumStatuses> {
  static json::Value ToJsonObject(const TAbsSumStatuses& Object, const TJsonOptions& Options);
  static std::unique_ptr<TAbsSumStatuses> JsonToObject(const json::Value& Object,
                                                       const TJsonOptions& Options);
};

// The numbers of a JSON text; an empty text or JSON null raises
// rtl::Exception "PendingRequests returned no data".
std::unique_ptr<TPendingRequests> PendingRequestsFromJson(const std::string& Text);
json::Value PendingRequestsToJson(const TPendingRequests& Pending);

}  // namespace kavet
