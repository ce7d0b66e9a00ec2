/*
 * Serves the items of one value list through the inherited dataset path, and single items through
 * one client call each. Both saving methods judge the item's id first and pass the verdict to a
 * shared helper, which refuses or saves.
 */
#include "gateway/processors/portal/list_processors.h"

#include "appserver_client/server_methods/kavet_web_methods_intf.h"

namespace kavet {

const std::vector<TDatasetToJsonMapper>& TGetListProcessor::FieldMappings() {
  // Column name left, JSON member right: LItemIntPrm is written as intParam.
  static const std::vector<TDatasetToJsonMapper> mappings = {{"Idx", "id"},
                                                             {"ListId", "listId"},
                                                             {"LItemName", "itemName"},
                                                             {"LItemName2", "itemName2"},
                                                             {"LItemIntPrm", "intParam"},
                                                             {"LItemValue", "value"},
                                                             {"ExtId", "extId"}};
  return mappings;
}

bool TGetListProcessor::ProcessGetRequest(TGetListInputData* InputData) {
  return DoProcessGetDataRequest(InputData, FieldMappings());
}

bool TListProcessor::ProcessGetRequest(TGetListItemInputData* InputData) {
  const std::unique_ptr<TListItem> item =
      GetWebMethodsClient(InputData->FDbConfigId)->GetListItem(InputData);
  if (!item) {
    // Nothing to write: answered as a missing HR request is.
    FResponseCode = 404;
    return false;
  }
  FJsonResultObject = TJsonResultObject::Create(item->ToJsonString(), true);
  return true;
}

// The caller works out IdFits because the rule differs by method; the refusal is the same for both
// and comes before the client is fetched.
bool TListProcessor::SaveItem(TPutListItemInputData* InputData, bool IdFits) {
  if (!IdFits) {
    return SetError("Invalid Item Id", TWebResponseError::wreInvalidInpuData);
  }
  const int32_t id = GetWebMethodsClient(InputData->FDbConfigId)->SaveListItem(InputData);
  FJsonResultObject = TJsonResultObject::Create(json::Value(id));
  return true;
}

bool TListProcessor::ProcessPutRequest(TPutListItemInputData* InputData) {
  // The pointer is tested first, so a missing item is refused without reading its id. Id 1 passes,
  // 0 does not.
  return SaveItem(InputData, InputData->FItem && InputData->FItem->FId >= 1);
}

bool TListProcessor::ProcessPostRequest(TPutListItemInputData* InputData) {
  // Not simply the opposite of the PUT test: a missing item fails both. Ids 0 and -1 pass here, 1
  // is refused.
  return SaveItem(InputData, InputData->FItem && InputData->FItem->FId < 1);
}

bool TListProcessor::ProcessDeleteRequest(TGetListItemInputData* InputData) {
  const bool deleted = GetWebMethodsClient(InputData->FDbConfigId)->DeleteListItem(InputData);
  FJsonResultObject = TJsonResultObject::Create(json::Value(deleted));
  return true;
}

}  // namespace kavet
