#pragma once
// The generic entity routes of the performance-review application: the route
// names the entity type, the processor copies it into the input and hands the
// input to the server's entity methods. The entity texts are the server's and
// pass through unchanged.

#include "gateway/processor_base/generic_web_request_processor.h"
#include "web_model/input_data/crud_input_data.h"

namespace kavet {

using TCRUDMethodsProcessorBase =
    TGenericWebRequestProcessor<TWebMethodInputData, TCRUDMethodPutPostInputData,
                                TCRUDMethodPutPostInputData, TCRUDMethodGetDelInputData>;

// GET: a list (compressed text), a reference count or one entity. PUT and
// POST: the saved entity. DELETE: true or false.
class TCRUDMethodsProcessor : public TCRUDMethodsProcessorBase {
  RTL_CLASS(TCRUDMethodsProcessor, TCRUDMethodsProcessorBase)

 public:
  using TCRUDMethodsProcessorBase::TCRUDMethodsProcessorBase;

  // Copies the route's entity type names into the input; raises
  // rtl::EArgumentNilException when the input is then left without a type
  // (the handler answers 500: the route table is wrong, not the request).
  void BeforeProcessRequest(TWebMethodBaseInputData* InputData, web::TMethodType MethodType,
                            const std::string& EntityType, const std::string& EntityType2) override;

  bool ProcessGetRequest(TWebMethodInputData* InputData) override;
  bool ProcessPutRequest(TCRUDMethodPutPostInputData* InputData) override;
  bool ProcessPostRequest(TCRUDMethodPutPostInputData* InputData) override;
  bool ProcessDeleteRequest(TCRUDMethodGetDelInputData* InputData) override;

 private:
  bool SaveEntity(TCRUDMethodPutPostInputData* InputData);
};

}  // namespace kavet
