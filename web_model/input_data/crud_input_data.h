#pragma once
// The input data of the generic entity routes. The entity type names come
// from the route: the entity processor copies them in before it processes.

#include <cstdint>
#include <string>

#include "web_model/input_data/web_method_input_data.h"

namespace kavet {

class TCRUDMethodBaseInputData : public TWebMethodInputData {
  DBX_CLASS(TCRUDMethodBaseInputData, TWebMethodInputData)
 public:
  std::string FEntityType;
  std::string FEntityType2;
};

class TCRUDMethodGetListInputData : public TCRUDMethodBaseInputData {
  DBX_CLASS(TCRUDMethodGetListInputData, TCRUDMethodBaseInputData)
 public:
  std::string FFilterData;  // handed to the server's entity list
};

class TCRUDMethodSubItemGetListInputData : public TCRUDMethodGetListInputData {
  DBX_CLASS(TCRUDMethodSubItemGetListInputData, TCRUDMethodGetListInputData)
 public:
  int32_t FId = 0;  // the parent item
  bool FOwnForms = false;
};

class TCRUDMethodEmpCampFormIdGetListInputData : public TCRUDMethodGetListInputData {
  DBX_CLASS(TCRUDMethodEmpCampFormIdGetListInputData, TCRUDMethodGetListInputData)
 public:
  int32_t FId = 0;
  bool FGetCampaignFormId = false;
};

class TCRUDMethodGetDelInputData : public TCRUDMethodBaseInputData {
  DBX_CLASS(TCRUDMethodGetDelInputData, TCRUDMethodBaseInputData)
 public:
  int32_t FId = 0;
};

class TCRUDMethodReferencesInputData : public TCRUDMethodGetDelInputData {
  DBX_CLASS(TCRUDMethodReferencesInputData, TCRUDMethodGetDelInputData)
};

class TCRUDMethodSubItemGetDelInputData : public TCRUDMethodGetDelInputData {
  DBX_CLASS(TCRUDMethodSubItemGetDelInputData, TCRUDMethodGetDelInputData)
 public:
  int32_t FSubItemId = 0;
};

class TCRUDMethodPutPostInputData : public TCRUDMethodBaseInputData {
  DBX_CLASS(TCRUDMethodPutPostInputData, TCRUDMethodBaseInputData)
 public:
  int32_t FId = 0;          // never filled from the request
  std::string FentityData;  // the entity as JSON text
};

class TCRUDMethodSubItemPutPostInputData : public TCRUDMethodPutPostInputData {
  DBX_CLASS(TCRUDMethodSubItemPutPostInputData, TCRUDMethodPutPostInputData)
 public:
  int32_t FSubItemId = 0;  // never filled from the request
};

}  // namespace kavet
