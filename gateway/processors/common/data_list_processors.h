#pragma once
// The common lists the portal loads as they stand in the server's datasets:
// templates, absence items and sums, additional fields and their items.
// Each names the dataset's fields and the JSON members they become.

#include "gateway/processor_base/generic_web_request_processor.h"
#include "web_model/input_data/portal_input_data.h"

namespace kavet {

// GET /templates: the input carries no database, so the first one is used.
class TGetTemplatesListProcessor : public TWebRequestProcessorBase {
  RTL_CLASS(TGetTemplatesListProcessor, TWebRequestProcessorBase)

 public:
  using TWebRequestProcessorBase::TWebRequestProcessorBase;
  static const std::vector<TDatasetToJsonMapper>& FieldMappings();

  bool ProcessRequest(TWebMethodBaseInputData* InputData, web::TMethodType MethodType,
                      const std::string& EntityType, const std::string& EntityType2) override;
};

// A GET of one dataset of the input's own database.
#define KAVET_DATA_LIST_PROCESSOR(Class, Input)                                                    \
  using Class##Base = TGenericWebRequestProcessor<Input, TWebMethodInputData, TWebMethodInputData, \
                                                  TWebMethodInputData>;                            \
  class Class : public Class##Base {                                                               \
    RTL_CLASS(Class, Class##Base)                                                                  \
                                                                                                   \
   public:                                                                                         \
    using Class##Base::Class##Base;                                                                \
    static const std::vector<TDatasetToJsonMapper>& FieldMappings();                               \
    bool ProcessGetRequest(Input* InputData) override {                                            \
      return DoProcessGetDataRequest(InputData, FieldMappings());                                  \
    }                                                                                              \
  };

// GET /absitems, /abssums, /addfields, /addfields/*/items.
KAVET_DATA_LIST_PROCESSOR(TAbsItemsProcessor, TGetAbsItemsInputData)
KAVET_DATA_LIST_PROCESSOR(TAbsSumsProcessor, TGetAbsSumsInputData)
KAVET_DATA_LIST_PROCESSOR(TAddFieldsProcessor, TGetAddFieldsInputData)
KAVET_DATA_LIST_PROCESSOR(TAddFieldItemsProcessor, TGetAddFieldItemsInputData)

#undef KAVET_DATA_LIST_PROCESSOR

}  // namespace kavet
