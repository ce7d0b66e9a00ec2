#include "appserver_client/io_objects/serial_num_data.h"

namespace kavet {

const dbx::TClassInfo& TSerialNumDataObject::StaticClassInfo() {
  // The wire name is the plain class's, which does not travel itself.
  return dbx::DeclareClass<TSerialNumDataObject>(TSerialNumData::kUnitName, "TSerialNumData", [] {
    using Self = TSerialNumDataObject;
    return dbx::TFieldList{DBX_FIELD(FValue), DBX_FIELD(FStrValue)};
  });
}

std::unique_ptr<TSerialNumData> TSerialNumDataObject::ToSerialNumData() const {
  auto copy = std::make_unique<TSerialNumData>();
  copy->FValue = FValue;
  copy->FStrValue = FStrValue;
  return copy;
}

namespace {
[[maybe_unused]] const dbx::TClassInfo& serial_num_data_class =
    TSerialNumDataObject::StaticClassInfo();
}  // namespace

}  // namespace kavet
