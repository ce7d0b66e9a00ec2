#pragma once
// The small results of the web methods: initialisation, leave-request
// validation, absence today and the forms whose status changed. They travel
// from the application server marshalled and go to the portal in the REST
// form (platform/dbx/rest_json.h).

#include <cstdint>
#include <string>
#include <vector>

#include "core/helpers/shared_enum_sets.h"
#include "platform/dbx/json_marshal.h"
#include "platform/rtl/datetime.h"

namespace kavet {

// The wire unit of the web model's own input and return classes.
inline constexpr const char* kKavetWebIOUnit = "KavetWebIO";

class TWebMethodBaseReturnData : public dbx::TMarshalObject {
  DBX_CLASS(TWebMethodBaseReturnData, dbx::TMarshalObject)
};

class TWebInitReturnData : public TWebMethodBaseReturnData {
  DBX_CLASS(TWebInitReturnData, TWebMethodBaseReturnData)
 public:
  std::string FDbServer;
  std::string FDbName;
  std::string FDbUser;
  std::string FDbPassword;
  std::string FWarnings;
  rtl::TDateTime FCurDate = 0;
};

class TLeaveRequestValidateReturnData : public TWebMethodBaseReturnData {
  DBX_CLASS(TLeaveRequestValidateReturnData, TWebMethodBaseReturnData)
 public:
  double FWorkDays = 0;
  int32_t FAbsRequestValidateErrors = 0;  // bit n: the error of ordinal n

  TAbsRequestValidateErrors AbsRequestValidateErrors() const;
  void SetAbsRequestValidateErrors(const TAbsRequestValidateErrors& Value);
};

class TGetIsAbsentReturnData : public dbx::TMarshalObject {
  DBX_CLASS(TGetIsAbsentReturnData, dbx::TMarshalObject)
 public:
  bool FIsAbsent = false;
  int32_t FSubstEmployeeId = 0;
};

class TPostFormsStatusUpdateReturnData : public dbx::TMarshalObject {
  DBX_CLASS(TPostFormsStatusUpdateReturnData, dbx::TMarshalObject)
 public:
  std::vector<int32_t> FFormsArray;  // form ids

  // The source's ids, in order, in an array of this object's own.
  void CopyFrom(const TPostFormsStatusUpdateReturnData& AObject);
};

}  // namespace kavet
