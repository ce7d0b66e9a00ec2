/*
 * Registers the database entries and their list for marshalling, and appends entries in call
 * order.
 */
#include "web_model/return_data/db_configurations_return_data.h"

#include "web_model/return_data/web_method_return_data.h"

namespace kavet {

DBX_DEFINE_CLASS(TDbConfigurationData, kKavetWebIOUnit, DBX_FIELD(FId), DBX_FIELD(FName),
                 DBX_FIELD(FDbAuthType))
DBX_DEFINE_CLASS(TWebDbConfigurationsReturnData, kKavetWebIOUnit, DBX_FIELD(FDbConfigurations))

void TWebDbConfigurationsReturnData::Add(int32_t ConfigId, const std::string& ConfigName,
                                         int32_t DBAuthType) {
  // The list owns the new entry. Ids are not compared, so a repeated ConfigId gives a second
  // entry.
  FDbConfigurations.push_back(
      std::make_unique<TDbConfigurationData>(ConfigId, ConfigName, DBAuthType));
}

}  // namespace kavet
