#pragma once
// The document-number data as it travels: "KavetDefs.Types.TSerialNumData".
// The gateway keeps what it reads in the plain TSerialNumData.

#include <cstdint>
#include <memory>
#include <string>

#include "core/shared/shared_types.h"
#include "platform/dbx/json_marshal.h"

namespace kavet {

class TSerialNumDataObject : public dbx::TMarshalObject {
 public:
  using Inherited = dbx::TMarshalObject;
  static const dbx::TClassInfo& StaticClassInfo();
  const dbx::TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  std::unique_ptr<TSerialNumData> ToSerialNumData() const;

  int32_t FValue = 0;
  std::string FStrValue;
};

}  // namespace kavet
