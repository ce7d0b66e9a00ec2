#pragma once
// Common data of the portal, one server call each: a template's file, the
// company information, the next document number and the deleted portal
// users.

#include "gateway/processor_base/generic_web_request_processor.h"
#include "web_model/input_data/portal_input_data.h"

namespace kavet {

// GET /templates/*: the template's file as Base64 text. A template id of 0
// or -1 names no template and is refused with an error envelope.
class TGetTemplateFileProcessor : public TWebRequestProcessorBase {
  RTL_CLASS(TGetTemplateFileProcessor, TWebRequestProcessorBase)

 public:
  using TWebRequestProcessorBase::TWebRequestProcessorBase;

  bool ProcessRequest(TWebMethodBaseInputData* InputData, web::TMethodType MethodType,
                      const std::string& EntityType, const std::string& EntityType2) override;
};

using TWebMethodProcessorBase =
    TGenericWebRequestProcessor<TWebMethodInputData, TWebMethodInputData, TWebMethodInputData,
                                TWebMethodInputData>;

// GET /companyinfo. An empty answer from the server is an error envelope.
class TGetCompanyInfoProcessor : public TWebMethodProcessorBase {
  RTL_CLASS(TGetCompanyInfoProcessor, TWebMethodProcessorBase)

 public:
  using TWebMethodProcessorBase::TWebMethodProcessorBase;
  bool ProcessGetRequest(TWebMethodInputData* InputData) override;
};

using TPostSerialProcessorBase =
    TGenericWebRequestProcessor<TWebMethodInputData, TWebMethodInputData, TPostSerialInputData,
                                TWebMethodInputData>;

// POST /serialnumber: the next number of a document series.
class TPostSerialProcessor : public TPostSerialProcessorBase {
  RTL_CLASS(TPostSerialProcessor, TPostSerialProcessorBase)

 public:
  using TPostSerialProcessorBase::TPostSerialProcessorBase;
  bool ProcessPostRequest(TPostSerialInputData* InputData) override;
};

using TDeletedUsersProcessorBase =
    TGenericWebRequestProcessor<TWebMethodInputData, TWebMethodInputData, TWebMethodInputData,
                                TWebMethodEmpIdInputData>;

// GET /deletedusers and DELETE /deletedusers/*: the deleted portal users of
// the calling application, and their final removal.
class TDeletedUsersProcessor : public TDeletedUsersProcessorBase {
  RTL_CLASS(TDeletedUsersProcessor, TDeletedUsersProcessorBase)

 public:
  using TDeletedUsersProcessorBase::TDeletedUsersProcessorBase;
  bool ProcessGetRequest(TWebMethodInputData* InputData) override;
  bool ProcessDeleteRequest(TWebMethodEmpIdInputData* InputData) override;

  // 2 for the possessions application, 1 for the performance-review
  // application, 0 for any other.
  static int AppTypeCode(const std::string& AppId);
};

}  // namespace kavet
