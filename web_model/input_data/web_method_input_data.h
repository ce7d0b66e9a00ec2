#pragma once
// The roots of the input data: the typed form of one request, made empty by
// the parser factory, filled by its parser and read by the route's
// processor. Most of them travel to the application server as marshalled
// objects, so their class names, units and fields (F prefix included) are
// part of the protocol with it.

#include <cstdint>
#include <string>

#include "platform/dbx/json_marshal.h"
#include "platform/rtl/class_ref.h"

namespace kavet {

class TWebMethodBaseInputData : public dbx::TMarshalObject {
  DBX_CLASS(TWebMethodBaseInputData, dbx::TMarshalObject)
 public:
  std::string FAppId;  // the calling client application ("appId")
};

// The class reference that names an input-data class; the parser factory
// and the routes are keyed by it.
using TWebMethodBaseInputDataClass = rtl::TClassRef<TWebMethodBaseInputData>;

class TWebMethodInputData : public TWebMethodBaseInputData {
  DBX_CLASS(TWebMethodInputData, TWebMethodBaseInputData)
 public:
  // The application server's database id of the configured connection; set
  // by the processor, never read from the request.
  int32_t FDbId = 0;
  bool FGetRelatedEntities = false;  // read for GET only
  int32_t FDbConfigId = 0;           // the configured connection ("dbAlias")
};

class TWebMethodEmpIdInputData : public TWebMethodInputData {
  DBX_CLASS(TWebMethodEmpIdInputData, TWebMethodInputData)
 public:
  int32_t FEmpId = 0;  // as a rule the first id of the path ("restId")
};

}  // namespace kavet
