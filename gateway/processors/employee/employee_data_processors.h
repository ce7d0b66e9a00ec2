/*
 * Declares one handler class per question, each binding an input type to the employee base class
 * and overriding only the GET method. The aliases give each base a short name for the class macro
 * and for the inherited constructors. None of the classes adds a field, so everything a handler
 * needs comes from its input or from the base.
 */
#pragma once
// Single answers about one employee: the month's calendar, the base data,
// absence on a date, the current state of the absence sums, the requests
// waiting for the employee's decision and the form-76 sheet.

#include "gateway/processor_base/generic_web_request_processor.h"
#include "web_model/input_data/employee_input_data.h"

namespace kavet {

using TGetEmployeeCalendarProcessorBase = TEmployeeProcessorBase<TGetEmployeeCalendarInputData>;

// GET /employees/*/calendar.
class TGetEmployeeCalendarProcessor : public TGetEmployeeCalendarProcessorBase {
  RTL_CLASS(TGetEmployeeCalendarProcessor, TGetEmployeeCalendarProcessorBase)

 public:
  using TGetEmployeeCalendarProcessorBase::TGetEmployeeCalendarProcessorBase;
  // The input's year and month select the days, and each day record becomes one object of the
  // resulting array.
  bool ProcessGetRequest(TGetEmployeeCalendarInputData* InputData) override;
};

using TGetEmployeeBaseDataProcessorBase = TEmployeeProcessorBase<TWebMethodEmpIdInputData>;

// GET /employees/*/basedata.
class TGetEmployeeBaseDataProcessor : public TGetEmployeeBaseDataProcessorBase {
  RTL_CLASS(TGetEmployeeBaseDataProcessor, TGetEmployeeBaseDataProcessorBase)

 public:
  using TGetEmployeeBaseDataProcessorBase::TGetEmployeeBaseDataProcessorBase;
  // The employee id is the question's only argument, so the general employee input is enough and
  // no narrower class is used.
  bool ProcessGetRequest(TWebMethodEmpIdInputData* InputData) override;
};

using TIsAbsentProcessorBase = TEmployeeProcessorBase<TIsAbsentInputData>;

// GET /employees/*/isabsent: absent on the date, and the substitute.
class TIsAbsentProcessor : public TIsAbsentProcessorBase {
  RTL_CLASS(TIsAbsentProcessor, TIsAbsentProcessorBase)

 public:
  using TIsAbsentProcessorBase::TIsAbsentProcessorBase;
  // One server call gives both parts: the absence as its return value and the substitute through
  // an output argument.
  bool ProcessGetRequest(TIsAbsentInputData* InputData) override;
};

using TGetEmployeeCurrentAbsStatusProcessorBase =
    TEmployeeProcessorBase<TGetEmployeeCurrentAbsStatusInputData>;

// GET /employees/*/currentabsstatus.
class TGetEmployeeCurrentAbsStatusProcessor : public TGetEmployeeCurrentAbsStatusProcessorBase {
  RTL_CLASS(TGetEmployeeCurrentAbsStatusProcessor, TGetEmployeeCurrentAbsStatusProcessorBase)

 public:
  using TGetEmployeeCurrentAbsStatusProcessorBase::TGetEmployeeCurrentAbsStatusProcessorBase;
  // The input names the absence sums and an absence id, and the server's compressed Base64 text is
  // unpacked into the list of states. An empty list is a valid answer.
  bool ProcessGetRequest(TGetEmployeeCurrentAbsStatusInputData* InputData) override;
};

using TGetEmployeeApprovalPendingRequestsProcessorBase =
    TEmployeeProcessorBase<TWebMethodEmpIdInputData>;

// GET /employees/*/approvalpendingrequests.
class TGetEmployeeApprovalPendingRequestsProcessor
    : public TGetEmployeeApprovalPendingRequestsProcessorBase {
  RTL_CLASS(TGetEmployeeApprovalPendingRequestsProcessor,
            TGetEmployeeApprovalPendingRequestsProcessorBase)

 public:
  using TGetEmployeeApprovalPendingRequestsProcessorBase::
      TGetEmployeeApprovalPendingRequestsProcessorBase;
  // This handler has the same input type as the base-data one, so both aliases name the same base;
  // the class itself, not its input, tells the two questions apart.
  bool ProcessGetRequest(TWebMethodEmpIdInputData* InputData) override;
};

using TGetEmployeeForm76ProcessorBase = TEmployeeProcessorBase<TGetForm76InputData>;

// GET /employees/*/form76.
class TGetEmployeeForm76Processor : public TGetEmployeeForm76ProcessorBase {
  RTL_CLASS(TGetEmployeeForm76Processor, TGetEmployeeForm76ProcessorBase)

 public:
  using TGetEmployeeForm76ProcessorBase::TGetEmployeeForm76ProcessorBase;
  // The sheet is generated by the reports interface for the month in the input on each request; no
  // earlier result is kept.
  bool ProcessGetRequest(TGetForm76InputData* InputData) override;
};

}  // namespace kavet
