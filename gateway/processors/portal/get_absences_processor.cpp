/*
 * Fetches the absences as a binary dataset stream, loads them into an in-memory table and turns
 * the rows into JSON through a table of column names. A failure at any of these steps leaves as an
 * exception, with the error type set on the way out.
 */
#include "gateway/processors/portal/get_absences_processor.h"

#include "appserver_client/server_methods/server_methods_hub.h"
#include "platform/dataset/dataset.h"
#include "web_model/dataset_tools/dataset_streams.h"

namespace kavet {

// The vector is built on the first call and lives until the program ends, so the returned
// reference stays valid.
const std::vector<TDatasetToJsonMapper>& TGetAbsencesProcessor::FieldMappings() {
  // The dataset column stands left and the JSON member right: EMPIDX is written as employeeId.
  // Changing a right-hand name changes what the portal receives.
  static const std::vector<TDatasetToJsonMapper> mappings = {{"Idx", "absenceId"},
                                                             {"FIRSTNAME", "firstName"},
                                                             {"SECONDNAME", "secondName"},
                                                             {"THIRDNAME", "thirdName"},
                                                             {"FIRSTNAME2", "firstName2"},
                                                             {"SECONDNAME2", "secondName2"},
                                                             {"THIRDNAME2", "thirdName2"},
                                                             {"EMPIDX", "employeeId"},
                                                             {"FROMDATE", "fromDate"},
                                                             {"TODATE", "toDate"},
                                                             {"ABSSTATUS", "absStatus"},
                                                             {"ItemIdx", "absItemId"},
                                                             {"AbsDaysCount", "absDaysCount"},
                                                             {"NAME", "unitName"},
                                                             {"NAME2", "unitName2"}};
  return mappings;
}

bool TGetAbsencesProcessor::ProcessGetRequest(TGetAbsencesInputData* InputData) {
  try {
    const TMemoryStreamPtr stream =
        GetServerMethodsClient(*InputData, true)
            ->GetWebPortalDataSnap()
            ->GetNotAvailEmps(InputData->FEmpIdx, InputData->FUnitIdx, InputData->FFromDate,
                              InputData->FToDate, InputData->FUnitsFilter, InputData->FIsManager,
                              InputData->FSubUnitLimit, InputData->FIncludeStatuses, false);
    // The load below dereferences the stream, so null has to stop here. Thrown inside the try, it
    // gets the data error type too.
    if (!stream) throw EKavetWebMethodException("GetNotAvailEmps returned null");
    dataset::TMemTable absences;
    LoadDataSetFromBinaryStream(absences, *stream);
    FJsonResultObject = DatasetToJsonResult(FieldMappings(), absences);
    return true;
  } catch (...) {
    // The base answers with the exception's text under this error type.
    FErrorType = TWebResponseError::wreGetData;
    // The same exception goes on with its text intact. Returning false instead would lose that
    // text, since FErrorMessage is not set here.
    throw;
  }
}

}  // namespace kavet
