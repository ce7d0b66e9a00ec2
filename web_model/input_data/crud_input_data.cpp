/*
 * Gives the marshalling layer, for each input class of the generic entity routes, the unit name
 * "KavetWebIO" and the fields that class itself declares. Inherited fields stand in the base
 * class's entry, so TCRUDMethodReferencesInputData, which adds none, has a bare one. A field added
 * in the header needs its DBX_FIELD here.
 */
#include "web_model/input_data/crud_input_data.h"

namespace kavet {

DBX_DEFINE_CLASS(TCRUDMethodBaseInputData, "KavetWebIO", DBX_FIELD(FEntityType),
                 DBX_FIELD(FEntityType2))
DBX_DEFINE_CLASS(TCRUDMethodGetListInputData, "KavetWebIO", DBX_FIELD(FFilterData))
DBX_DEFINE_CLASS(TCRUDMethodSubItemGetListInputData, "KavetWebIO", DBX_FIELD(FId),
                 DBX_FIELD(FOwnForms))
DBX_DEFINE_CLASS(TCRUDMethodEmpCampFormIdGetListInputData, "KavetWebIO", DBX_FIELD(FId),
                 DBX_FIELD(FGetCampaignFormId))
DBX_DEFINE_CLASS(TCRUDMethodGetDelInputData, "KavetWebIO", DBX_FIELD(FId))
DBX_DEFINE_CLASS(TCRUDMethodReferencesInputData, "KavetWebIO")
DBX_DEFINE_CLASS(TCRUDMethodSubItemGetDelInputData, "KavetWebIO", DBX_FIELD(FSubItemId))
DBX_DEFINE_CLASS(TCRUDMethodPutPostInputData, "KavetWebIO", DBX_FIELD(FId), DBX_FIELD(FentityData))
DBX_DEFINE_CLASS(TCRUDMethodSubItemPutPostInputData, "KavetWebIO", DBX_FIELD(FSubItemId))

}  // namespace kavet
