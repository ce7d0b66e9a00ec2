#pragma once
// The portal's configurable value lists: GET /lists gives the items of one
// list, /lists/* reads, saves and deletes one item.

#include "gateway/processors/portal/portal_call_processors.h"

namespace kavet {

using TGetListProcessorBase = TPortalProcessorBase<TGetListInputData>;

class TGetListProcessor : public TGetListProcessorBase {
  RTL_CLASS(TGetListProcessor, TGetListProcessorBase)

 public:
  using TGetListProcessorBase::TGetListProcessorBase;
  static const std::vector<TDatasetToJsonMapper>& FieldMappings();
  bool ProcessGetRequest(TGetListInputData* InputData) override;
};

using TListProcessorBase =
    TGenericWebRequestProcessor<TGetListItemInputData, TPutListItemInputData, TPutListItemInputData,
                                TGetListItemInputData>;

// POST makes a new item (id below 1) and PUT changes one (id 1 or more);
// an item whose id does not fit the method is refused before the server is
// asked. An item the server does not have answers 404.
class TListProcessor : public TListProcessorBase {
  RTL_CLASS(TListProcessor, TListProcessorBase)

 public:
  using TListProcessorBase::TListProcessorBase;
  bool ProcessGetRequest(TGetListItemInputData* InputData) override;
  bool ProcessPutRequest(TPutListItemInputData* InputData) override;
  bool ProcessPostRequest(TPutListItemInputData* InputData) override;
  bool ProcessDeleteRequest(TGetListItemInputData* InputData) override;

 private:
  bool SaveItem(TPutListItemInputData* InputData, bool IdFits);
};

}  // namespace kavet
