/*
 * Registers the company fields for marshalling, the salary month as a date field unlike the
 * others.
 */
#include "web_model/return_data/company_info.h"

#include "web_model/return_data/web_method_return_data.h"

namespace kavet {

DBX_DEFINE_CLASS(TCompanyInfo, kKavetWebIOUnit, DBX_FIELD(FName), DBX_FIELD(FName2),
                 DBX_DATE_FIELD(FSalaryMonth), DBX_FIELD(FDbId), DBX_FIELD(FCustomerId),
                 DBX_FIELD(FPortalUrl))

}  // namespace kavet
