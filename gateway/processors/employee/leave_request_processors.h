#pragma once
// Leave requests of an employee: the list, one request, saving and
// deleting, and the server's check of a request before it is filed.

#include "gateway/processor_base/generic_web_request_processor.h"
#include "web_model/input_data/employee_input_data.h"

namespace kavet {

class IWebPortalDataSnap;
class TPortalEmpAbsEntity;

using TLeaveRequestProcessorBase = TEmployeeProcessorBase<TWebMethodEmpIdInputData>;

// GET, POST /employees/*/leaverequests; GET, PUT, DELETE
// /employees/*/leaverequests/*. A new request answers 201; one request is
// read, changed or deleted under its own employee only. A delete of another
// employee's request answers false, as one of an id the server does not
// hold does, so that the two cannot be told apart.
class TLeaveRequestProcessor : public TLeaveRequestProcessorBase {
  RTL_CLASS(TLeaveRequestProcessor, TLeaveRequestProcessorBase)

 public:
  using TLeaveRequestProcessorBase::TLeaveRequestProcessorBase;
  bool ProcessGetRequest(TWebMethodEmpIdInputData* InputData) override;
  bool ProcessPutRequest(TWebMethodEmpIdInputData* InputData) override;
  bool ProcessPostRequest(TWebMethodEmpIdInputData* InputData) override;
  bool ProcessDeleteRequest(TWebMethodEmpIdInputData* InputData) override;

 private:
  // The request named by the path into Absence; true when it is the path
  // employee's own. The server's read and delete take the request's id
  // alone, so the path's employee is checked here.
  static bool ReadLeaveRequest(IWebPortalDataSnap& Portal,
                               const TLeaveRequestGetDeleteInputData& InputData,
                               TPortalEmpAbsEntity& Absence);
  void ReadLeaveRequest(TLeaveRequestGetDeleteInputData& InputData);
  void ListLeaveRequests(TLeaveRequestInputData& InputData);
  // The checks of the request against the path, then the save; the
  // envelope holds the request's id.
  void SaveLeaveRequest(TLeaveRequestPutInputData& InputData, bool IsNew);
};

using TLeaveRequestValidationProcessorBase =
    TEmployeeProcessorBase<TWebMethodEmpIdInputData, TWebMethodEmpIdInputData,
                           TLeaveRequestValidateInputData>;

// POST /leaverequestvalidation: 201 whenever the server answered, with the
// work days and the errors it found.
class TLeaveRequestValidationProcessor : public TLeaveRequestValidationProcessorBase {
  RTL_CLASS(TLeaveRequestValidationProcessor, TLeaveRequestValidationProcessorBase)

 public:
  using TLeaveRequestValidationProcessorBase::TLeaveRequestValidationProcessorBase;
  bool ProcessPostRequest(TLeaveRequestValidateInputData* InputData) override;
};

}  // namespace kavet
