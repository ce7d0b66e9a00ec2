#pragma once
// The per-employee parsers: the employee lists, leave requests, additional
// fields, managers and substitutes, absences, calendars, form 76 and the
// performance-review log. They run the employee-id step first.

#include "web_model/parsers/web_method_input_data_parser.h"

namespace kavet {

// Lets a GET without an employee id pass, with FEmpId 0.
KAVET_DECLARE_PARSER(TGetEmployeesInputDataParser, TWebMethodEmpIdInputDataParser);
// The path id is the unit: FUnitId takes it and FEmpId becomes 0.
KAVET_DECLARE_PARSER(TGetEmployeesInUnitInputDataParser, TGetEmployeesInputDataParser);
KAVET_DECLARE_PARSER(TLeaveRequestGetDeleteInputDataParser, TWebMethodEmpIdInputDataParser);
// A POST creates the leave request and needs no second path id.
KAVET_DECLARE_PARSER(TLeaveRequestPutInputDataParser, TLeaveRequestGetDeleteInputDataParser);
KAVET_DECLARE_PARSER(TLeaveRequestInputDataParser, TWebMethodEmpIdInputDataParser);
KAVET_DECLARE_PARSER(TGetEmployeeAddFieldsInputDataParser, TWebMethodEmpIdInputDataParser);
KAVET_DECLARE_PARSER(TGetEmployeeManagersInputDataParser, TWebMethodEmpIdInputDataParser);
KAVET_DECLARE_PARSER(TGetManagedUnitsInputDataParser, TWebMethodEmpIdInputDataParser);
KAVET_DECLARE_PARSER(TGetEmployeeSubstitutesInputDataParser, TWebMethodEmpIdInputDataParser);
KAVET_DECLARE_PARSER_AS(TGetEmployeeAbsStatusInputDataParser, TWebMethodEmpIdInputDataParser);
KAVET_DECLARE_PARSER(TGetEmployeeCalendarInputDataParser, TWebMethodEmpIdInputDataParser);
KAVET_DECLARE_PARSER(TIsAbsentInputDataParsers, TWebMethodEmpIdInputDataParser);
KAVET_DECLARE_PARSER(TGetEmployeeCurrentAbsStatusInputDataParser, TWebMethodEmpIdInputDataParser);
KAVET_DECLARE_PARSER(TGetForm76InputDataParser, TWebMethodEmpIdInputDataParser);
KAVET_DECLARE_PARSER(TGetEmployeesAndManagersInputDataParser, TWebMethodEmpIdInputDataParser);
KAVET_DECLARE_PARSER(TGetPerformanceHomeScreenInputDataParser, TWebMethodEmpIdInputDataParser);
KAVET_DECLARE_PARSER(TPostPerformanceReviewLogInputDataParser, TWebMethodEmpIdInputDataParser);

}  // namespace kavet
