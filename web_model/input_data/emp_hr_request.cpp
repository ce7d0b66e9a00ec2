/*
 * Turns an HR request into JSON in two ways: the class registration lists its fields for the
 * marshaller, while ToJSONString builds the portal's object by hand with its own member names and
 * omissions. A new field therefore has to be added in both places if both forms should carry it.
 */
#include "web_model/input_data/emp_hr_request.h"

#include <span>

#include "core/helpers/base64.h"
#include "platform/json/json_value.h"
#include "web_model/efile/efile_types.h"

namespace kavet {

// The two dates are registered with the date macro, unlike the plain numbers and texts, although
// they too are numeric values.
DBX_DEFINE_CLASS(TEmpHRRequest, "EmpHRRequests.Classes", DBX_FIELD(FId), DBX_FIELD(FEmpId),
                 DBX_FIELD(FHREmpId), DBX_FIELD(FSenderEmpId), DBX_FIELD(FRequestType),
                 DBX_FIELD(FRequestSubType), DBX_FIELD(FStatus), DBX_FIELD(FData),
                 DBX_DATE_FIELD(FDateCreated), DBX_DATE_FIELD(FDateModified), DBX_FIELD(FEmpNames),
                 DBX_FIELD(FEmpNames2), DBX_FIELD(FSenderNames), DBX_FIELD(FSenderNames2),
                 DBX_FIELD(FEmpUnitName), DBX_FIELD(FEmpUnitName2))

std::string TEmpHRRequest::ToJSONString() const {
  json::Value result = json::Value::NewObject();
  result.AddPair("id", json::Value(FId));
  result.AddPair("empId", json::Value(FEmpId));
  // An id of 0 means that none is set, so the member is left out instead of being sent as 0.
  if (FHREmpId > 0) result.AddPair("hrEmpId", json::Value(FHREmpId));
  if (FSenderEmpId > 0) result.AddPair("senderEmpId", json::Value(FSenderEmpId));
  result.AddPair("requestType", json::Value(FRequestType));
  result.AddPair("requestSubType", json::Value(FRequestSubType));
  result.AddPair("status", json::Value(FStatus));
  result.AddPair("empNames", json::Value(FEmpNames));
  result.AddPair("empNames2", json::Value(FEmpNames2));
  result.AddPair("senderNames", json::Value(FSenderNames));
  result.AddPair("senderNames2", json::Value(FSenderNames2));
  result.AddPair("empUnitName", json::Value(FEmpUnitName));
  result.AddPair("empUnitName2", json::Value(FEmpUnitName2));
  // The text is encoded byte by byte, so its length counts bytes, not characters: "Hi" becomes
  // "SGk=". Empty data adds no member at all.
  if (!FData.empty()) {
    result.AddPair("data", json::Value(EncodeBase64(std::span<const uint8_t>(
                               reinterpret_cast<const uint8_t*>(FData.data()), FData.size()))));
  }
  // Unlike the optional ids, the dates are added without a check, so both members are present even
  // at the default 0.
  result.AddPair("dateCreated", JsonDate(FDateCreated));
  result.AddPair("dateModified", JsonDate(FDateModified));
  return result.ToJSON();
}

}  // namespace kavet
