/*
 * Describes the document, signing and log input classes to the marshalling layer, each with a unit
 * name and the fields it declares itself. Inherited fields are left to the base class's entry: a
 * put input names just its document, though it also carries the fields of the class it derives
 * from. A field added in the header needs its DBX_FIELD in the entry of the class that declares
 * it.
 */
#include "web_model/input_data/document_input_data.h"

namespace kavet {

// Unit names used by more than one entry. The cloud signing and multi-sign inputs share the
// document unit too, although they derive straight from TWebMethodInputData.
constexpr const char* kEddosierDocumentUnit = "EddosierDocumentInputDataClasses";
constexpr const char* kEddosierLogUnit = "EddosierLogInputDataClasses";
constexpr const char* kEmployeeDocumentUnit = "EmployeeDocumentInputDataClasses";

// These dates are listed with DBX_FIELD, unlike those of the document and log records, which use
// DBX_DATE_FIELD.
DBX_DEFINE_CLASS(TEDocsToSignInputData, "EDocsToSignInputDataClasses", DBX_FIELD(FFromDate),
                 DBX_FIELD(FToDate), DBX_FIELD(FSignedDocsFilter), DBX_FIELD(FDocTypes),
                 DBX_FIELD(FHasScanningRole), DBX_FIELD(FSigningPriority))
DBX_DEFINE_CLASS(TEddosierDocumentGetDeleteInputData, kEddosierDocumentUnit,
                 DBX_FIELD(FEddosierDocumentId), DBX_FIELD(FIncludeDocument))
DBX_DEFINE_CLASS(TEddosierDocumentPutInputData, kEddosierDocumentUnit, DBX_FIELD(FEddosierDocument))
DBX_DEFINE_CLASS(TEddosierDocumentGetListInputData, kEddosierDocumentUnit, DBX_FIELD(FDocTypes),
                 DBX_FIELD(FFromDate), DBX_FIELD(FToDate), DBX_FIELD(FIncludeDocument))
DBX_DEFINE_CLASS(TEddosierLogPostInputData, kEddosierLogUnit, DBX_FIELD(FEddosierLog))
DBX_DEFINE_CLASS(TGetEddosierLogInputData, kEddosierLogUnit, DBX_FIELD(FFromDate),
                 DBX_FIELD(FToDate), DBX_FIELD(FEventType), DBX_FIELD(FDocumentType),
                 DBX_FIELD(FByDocument))
DBX_DEFINE_CLASS(TEmployeeDocumentGetDeleteInputData, kEmployeeDocumentUnit,
                 DBX_FIELD(FEmployeeDocumentId), DBX_FIELD(FIncludeDocument))
DBX_DEFINE_CLASS(TEmployeeDocumentGetListInputData, kEmployeeDocumentUnit, DBX_FIELD(FDocTypes),
                 DBX_FIELD(FFromDate), DBX_FIELD(FToDate), DBX_FIELD(FIncludeDocument))
DBX_DEFINE_CLASS(TEmployeeDocumentPutInputData, kEmployeeDocumentUnit, DBX_FIELD(FEmployeeDocument))
DBX_DEFINE_CLASS(TGetEddosierDocumentByRequestInputData, "GetEddosierDocumentByRequestInputData",
                 DBX_FIELD(FRequestId), DBX_FIELD(FFileName))
DBX_DEFINE_CLASS(TEDossierCloudSigningPutInputData, kEddosierDocumentUnit,
                 DBX_FIELD(FCloudSigningRec))
DBX_DEFINE_CLASS(TEddosierMultiSignDocumentPutInputData, kEddosierDocumentUnit,
                 DBX_FIELD(FDocuments))

}  // namespace kavet
