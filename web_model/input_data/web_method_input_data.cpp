/*
 * Defines the marshalling data of the three root classes; each definition names just the fields
 * its own class declares.
 */
#include "web_model/input_data/web_method_input_data.h"

namespace kavet {

DBX_DEFINE_CLASS(TWebMethodBaseInputData, "KavetWebIO", DBX_FIELD(FAppId))
DBX_DEFINE_CLASS(TWebMethodInputData, "KavetWebIO", DBX_FIELD(FDbId),
                 DBX_FIELD(FGetRelatedEntities), DBX_FIELD(FDbConfigId))
DBX_DEFINE_CLASS(TWebMethodEmpIdInputData, "KavetWebIO", DBX_FIELD(FEmpId))

}  // namespace kavet
