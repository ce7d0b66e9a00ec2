#pragma once
// The parsers of the generic entity routes.

#include "web_model/parsers/web_method_input_data_parser.h"

namespace kavet {

KAVET_DECLARE_PARSER(TCRUDMethodGetListInputDataParser, TWebMethodInputDataParser);
KAVET_DECLARE_PARSER(TCRUDMethodSubItemGetListInputDataParser, TCRUDMethodGetListInputDataParser);
KAVET_DECLARE_PARSER(TCRUDMethodEmpCampFormIdGetListInputDataParser,
                     TCRUDMethodGetListInputDataParser);
KAVET_DECLARE_PARSER(TCRUDMethodGetDelInputDataParser, TWebMethodInputDataParser);
KAVET_DECLARE_PARSER_AS(TCRUDMethodReferencesInputDataParser, TCRUDMethodGetDelInputDataParser);
KAVET_DECLARE_PARSER(TCRUDMethodSubItemGetDelInputDataParser, TCRUDMethodGetDelInputDataParser);
// The id of the entity travels in its JSON; neither the path id nor an id
// member is read.
KAVET_DECLARE_PARSER(TCRUDMethodPutPostInputDataParser, TWebMethodInputDataParser);
KAVET_DECLARE_PARSER_AS(TCRUDMethodSubItemPutPostInputDataParser,
                        TCRUDMethodPutPostInputDataParser);

}  // namespace kavet
