#pragma once
// The parsers of the electronic employee file (documents, lists, signing,
// log) and of the employee document store.

#include "web_model/parsers/web_method_input_data_parser.h"

namespace kavet {

KAVET_DECLARE_PARSER(TEddosierDocumentGetDeleteInputDataParser, TWebMethodEmpIdInputDataParser);
KAVET_DECLARE_PARSER(TEddosierDocumentGetListInputDataParser, TWebMethodEmpIdInputDataParser);
// A POST creates the document and passes without the employee step.
KAVET_DECLARE_PARSER(TEddosierDocumentPutInputDataParser, TWebMethodEmpIdInputDataParser);
KAVET_DECLARE_PARSER(TEddosierGetLogInputDataParser, TWebMethodEmpIdInputDataParser);
KAVET_DECLARE_PARSER(TEddosierPostLogInputDataParser, TWebMethodEmpIdInputDataParser);
KAVET_DECLARE_PARSER(TGetEDocsToSignParser, TWebMethodEmpIdInputDataParser);
KAVET_DECLARE_PARSER(TEmployeeDocumentGetDeleteInputDataParser, TWebMethodEmpIdInputDataParser);
// The listed portal types are kept as the store's own types.
KAVET_DECLARE_PARSER(TEmployeeDocumentGetListInputDataParser, TWebMethodEmpIdInputDataParser);
KAVET_DECLARE_PARSER(TEmployeeDocumentPutInputDataParser, TWebMethodEmpIdInputDataParser);
KAVET_DECLARE_PARSER(TEdossierCloudSigningPutInputDataParser, TWebMethodInputDataParser);
KAVET_DECLARE_PARSER(TGetEddosierDocumentByRequestIdParser, TWebMethodInputDataParser);
// The employee id comes from the query.
KAVET_DECLARE_PARSER(TGetUserHasEDossierInputDataParser, TWebMethodInputDataParser);

}  // namespace kavet
