#include "web_model/input_data/input_items.h"

namespace kavet {

DBX_DEFINE_CLASS(TEmpAddField, "WebRequestInputDataClasses", DBX_FIELD(FId), DBX_FIELD(FEmpId),
                 DBX_FIELD(FAddFieldIdx), DBX_FIELD(FStrValue))

DBX_DEFINE_CLASS(TListItem, "ListItem", DBX_FIELD(FId), DBX_FIELD(FListId), DBX_FIELD(FName),
                 DBX_FIELD(FName2), DBX_FIELD(FValue), DBX_FIELD(FIntParam), DBX_FIELD(FExtId))

}  // namespace kavet
