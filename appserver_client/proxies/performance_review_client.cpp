/*
 * Sends the performance-review operations to the server and returns its answers as they come,
 * without decoding text or replacing a missing object. Input objects are passed as borrowed
 * pointers, while returned objects and streams pass to the caller. The methods are independent of
 * one another and share only the connection client in the base class.
 */
#include "appserver_client/proxies/performance_review_client_intf.h"

#include "appserver_client/call_layer/server_method_proxy.h"
#include "appserver_client/server_methods/datasnap_client_base.h"

namespace kavet {

namespace {

class TPerformanceReviewClient final : public TDataSnapClientBase, public IPerformanceReview {
 public:
  using TDataSnapClientBase::TDataSnapClientBase;

  // A missing answer object is passed on as nullptr, unlike GetSerial in the others client, which
  // throws, so the caller tests the result before using it.
  std::unique_ptr<TPostFormsStatusUpdateReturnData> SetFormsStatusUpdate(
      const TPostFormsStatusUpdateInputData* InputData) override {
    return CallServerMethod<TObjectResult<TPostFormsStatusUpdateReturnData>>(
        *FServerMethodsClient, {"SetFormsStatusUpdate"}, proxy::InObject(InputData));
  }

  // The text is handed over still encoded; the caller undoes the base64 first and the zlib
  // compression second to reach the JSON.
  std::string GetPerformanceReviewSettings(int32_t DbId) override {
    return CallServerMethod<std::string>(*FServerMethodsClient, {"GetPerformanceReviewSettings"},
                                         proxy::In(DbId));
  }

  TMemoryStreamPtr GetPerformanceReviewLog(const TWebMethodEmpIdInputData* InputData) override {
    return CallServerMethod<TStreamResult>(*FServerMethodsClient, {"GetPerformanceReviewLog"},
                                           proxy::InObject(InputData));
  }

  bool SavePerformanceReviewLog(const TPostPerformanceReviewLogInputData* InputData) override {
    return CallServerMethod<bool>(*FServerMethodsClient, {"SavePerformanceReviewLog"},
                                  proxy::InObject(InputData));
  }

  // Returns the server's integer unchanged and does not reduce it to a bool, so a caller can tell
  // different non-zero values apart.
  int32_t ElementExist(const TElementExistInputData* InputData) override {
    return CallServerMethod<int32_t>(*FServerMethodsClient, {"ElementExist"},
                                     proxy::InObject(InputData));
  }

  std::string GetPerformanceHomeScreen(int32_t EmpId, bool AsManager) override {
    return CallServerMethod<std::string>(*FServerMethodsClient, {"GetPerformanceHomeScreen"},
                                         proxy::In(EmpId), proxy::In(AsManager));
  }
};

}  // namespace

std::shared_ptr<IPerformanceReview> NewPerformanceReviewClient(
    std::shared_ptr<IServerMethodsClientCommon> AServerMethodsClient) {
  return std::make_shared<TPerformanceReviewClient>(std::move(AServerMethodsClient));
}

}  // namespace kavet
