/*
 * Pairs a marshalled entry, holding a database's id, name and authentication type, with the
 * marshalled list that owns such entries. Add builds the entry from plain values, so its callers
 * never handle a pointer.
 */
#pragma once
// The databases the gateway is configured for, as the portal lists them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dbx/json_marshal.h"

namespace kavet {

class TDbConfigurationData : public dbx::TMarshalObject {
  DBX_CLASS(TDbConfigurationData, dbx::TMarshalObject)
 public:
  TDbConfigurationData() = default;
  // AName is taken by value and moved on, so a temporary string is not copied again.
  TDbConfigurationData(int32_t AId, std::string AName, int32_t DBAuthType)
      : FId(AId), FName(std::move(AName)), FDbAuthType(DBAuthType) {}

  int32_t FId = 0;
  std::string FName;
  int32_t FDbAuthType = 0;
};

class TWebDbConfigurationsReturnData : public dbx::TMarshalObject {
  DBX_CLASS(TWebDbConfigurationsReturnData, dbx::TMarshalObject)
 public:
  std::vector<std::unique_ptr<TDbConfigurationData>> FDbConfigurations;  // owned

  void Add(int32_t ConfigId, const std::string& ConfigName, int32_t DBAuthType);
};

}  // namespace kavet
