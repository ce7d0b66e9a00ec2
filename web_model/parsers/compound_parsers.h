#pragma once
// The parsers that build objects of their own from the body: leave-request
// status entries, the documents of a multi-sign request, a list item and an
// HR request.

#include "web_model/parsers/web_method_input_data_parser.h"

namespace kavet {

// "entityData": an array of at least one {"id", "absStatus", "param4",
// "docDate"}; an entry that cannot be read raises.
KAVET_DECLARE_PARSER(TLeaveRequestStatusInputDataParser, TWebMethodInputDataParser);
// "documents": an array of documents, each read like a single document; the
// first one refused refuses the request.
KAVET_DECLARE_PARSER(TEddosierMultiSignDocumentPutInputDataParser, TWebMethodInputDataParser);
// PUT saves an existing item (id > 0, equal to the path id), POST a new one
// (id 0).
KAVET_DECLARE_PARSER(TPutListItemInputDataParser, TWebMethodInputDataParser);
// PUT saves an existing request (id > 0), POST a new one (id 0); "data" is
// Base64 of UTF-8 text.
KAVET_DECLARE_PARSER(TPutPostEmpHRRequestInputDataParser, TWebMethodInputDataParser);

}  // namespace kavet
