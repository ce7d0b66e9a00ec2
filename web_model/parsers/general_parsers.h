/*
 * Declares the parser classes whose Parse bodies are in general_parsers.cpp. The second macro
 * argument names the parent whose Parse runs first, so changing it changes which members are read
 * and when a request is refused.
 */
#pragma once
// The general parsers: login, templates, e-mail messages, leave-request
// validation, additional fields, password change, selections, unit managers,
// form scores, portal events, absences, calendars, GDPR and numbering.

#include "web_model/parsers/web_method_input_data_parser.h"

namespace kavet {

// The parent is the base parser, one choice that sets this class apart from the rest of the list.
KAVET_DECLARE_PARSER(TGetTemplatesListInputDataParser, TWebMethodBaseInputDataParser);
KAVET_DECLARE_PARSER(TGetTemplateFileInputDataParser, TWebMethodInputDataParser);
KAVET_DECLARE_PARSER(TWebLoginInputDataParser, TWebMethodInputDataParser);
KAVET_DECLARE_PARSER(TGetListEmailMessageInputDataParser, TWebMethodInputDataParser);
KAVET_DECLARE_PARSER(TSaveEmailMessageInputDataParser, TWebMethodInputDataParser);
KAVET_DECLARE_PARSER(TGetDeleteEmailMessageInputDataParser, TWebMethodInputDataParser);
KAVET_DECLARE_PARSER(TLeaveRequestValidateInputDataParser, TWebMethodInputDataParser);
// PUT, POST and DELETE of an additional field have separate parsers because each needs different
// ids.
KAVET_DECLARE_PARSER(TPutEmployeeAddFieldsInputDataParser, TWebMethodInputDataParser);
KAVET_DECLARE_PARSER(TPostEmployeeAddFieldsInputDataParser, TWebMethodInputDataParser);
KAVET_DECLARE_PARSER(TDelEmployeeAddFieldsInputDataParser, TWebMethodInputDataParser);
KAVET_DECLARE_PARSER(TChangePasswordInputDataParser, TWebMethodInputDataParser);
// Declared with the _AS form: general_parsers.cpp defines no Parse for it, as it adds no members
// to those of its parent.
KAVET_DECLARE_PARSER_AS(TGetListSelectionsInputDataParser, TWebMethodInputDataParser);
KAVET_DECLARE_PARSER(TGetSelectionInputDataParser, TWebMethodInputDataParser);
KAVET_DECLARE_PARSER(TGetEmployeesInSelectionInputDataParser, TWebMethodInputDataParser);
KAVET_DECLARE_PARSER(TGetUnitManagersInputDataParser, TWebMethodInputDataParser);
KAVET_DECLARE_PARSER(TCalculateFormScoreInputDataParser, TWebMethodInputDataParser);
// Derives from the form-score parser to reuse its reading of "restId", and adds only "restId2". It
// must therefore stay below that declaration.
KAVET_DECLARE_PARSER(TCalculateFormScoreCategoryInputDataParser,
                     TCalculateFormScoreInputDataParser);
KAVET_DECLARE_PARSER(TCategoryAnswersInputDataParser, TWebMethodInputDataParser);
KAVET_DECLARE_PARSER(TSavePortalEventInputDataParser, TWebMethodInputDataParser);
KAVET_DECLARE_PARSER(TGetEventManagerInputDataParser, TWebMethodInputDataParser);
KAVET_DECLARE_PARSER(TGetAbsencesParsers, TWebMethodInputDataParser);
KAVET_DECLARE_PARSER(TGlobalCalendarInputDataParser, TWebMethodInputDataParser);
KAVET_DECLARE_PARSER(TAddFieldItemsInputDataParsers, TWebMethodInputDataParser);
KAVET_DECLARE_PARSER(TGetIsGDPRCategoryEnabledInputDataParser, TWebMethodInputDataParser);
KAVET_DECLARE_PARSER(TPostSerialNumberInputDataParser, TWebMethodInputDataParser);

}  // namespace kavet
