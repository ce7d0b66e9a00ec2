#pragma once
// The typed client of the server's performance-review methods (wire class
// "TKavetServerMethods"). Each operation is one server method of the same
// name. Input objects stay with the caller and travel under their own class's
// wire id, so a descendant of the declared class arrives as itself; object and
// stream results belong to the caller.

#include <cstdint>
#include <memory>
#include <string>

#include "appserver_client/proxies/proxy_types.h"
#include "web_model/input_data/performance_input_data.h"
#include "web_model/return_data/web_method_return_data.h"

namespace kavet {

class IPerformanceReview {
 public:
  virtual ~IPerformanceReview() = default;

  // The status update of a campaign form; nullptr when the server answers
  // without an object.
  virtual std::unique_ptr<TPostFormsStatusUpdateReturnData> SetFormsStatusUpdate(
      const TPostFormsStatusUpdateInputData* InputData) = 0;
  // Base64 text of zlib-compressed JSON.
  virtual std::string GetPerformanceReviewSettings(int32_t DbId) = 0;
  // A dataset in its binary stream form, at position 0.
  virtual TMemoryStreamPtr GetPerformanceReviewLog(const TWebMethodEmpIdInputData* InputData) = 0;
  virtual bool SavePerformanceReviewLog(const TPostPerformanceReviewLogInputData* InputData) = 0;
  virtual int32_t ElementExist(const TElementExistInputData* InputData) = 0;
  // JSON text.
  virtual std::string GetPerformanceHomeScreen(int32_t EmpId, bool AsManager) = 0;
};

// The client on a connection's server-methods client.
std::shared_ptr<IPerformanceReview> NewPerformanceReviewClient(
    std::shared_ptr<IServerMethodsClientCommon> AServerMethodsClient);

}  // namespace kavet
