#pragma once
// The parsers of the portal's other routes: campaign elements, users by
// role, printouts, lists, form status updates, the portal's addresses and
// HR requests.

#include "web_model/parsers/web_method_input_data_parser.h"

namespace kavet {

KAVET_DECLARE_PARSER(TElementExistInputDataParser, TWebMethodInputDataParser);
KAVET_DECLARE_PARSER(TGetUsersByRolesInputDataParser, TWebMethodInputDataParser);
KAVET_DECLARE_PARSER(TPrintEmpAbsInputDataParser, TWebMethodInputDataParser);
KAVET_DECLARE_PARSER(TCheckElementInputDataParser, TWebMethodInputDataParser);
KAVET_DECLARE_PARSER(TPrintPresentForm76InputDataParser, TWebMethodInputDataParser);
KAVET_DECLARE_PARSER(TGetListInputDataParser, TWebMethodInputDataParser);
KAVET_DECLARE_PARSER(TGetListItemInputDataParser, TWebMethodInputDataParser);
KAVET_DECLARE_PARSER(TPostFormsStatusUpdateParser, TWebMethodInputDataParser);
// The input reads its own members; a POST passes without a database.
KAVET_DECLARE_PARSER(TKavetWebInfoInputDataParser, TWebMethodInputDataParser);
KAVET_DECLARE_PARSER(TGetEmpHRRequestsInputDataParser, TWebMethodInputDataParser);
KAVET_DECLARE_PARSER(TGetDelEmpHRRequestInputDataParser, TWebMethodInputDataParser);

}  // namespace kavet
